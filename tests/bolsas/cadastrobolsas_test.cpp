/*
 * Drives the scholarship registration window from end to end. A test queues a script for the
 * search dialog, opens the window by its action, types and clicks in widgets found by name, then
 * compares the messages, the window's state and the stored rows. The fixture leaves scholarships
 * 23 to 25 in the table, so the first one a test inserts is number 26. Messages and picker answers
 * are shared state: an answer is set before the click that needs it, and old messages are read
 * away before the action under test. Two tests also put another clock in place of the fixture's.
 */
#include "bolsas/formcadastrobolsas.h"
#include "platform/db/engine.h"
#include "platform/util/walltime.h"
#include "tests/bolsas/janelabolsas.h"
#include "tests/support/digita.h"

#include <QCheckBox>
#include <QHeaderView>

namespace {

using bolsas::TFormBolsasCadastroBolsas;

// The server's clock, whose first reading once `quando` holds, outside a
// transaction, ends its own session: the server ends it a moment after a
// save's commit, while the window lists what it saved.
class RelogioQueCai : public db::DatabaseClock
{
public:
    // Bases are built before members, so the connection name is read before the handle is moved
    // into m_base.
    explicit RelogioQueCai(QSqlDatabase base)
        : DatabaseClock(base.connectionName()), m_base(std::move(base))
    {
    }
    // With quando empty this is the plain database clock. The session can end only in a reading
    // made while quando is set.
    QDateTime now() override
    {
        // The transaction is tested before the call, so quando is not asked while a save is still
        // open on this connection. A reading inside the save therefore leaves the session alone,
        // and the commit goes through.
        if (quando && !db::Transaction(m_base).isRunning() && quando()) {
            // Cleared before the query runs, so the session is ended once. Readings made after the
            // reconnection find quando empty and cannot end the new session as well.
            quando = nullptr;
            // pg_backend_pid() is the server process of the very connection that asks, so only
            // this session ends and the other connections of the test stay up.
            db::selectValue(m_base,
                            QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        }
        return DatabaseClock::now();
    }
    // Takes no arguments and is asked at each reading outside a transaction until it first answers
    // true. The test sets it after filling the window, so opening and typing cannot set it off.
    std::function<bool()> quando;

private:
    // Copies of a QSqlDatabase share one connection, so this handle sees the same session and the
    // same open transaction as the window's.
    QSqlDatabase m_base;
};

// Program 20 runs from 01/08/2025 to 31/07/2026, program 21 with no end;
// units 200 and 300 may be responsible. Scholarship 25 (the largest) is of
// unit 200, 24 of unit 300, 23 of a person.
class CadastroBolsasTest : public bolsastest::JanelaBolsasTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the inserts below need the database it prepares.
        // After that rows go in from parent to child: funding program, its system, scholarship
        // programs, units and person, then the scholarships that point to them.
        JanelaBolsasTest::SetUp();
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                            "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, DataInicio) "
                            "VALUES (12, 'Fomento Institucional', 10, 400, '2020-01-01')"));
        // Ties funding program 12 to this system. The searches keep out the funding of other
        // systems, so programs 20 and 21 need a funding program of this one to be offered.
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA (CodProgramaFomento, "
                            "cd_sistema) VALUES (12, 'trelmosis')"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, CodProgramaFomento, DataInicio, DataFim) VALUES "
                            "(20, 'Bolsa Institucional de Letras', 12, '2025-08-01', "
                            "'2026-07-31')"));
        exec(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                            "NomeProgramaBolsa, CodProgramaFomento, DataInicio) VALUES (21, "
                            "'Bolsa Permanente de História', 12, '2020-01-01')"));
        for (int o : {200, 300})
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES "
                                    "(:O, 11)"),
                     {{QStringLiteral("O"), o}});
        // The two names differ only by the accent, so a test can tell which one the window shows:
        // the responsible person's field must read the accented NomePessoa.
        exec(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) "
                            "VALUES (90, 'CARLA RESPONSÁVEL', 'CARLA RESPONSAVEL')"));
        // Each call gives either a person or a unit and leaves the other an empty QVariant, the
        // same rule the window enforces. Only 25 starts on 2025-08-01, which the search by start
        // date relies on.
        bolsa(23, 21, "2024-01-01", "2027-12-31", {}, 90);
        bolsa(24, 21, "2024-01-01", "2027-12-31", 300, {});
        bolsa(25, 20, "2025-08-01", "2026-07-31", 200, {});
    }

    // Writes straight to the table, past the window's checks, so the caller must keep the dates
    // and the responsible party sensible. Dates are ISO text, year first, unlike the day-first
    // digits typed in the window.
    void bolsa(int numero, int programa, const char* inicio, const char* fim, const QVariant& orgao,
               const QVariant& pessoa)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                "DataInicio, DataFim, CodOrgaoResponsavel, CodPessoaResponsavel) "
                                "VALUES (:N, :P, :I, :F, :O, :R)"),
                 {{QStringLiteral("N"), numero},
                  {QStringLiteral("P"), programa},
                  {QStringLiteral("I"), QString::fromLatin1(inicio)},
                  {QStringLiteral("F"), QString::fromLatin1(fim)},
                  {QStringLiteral("O"), orgao},
                  {QStringLiteral("R"), pessoa}});
    }

    // Stores the scholarship event from which Novo takes its dates. Without it both dates start
    // out null, so a test that wants them filled in has to call this before it opens the window.
    void evento61(const char* inicio, const char* fim)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim) VALUES (2026012, 1, "
                                "61, :I, :F)"),
                 {{QStringLiteral("I"), QString::fromLatin1(inicio)},
                  {QStringLiteral("F"), QString::fromLatin1(fim)}});
    }

    // The window as the action opens it, its search answered by the script.
    TFormBolsasCadastroBolsas* abre(std::function<void(QDialog&)> pesquisa)
    {
        // The script is queued first because the search dialog opens while the action runs. The
        // result is null when no such window is open, so a test that goes on to use it asserts the
        // pointer first.
        dialogos->addScript(std::move(pesquisa));
        aciona("ActionCadastroBolsa");
        voltaDoDialogo();
        return janela<TFormBolsasCadastroBolsas>();
    }

    // The lambda keeps the pointer and not a copy of the text, so nome must live until the script
    // runs. The callers pass string literals, which do.
    static std::function<void(QDialog&)> botao(const char* nome)
    {
        return [nome](QDialog& d) { filho<QAbstractButton>(&d, nome)->click(); };
    }

    // A click toggles the box, so this counts on finding it unticked when the dialog opens.
    static std::function<void(QDialog&)> todas()
    {
        return [](QDialog& d) {
            filho<QAbstractButton>(&d, "CheckBoxTodosBolsistas")->click();
            filho<QAbstractButton>(&d, "BitBtnOk")->click();
        };
    }

    // Novo's program and unit by their pickers.
    void programaEOrgao(TFormBolsasCadastroBolsas* j, int programa, int orgao)
    {
        // The answer is set by key field and value before the click that opens the picker. The
        // unit follows in the same way, so the two answers cannot be mixed up.
        escolhe(QStringLiteral("CodProgramaBolsa"), programa);
        clica(j, "BotaoPrograma");
        escolhe(QStringLiteral("CodOrgao"), orgao);
        clica(j, "BotaoOrgaoResp");
    }

    // Novo's scholarships typed: program, unit, period and how many.
    void preenche(TFormBolsasCadastroBolsas* j, int programa, int orgao, const char* inicio,
                  const char* fim, const char* quantas)
    {
        // Dates are typed as bare digits, day first: "01032026" is 01/03/2026. The call leaves the
        // window ready to save but does not save, so a test can still arrange something in
        // between.
        programaEOrgao(j, programa, orgao);
        digita(j, "DBDateEditDtInicio", QString::fromLatin1(inicio));
        digita(j, "DBDateEditDtFim", QString::fromLatin1(fim));
        digita(j, "DBEditNrGerar", QString::fromLatin1(quantas));
    }

    QStringList numeros(TFormBolsasCadastroBolsas* j)
    {
        QStringList n;
        db::DataSet& q = j->QueryBolsas;
        // This walks the window's own dataset and not a copy, so the numbers come in the list's
        // order and the cursor ends past the last row. A test that needs a certain current row
        // must locate it afterwards.
        for (q.first(); !q.eof(); q.next())
            n << q.field(QStringLiteral("NrSeqBolsa")).asString();
        return n;
    }

    // Gives the text as the person sees it, so a date comes back as 01/03/2026 and an emptied
    // field as an empty string, whatever the dataset holds.
    QString texto(QWidget* w, const char* nome) { return filho<QLineEdit>(w, nome)->text(); }
};

// One insertion makes the asked number of identical scholarships with the
// next numbers and the user; an empty number repeats the last one used.
TEST_F(CadastroBolsasTest, AnInsertionMakesConsecutiveIdenticalScholarships)
{
    evento61("2026-03-01", "2026-07-31");
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_TRUE(filho<QWidget>(j, "DBEditNrGerar")->isVisible());
    // The period of the first semester's scholarship event.
    EXPECT_EQ(texto(j, "DBDateEditDtInicio"), QStringLiteral("01/03/2026"));
    EXPECT_EQ(texto(j, "DBDateEditDtFim"), QStringLiteral("31/07/2026"));
    // The dates are left as the event filled them. 01/03/2026 to 31/07/2026 lies inside program
    // 20, ending on its very last day, so the period check lets the save through.
    programaEOrgao(j, 20, 200);
    digita(j, "DBEditNrGerar", QStringLiteral("2"));
    // Reads away what opening the window may have said, so the next call returns the messages of
    // the save alone.
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_FALSE(filho<QWidget>(j, "DBEditNrGerar")->isVisible());
    // The list shows the new ones, in no given order.
    QStringList novas = numeros(j);
    // The numbers are sorted as text, which agrees with their numeric order because both have two
    // digits.
    novas.sort();
    EXPECT_EQ(novas, (QStringList{QStringLiteral("26"), QStringLiteral("27")}));
    // The table is read as well as the list, to see every column a save writes. The fixture stops
    // at 25, so the condition picks exactly the rows this insertion added.
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT NrSeqBolsa, CodProgramaBolsa, DataInicio, DataFim, "
                           "CodOrgaoResponsavel, CodPessoaResponsavel, UsuarioUltimaAtualizacao, "
                           "DataHoraUltimaAtualizacao FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa > 25 "
                           "ORDER BY NrSeqBolsa"));
    ASSERT_EQ(rs.size(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(rs.value(r, 1).toInt(), 20);
        EXPECT_EQ(rs.value(r, 2).toDate(), QDate(2026, 3, 1));
        EXPECT_EQ(rs.value(r, 3).toDate(), QDate(2026, 7, 31));
        EXPECT_EQ(rs.value(r, 4).toInt(), 200);
        // The party not chosen is stored as null, not as zero, which would point to a person who
        // does not exist.
        EXPECT_TRUE(rs.value(r, 5).isNull());
        EXPECT_EQ(rs.value(r, 6).toInt(), 77);
        // An exact comparison is possible only because the clock stands still here. The test that
        // follows uses the server's clock and has to allow a margin.
        EXPECT_EQ(rs.value(r, 7).toDateTime(), QDateTime(bolsastest::kHoje, QTime(10, 0)));
    }
    // No number: the last one used.
    aciona("ActionNovo");
    // Only the program and the unit are picked this time. The number stays empty, so the 2 of the
    // first insertion is used again and gives 28 and 29.
    programaEOrgao(j, 21, 300);
    aciona("ActionSalvar");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa IN "
                                   "(28, 29) AND CodProgramaBolsa = 21")),
              2);
    // The count above looks at 28 and 29 alone. The largest number proves that no third
    // scholarship was made.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(NrSeqBolsa) FROM BOLSASNOVO.BOLSA")), 29);
}

// The stamp a save writes is the office's wall time, read from the server's
// clock whatever the server's own zone (the test server keeps UTC).
TEST_F(CadastroBolsasTest, TheSaveStampsTheOfficesWallTime)
{
    // Puts the server's clock, read over the main connection, in the place of the fixture's fixed
    // one until the end of this test.
    util::ScopedSeam<db::Clock, db::DatabaseClock> servidor{
        QString::fromLatin1(frame::kConexaoPrincipal)};
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    preenche(j, 21, 200, "01032026", "31072026", "1");
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    const QDateTime carimbo =
        db::selectValue(db, QStringLiteral("SELECT DataHoraUltimaAtualizacao FROM "
                                           "BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 26"))
            .toDateTime();
    // secsTo gives 0 when either side is invalid, so without this check a missing stamp would pass
    // the comparison below.
    ASSERT_TRUE(carimbo.isValid());
    const QDateTime agora = util::wallNow();
    // The margin of two minutes, either way, covers the time the save takes and a small difference
    // between the clocks. A time zone mistake of a single hour would be 3600 seconds and still
    // fail.
    EXPECT_LT(std::abs(carimbo.secsTo(agora)), 120)
        << carimbo.toString(Qt::ISODate).toStdString() << " "
        << agora.toString(Qt::ISODate).toStdString();
}

// The scholarships of one insertion are written together or not at all.
TEST_F(CadastroBolsasTest, AFailingSecondScholarshipLeavesNeither)
{
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    // The period is exactly that of program 20, so the checks accept it and the save gets as far
    // as writing. Two scholarships take the numbers 26 and 27, and the trigger below refuses the
    // second.
    preenche(j, 20, 200, "01082025", "31072026", "2");
    // The second number is refused.
    if (db::engineOf(principalDb) == db::Engine::Sqlite) {
        // A temporary trigger exists only for the connection that creates it, so it must be made
        // on the main connection, which does the saving, and not on db. RAISE(ABORT) undoes the
        // failing statement alone, so removing 26 is left to the save's own transaction.
        db::exec(principalDb, QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON "
                                             "BOLSASNOVO.BOLSA WHEN NEW.NrSeqBolsa = 27 BEGIN "
                                             "SELECT RAISE(ABORT, 'falha simulada'); END"));
    } else {
        // The trigger has to return NEW for the other numbers: a BEFORE trigger that returns null
        // would drop the row without an error, and 26 would be missing for the wrong reason.
        exec(QStringLiteral("CREATE FUNCTION bolsasnovo.falha_27() RETURNS trigger LANGUAGE "
                            "plpgsql AS $$ BEGIN IF NEW.NrSeqBolsa = 27 THEN RAISE EXCEPTION "
                            "'falha simulada'; END IF; RETURN NEW; END $$"));
        exec(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON bolsasnovo.bolsa FOR EACH ROW "
                            "EXECUTE FUNCTION bolsasnovo.falha_27()"));
    }
    aciona("ActionSalvar");
    // Number 26 was accepted before 27 failed, so a count of 0, and not 1, shows that the whole
    // transaction was undone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa > 25")),
              0);
    // The window stays in insertion after the failure, so the typed values are still there for
    // another try.
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    EXPECT_FALSE(novasMensagens().contains(QStringLiteral("Operação completada!")));
}

// The session ends while the scholarships just made are listed: every one
// is stored once, the person reads that they were saved (not to try again,
// which would store them twice), and Novo, Alterar and the window opened
// again work without restarting the program, also on a main connection a
// reconnection the server refused has left closed.
TEST_F(CadastroBolsasTest, ASessionLostWhileTheNewScholarshipsAreListedSaysTheyWereSaved)
{
    if (testsupport::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "a SQLite connection has no server session to lose";
    // The clock is in place from the start but does nothing special yet, because quando is still
    // empty while the window opens and is filled.
    util::ScopedSeam<db::Clock, RelogioQueCai> servidor{principalDb};
    const QString novas =
        QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa > 25");
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    preenche(j, 21, 200, "01032026", "31072026", "3");
    novasMensagens();
    // Until the commit the count is 0 and readings pass. Once the three rows are stored it is 3,
    // so the next reading outside a transaction ends the session, just when the list is being
    // read.
    servidor->quando = [&] { return count(novas) > 0; };
    aciona("ActionSalvar");
    // Exactly one message is expected: neither the usual success text nor a second box about the
    // lost connection may come with it.
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral(
                  "Os dados foram salvos, mas a lista das bolsas não pôde ser lida de novo: a "
                  "conexão com o servidor foi perdida logo após a gravação. Não salve de novo. A "
                  "conexão será refeita na próxima ação; se o problema continuar, feche e abra o "
                  "programa.")});
    // Three rows, as asked: the loss after the commit neither removed a scholarship nor made the
    // window write them again.
    EXPECT_EQ(count(novas), 3);
    // The window has left insertion, so pressing save again finds no pending scholarships to write
    // a second time.
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Navegando);

    // The first action after the loss has to reconnect by itself, without a word to the person. An
    // empty message list is therefore part of the check.
    aciona("ActionNovo");
    EXPECT_EQ(novasMensagens(), QStringList());
    ASSERT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
    preenche(j, 21, 300, "01032026", "31072026", "1");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    EXPECT_EQ(count(novas), 4);
    // Entering edition proves that the list has a usable current row again. The edit is cancelled,
    // so nothing is pending when the window is closed below.
    aciona("ActionAlterar");
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Edicao);
    aciona("ActionCancelar");

    // From here until abre returns, j must not be used, because its window is being destroyed.
    // settle lets that finish, and the assertion makes sure the next opening builds a new window
    // instead of showing this one.
    j->parentWidget()->close();
    settle();
    ASSERT_EQ(janela<TFormBolsasCadastroBolsas>(), nullptr);
    // Stands for the connection a refused reconnection leaves closed. Handles share the
    // connection, so it is closed for the program too, and opening the window has to bring it
    // back.
    principalDb.close();
    j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(novasMensagens(), QStringList());
    EXPECT_EQ(j->Estado(), frame::EstadoForm::Inclusao);
}

// The checks in their order, each at its edge.
TEST_F(CadastroBolsasTest, TheChecksRefuseAScholarshipOutsideItsProgram)
{
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    // Without the scholarship event the dates wait for the person.
    EXPECT_TRUE(j->QueryBolsas.field(QStringLiteral("DataInicio")).isNull());
    EXPECT_TRUE(j->QueryBolsas.field(QStringLiteral("DataFim")).isNull());
    escolhe(QStringLiteral("CodProgramaBolsa"), 20);
    clica(j, "BotaoPrograma");
    novasMensagens();
    aciona("ActionSalvar");
    // The dates are missing as well, yet only the unit or person is asked for. A save stops at its
    // first failed check, and the order of these messages is what the test pins down.
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário informar o Órgão ou o Responsável!")});
    escolhe(QStringLiteral("CodOrgao"), 200);
    clica(j, "BotaoOrgaoResp");
    aciona("ActionSalvar");
    // Both dates are empty here, and the start is the one asked for.
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("É necessário informar uma data de início da bolsa!")});
    // The start is the program's first day, which is allowed. Only the end, a month after
    // 31/07/2026, is outside, so the refusal can come from nothing else.
    digita(j, "DBDateEditDtInicio", QStringLiteral("01082025"));
    digita(j, "DBDateEditDtFim", QStringLiteral("31082026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("A bolsa deve estar dentro do período "
                                                           "do Programa - 01/08/2025 a "
                                                           "31/07/2026!")});
    // Equal dates pass.
    digita(j, "DBDateEditDtFim", QStringLiteral("01082025"));
    // The window is still in insertion after the refusals, so correcting the end date alone is
    // enough for this save to go through.
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    // The scholarship gets 26, the first number free, so the three refused saves used none up.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 26")),
              1);
}

// An edited scholarship may not end before an occupation of it ends; an open
// occupation does not hold it. An occupied scholarship is not deleted.
TEST_F(CadastroBolsasTest, AnOccupiedScholarshipKeepsItsEndAndIsNotDeleted)
{
    exec(QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                        "DataInicio, DataFim) VALUES (25, 1, '2025-08-01', "
                        "'2026-06-30')"));
    // DataFim is left out and stays null, which makes this occupation open. It starts on
    // 01/07/2026, so if it counted, the end of 30/06/2026 accepted below would have been refused.
    exec(QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                        "DataInicio) VALUES (25, 2, '2026-07-01')"));
    TFormBolsasCadastroBolsas* j = abre(todas());
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Descricao(), QStringLiteral("Todas as bolsas cadastradas."));
    // Alterar works on the current row, so the scholarship is located first. Its two occupations,
    // the ended and the open one, both count as occupied places.
    ASSERT_TRUE(j->QueryBolsas.locate(QStringLiteral("NrSeqBolsa"), 25));
    EXPECT_EQ(texto(j, "DBEditVgOcupadas"), QStringLiteral("2"));
    aciona("ActionAlterar");
    // One day before the first occupation ends on 30/06/2026, so the save is refused. The same
    // day, typed next, is accepted: the scholarship may end together with the occupation but not
    // earlier.
    digita(j, "DBDateEditDtFim", QStringLiteral("29062026"));
    novasMensagens();
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Existe aluno ocupando esta bolsa.\r\n"
                                                           "Verifique data de fim de ocupação!")});
    digita(j, "DBDateEditDtFim", QStringLiteral("30062026"));
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
    // The end was 31/07/2026 before the edit, so the row matches only if the new date was stored.
    // Comparing with the following day works whether the column gives a bare date or one with a
    // time.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 25 "
                                   "AND DataFim < '2026-07-01'")),
              1);

    // Located again, so that the deletion does not depend on which row the save left current.
    // Another test looks after that.
    ASSERT_TRUE(j->QueryBolsas.locate(QStringLiteral("NrSeqBolsa"), 25));
    // The answer is set in advance so that a question, if one is asked, cannot be what stops the
    // deletion. Only the occupation check may do that.
    messages->answer(QMessageBox::Yes);
    aciona("ActionExcluir");
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Não é possivel fazer a exclusão!\n\rUm "
                                                           "Bolsista já ocupa essa Bolsa.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 25")),
              1);
}

// The dialog's checks keep it open; OK builds the list with the criteria.
TEST_F(CadastroBolsasTest, TheSearchDialogRefusesAnEmptyCriterion)
{
    // Filled inside the script and compared after the window is open. Each refusal appends
    // everything it said, so an extra message in either case would make the lists differ.
    QStringList vistas;
    TFormBolsasCadastroBolsas* j = abre([this, &vistas](QDialog& d) {
        const struct
        {
            const char* caixa;
            const char* recusa;
        } casos[] = {
            {"CheckBoxOrgao", "Desmarque a opção Bolsas por Órgão ou o informe"},
            {"CheckBoxDataInicio", "Desmarque 'Por Data de início em' ou a informe!"},
        };
        for (const auto& c : casos) {
            auto* caixa = filho<QAbstractButton>(&d, c.caixa);
            caixa->click();
            filho<QAbstractButton>(&d, "BitBtnOk")->click();
            vistas << novasMensagens();
            // A result of 0 is QDialog::Rejected, which a dialog holds until it is accepted, so
            // the condition also holds for a dialog that is not on the screen.
            EXPECT_TRUE(d.isVisible() || d.result() == 0) << c.caixa;
            // The second click unticks the box, so the next case is refused for its own criterion
            // and not for this one.
            caixa->click();
        }
        // A start date typed ticks its box.
        auto* inicio = filho<QLineEdit>(&d, "DBDateEditInicio");
        testsupport::digita(inicio, QStringLiteral("01082025"));
        EXPECT_TRUE(filho<QAbstractButton>(&d, "CheckBoxDataInicio")->isChecked());
        filho<QAbstractButton>(&d, "BitBtnOk")->click();
    });
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(vistas,
              (QStringList{QStringLiteral("Desmarque a opção Bolsas por Órgão ou o informe"),
                           QStringLiteral("Desmarque 'Por Data de início em' ou a informe!")}));
    // Scholarships 23 and 24 start on 2024-01-01, so the typed date leaves only 25.
    EXPECT_EQ(numeros(j), QStringList{QStringLiteral("25")});
    EXPECT_EQ(j->Descricao(), QStringLiteral("Bolsistas (Operador Lógico 'e') - Com Data de Inicio "
                                             "em [01/08/2025]"));
}

// A restricted user without units is refused; with one unit he lists its
// scholarships only, not those of a person.
TEST_F(CadastroBolsasTest, ARestrictedUserListsTheScholarshipsOfHisUnits)
{
    restrito({}, {}, QStringLiteral("pg0233"));
    // The returned window does not matter here, since the refusal is what is tested.
    abre(todas());
    EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Você não tem direitos sobre Órgãos!")});
    // Whatever window is left has to go before the rights change, so that the next opening starts
    // afresh with the new ones.
    principal->mdiArea()->closeAllSubWindows();
    settle();

    QList<frame::EscopoOrgao> unidade{{300, QStringLiteral("E")}};
    // restrito already made this table, and criaTabelaDireitos creates it again, so the old one is
    // dropped first.
    db::exec(principalDb, QStringLiteral("DROP TABLE DIREITOSORGAOPG"));
    frame::criaTabelaDireitos(principalDb, unidade, {{QStringLiteral("pg0233"), true, true, true}});
    TFormBolsasCadastroBolsas* j = abre(todas());
    ASSERT_NE(j, nullptr);
    // 25 belongs to unit 200 and 23 has a person and no unit, so for unit 300 only 24 remains.
    EXPECT_EQ(numeros(j), QStringList{QStringLiteral("24")});
}

// A scholarship has a responsible unit or a responsible person: the person
// picked shuts the unit's picker, and the other way round.
TEST_F(CadastroBolsasTest, AResponsiblePersonTakesTheUnitsPlace)
{
    // The search for a responsible person goes through the servants, so person 90 needs a
    // registration and, below, an appointment with no retirement date to be found.
    exec(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (5001, "
                        "90)"));
    exec(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo) VALUES "
                        "(5001, 1)"));
    TFormBolsasCadastroBolsas* j = abre(botao("BitBtnNovo"));
    ASSERT_NE(j, nullptr);
    programaEOrgao(j, 21, 300);
    EXPECT_FALSE(filho<QWidget>(j, "BotaoPessoaResp")->isEnabled());
    // Closing the unit's picker without a choice empties the unit.
    dialogos->addScript([](QDialog& d) { d.reject(); });
    clica(j, "BotaoOrgaoResp");
    EXPECT_EQ(texto(j, "RxDBComboEditOrgaoResp"), QString());
    // This works only because the unit was emptied just before: while one is set, the button for
    // the person is disabled.
    escolhe(QStringLiteral("CodPessoa"), 90);
    clica(j, "BotaoPessoaResp");
    EXPECT_EQ(texto(j, "RxDBComboEditPessoaResp"), QStringLiteral("CARLA RESPONSÁVEL"));
    EXPECT_FALSE(filho<QWidget>(j, "BotaoOrgaoResp")->isEnabled());
    // Program 21 has no end, so a period reaching into 2027 is accepted. No number is typed, and
    // the scholarship checked below is 26.
    digita(j, "DBDateEditDtInicio", QStringLiteral("01032026"));
    digita(j, "DBDateEditDtFim", QStringLiteral("28022027"));
    aciona("ActionSalvar");
    // The unit picked first and then emptied must be stored as null, with no trace of 300 left in
    // the row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOLSASNOVO.BOLSA WHERE NrSeqBolsa = 26 "
                                   "AND CodPessoaResponsavel = 90 AND CodOrgaoResponsavel IS "
                                   "NULL")),
              1);
}

// The scholarship saved stays current, whichever row of the list it is, and
// the next Alterar edits it, not another.
TEST_F(CadastroBolsasTest, TheScholarshipSavedStaysCurrentAndTheNextAlterarEditsIt)
{
    TFormBolsasCadastroBolsas* j = abre(todas());
    ASSERT_NE(j, nullptr);
    auto* grade = filho<ui::DBGrid>(j, "DBGridListaBolsas");
    // The grid's row showing the scholarship.
    const auto linha = [grade](int bolsa) {
        // Looks for the number in the grid's first column and gives -1 when no row has it, so
        // callers must check before they use the row.
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (grade->model()->index(i, 0).data().toInt() == bolsa)
                return i;
        return -1;
    };
    // Reads the first column of the current row, whichever cell has the focus. Without a current
    // row it gives 0, which matches no scholarship.
    const auto atual = [grade] { return grade->currentIndex().siblingAtColumn(0).data().toInt(); };
    // Puts the end dates of the whole table in one text, such as "23:2027-12-31 24:2026-06-29
    // 25:2026-07-31", so an edit that lands on the wrong scholarship shows up too.
    const auto fins = [this] {
        const db::RowSet r = db::select(db, QStringLiteral("SELECT NrSeqBolsa, DataFim FROM "
                                                           "BOLSASNOVO.BOLSA ORDER BY NrSeqBolsa"));
        QStringList s;
        for (int i = 0; i < r.size(); ++i)
            s << r.value(i, 0).toString() + u':' +
                     r.date(i, QStringLiteral("DataFim")).toString(Qt::ISODate);
        return s.join(u' ');
    };
    // A QMap runs in key order, which is the ORDER BY of the query above, so the two texts can be
    // compared directly.
    QMap<int, QString> esperados{{23, QStringLiteral("2027-12-31")},
                                 {24, QStringLiteral("2027-12-31")},
                                 {25, QStringLiteral("2026-07-31")}};
    for (const int bolsa : {24, 25, 23}) {
        SCOPED_TRACE(bolsa);
        // The row is looked up afresh each time, because the saves of the previous round may have
        // rearranged the list.
        const int i = linha(bolsa);
        ASSERT_GE(i, 0);
        // A real click on the cell, in viewport coordinates, selects the row as a person would,
        // with the grid's own handling involved.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                          grade->visualRect(grade->model()->index(i, 0)).center());
        ASSERT_EQ(atual(), bolsa);
        // Two edits follow one click. The second Alterar has no new selection to help it, so it
        // reaches the right scholarship only if the first save kept it current.
        for (const char* fim : {"30062026", "29062026"}) {
            aciona("ActionAlterar");
            digita(j, "DBDateEditDtFim", QString::fromLatin1(fim));
            novasMensagens();
            aciona("ActionSalvar");
            EXPECT_EQ(novasMensagens(), QStringList{QStringLiteral("Operação completada!")});
            EXPECT_EQ(atual(), bolsa) << "the scholarship saved stays current";
        }
        // Only the second date remains. The changes of earlier rounds stay in the map, so each
        // comparison also checks that those scholarships were not touched again.
        esperados[bolsa] = QStringLiteral("2026-06-29");
        QStringList s;
        for (auto e = esperados.cbegin(); e != esperados.cend(); ++e)
            s << QString::number(e.key()) + u':' + e.value();
        EXPECT_EQ(fins(), s.join(u' ')) << "each Alterar wrote the scholarship shown";
    }
}

// A title click sorts by that column; a second click on it, descending.
TEST_F(CadastroBolsasTest, ATitleClickSortsAndASecondOneDescends)
{
    TFormBolsasCadastroBolsas* j = abre(todas());
    ASSERT_NE(j, nullptr);
    QHeaderView* titulos = filho<ui::DBGrid>(j, "DBGridListaBolsas")->horizontalHeader();
    const auto clicaBolsa = [titulos] {
        // Aims at the title of the first column, a little in from its left edge and at half its
        // height. The position is relative to the viewport, so it allows for a scrolled header.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(0) + 5, titulos->height() / 2));
        settle();
    };
    clicaBolsa();
    // The numbers are read from the dataset and not from the grid, so the data itself has to be in
    // the new order.
    EXPECT_EQ(numeros(j),
              (QStringList{QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25")}));
    clicaBolsa();
    EXPECT_EQ(numeros(j),
              (QStringList{QStringLiteral("25"), QStringLiteral("24"), QStringLiteral("23")}));
}

} // namespace
