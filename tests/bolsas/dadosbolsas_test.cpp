/*
 * Runs the scholarship searches, the key generator and a program check against a small database
 * that holds two systems' data. A search is taken from TDadosBolsas as a use of its own, may
 * receive parameters, a restriction or another list text, and then shows its dialog, which a
 * queued script reads or answers. PesquisasTest replaces the message boxes, the dialogs and the
 * clock, and fails a test in which any box appeared. DadosBolsasTest adds hand-made rows, while
 * the demonstration data are loaded into a database without them.
 */
#include "bolsas/dadosbolsas.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/util/seam.h"
#include "schema/demodata.h"
#include "tests/support/fixedclock.h"
#include "tests/support/seamfakes.h"
#include "tests/support/testdatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// What counts as ended is judged against this day, so the results do not change with the day the
// tests run. Yesterday is 2026-06-14.
const QDate kHoje(2026, 6, 15);

// The day's first instant as an SQL literal, as the program writes it.
QString dia(const QDate& d)
{
    // The quotes are part of the result, so it goes into the statement as it is, in the same place
    // where a missing date puts the bare word NULL.
    return QLatin1Char('\'') + db::Dialect::formatDateTime(QDateTime(d, QTime(0, 0))) +
           QLatin1Char('\'');
}

// Searches run as a person runs them, on a fixed today, every box recorded.
class PesquisasTest : public testsupport::DatabaseTest
{
protected:
    // Every row the search shows, the given columns joined by "|", as
    // a person sees them: the whole list asked for when it did not load on
    // opening; then the dialog is closed without a choice.
    QStringList linhas(localiza::TLocalizaBDDialog& uso, const QStringList& colunas)
    {
        QStringList vistas;
        // Tells an empty list from a dialog that never opened, since both would return no rows.
        bool mostrada = false;
        // The script captures locals by reference. That holds because Escolhe, below, runs the
        // dialog before this function returns.
        dialogos->addScript([&](QDialog& d) {
            mostrada = true;
            auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
            // Reached through the grid, so the rows read are the ones the person would see in it.
            db::DataSet& ds = *grade->dataSource()->dataSet();
            if (!ds.isActive())
                d.findChild<QPushButton*>(QStringLiteral("SBListarTodos"))->click();
            for (ds.first(); !ds.eof(); ds.next()) {
                QStringList valores;
                for (const QString& c : colunas)
                    valores << ds.field(c).asString();
                vistas << valores.join(QLatin1Char('|'));
            }
            d.reject();
        });
        // The script rejects the dialog, so false is the right answer. The callback may be empty
        // because no row is chosen.
        EXPECT_FALSE(uso.Escolhe({}));
        EXPECT_TRUE(mostrada) << uso.objectName().toStdString();
        return vistas;
    }

    // A search that complains fails its test even if its rows were right. The check reads the
    // recorded boxes before the base class takes the database down.
    void TearDown() override
    {
        EXPECT_TRUE(mensagens->texts().isEmpty())
            << mensagens->texts().join(QLatin1Char('\n')).toStdString();
        DatabaseTest::TearDown();
    }

    // As members, the three replacements last for the whole test, SetUp and TearDown included. No
    // real box or dialog waits for a click.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> mensagens;
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogos;
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{QDateTime(kHoje, QTime(10, 0))};
};

// Funding program 1 is this system's, 2 only another system's; each has one
// scholarship program (10 and 20). Scholarships of program 10: 101 occupied
// three times, 102 never, 103 ended yesterday, 104 with one occupation.
class DadosBolsasTest : public PesquisasTest
{
protected:
    void SetUp() override
    {
        PesquisasTest::SetUp();
        // arg fills every occurrence of the lowest marker, so one value gives both the code and
        // the name, as in 200 and 'Unidade 200'.
        for (int o : {200, 300})
            run(QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (%1, "
                               "'Unidade %1')")
                    .arg(o));
        const char* pessoas[] = {"ANA PRIMEIRA", "BRUNO SEGUNDO", "CARLA TERCEIRA",
                                 "DANIEL OUTRO SISTEMA", "EVA QUARTA"};
        // The codes follow the order of the names, from 501 for ANA to 505 for EVA. DANIEL, 504,
        // holds only a scholarship of the other system.
        for (int i = 0; i < 5; ++i)
            run(QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) "
                               "VALUES (%1, '%2', '%2')")
                    .arg(501 + i)
                    .arg(QLatin1String(pessoas[i])));
        // Only unit 200 gets a row here. It manages the funding of program 10, for which
        // EhProgramaPos must be true, and not that of program 20, for which it must be false.
        run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 200)"));
        // The first round makes funding 1 of unit 200 with program 10, the second funding 2 of
        // unit 300 with program 20. The same unit both finances and manages, since %2 is used
        // twice.
        for (const auto& [f, gestor, sistema] :
             {std::tuple{1, 200, "trelmosis"}, std::tuple{2, 300, "bibliosis"}}) {
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTO (CodProgramaFomento, "
                               "NomeProgramaFomento, CodOrgaoFinanciador, CodOrgaoGestor, "
                               "DataInicio) VALUES (%1, 'Fomento %1', %2, %2, %3)")
                    .arg(f)
                    .arg(gestor)
                    .arg(dia({2020, 1, 1})));
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMAFOMENTOSISTEMA "
                               "(CodProgramaFomento, cd_sistema) VALUES (%1, '%2')")
                    .arg(f)
                    .arg(QLatin1String(sistema)));
            run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                               "NomeProgramaBolsa, CodProgramaFomento, DataInicio) VALUES "
                               "(%1, 'Programa %1', %2, %3)")
                    .arg(f * 10)
                    .arg(f)
                    .arg(dia({2020, 1, 1})));
        }
        bolsa(101, 10, {});
        bolsa(102, 10, {});
        bolsa(103, 10, kHoje.addDays(-1));
        bolsa(104, 10, {});
        bolsa(201, 20, {});
        // The highest sequence number is also the latest and only open occupation of 101, so CARLA
        // is its present holder and ANA and BRUNO are past ones.
        ocupacao(101, 1, 501, {2021, 1, 1}, {2021, 12, 31});
        ocupacao(101, 2, 502, {2022, 1, 1}, {2023, 12, 31});
        ocupacao(101, 3, 503, {2024, 1, 1}, {});
        // EVA holds both 103 and 104, which is why the search of all holders must show her twice.
        ocupacao(103, 1, 505, {2024, 1, 1}, kHoje.addDays(-1));
        ocupacao(104, 1, 505, {2026, 1, 1}, {});
        ocupacao(201, 1, 504, {2024, 1, 1}, {});
    }

    void run(const QString& sql) { db::exec(db, sql); }
    // An empty date means a scholarship without an end and is written as NULL. The start is fixed
    // in 2020, before every occupation the fixture adds.
    void bolsa(int numero, int programa, const QDate& fim)
    {
        run(QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                           "DataInicio, DataFim, CodOrgaoResponsavel) VALUES (%1, %2, %3, %4, "
                           "200)")
                .arg(numero)
                .arg(programa)
                .arg(dia({2020, 1, 1}), fim.isValid() ? dia(fim) : QStringLiteral("NULL")));
    }
    // The sequence number is given by the caller and counts within one scholarship. An empty end
    // makes the occupation an open one.
    void ocupacao(int bolsa, int seq, int pessoa, const QDate& inicio, const QDate& fim)
    {
        run(QStringLiteral("INSERT INTO BOLSASNOVO.OCUPACAOBOLSA (NrSeqBolsa, NrSeqOcupacaoBolsa, "
                           "CodPessoaBolsista, DataInicio, DataFim) VALUES (%1, %2, %3, %4, %5)")
                .arg(bolsa)
                .arg(seq)
                .arg(pessoa)
                .arg(dia(inicio), fim.isValid() ? dia(fim) : QStringLiteral("NULL")));
    }
};

// Everything hanging from funding 2 must stay hidden: the funding itself, program 20, scholarship
// 201 and its holder DANIEL.
TEST_F(DadosBolsasTest, AnotherSystemsFundingStaysOutOfEveryList)
{
    bolsas::TDadosBolsas dados(db);
    EXPECT_EQ(linhas(*dados.LocalizaBolsasProgramaFomento(nullptr),
                     {QStringLiteral("NomeProgramaFomento")}),
              QStringList{QStringLiteral("Fomento 1")});
    EXPECT_EQ(linhas(*dados.LocalizaBolsasOrgaoFinanciador(nullptr),
                     {QStringLiteral("CodProgramaFomento")}),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(
        linhas(*dados.LocalizaBolsasProgramaBolsa(nullptr), {QStringLiteral("CodProgramaBolsa")}),
        QStringList{QStringLiteral("10")});
    // One row for each occupation, past ones included: ANA and BRUNO have left 101, and EVA's
    // place in 103 ended with the scholarship.
    EXPECT_EQ(linhas(*dados.LocalizaBolsasTodosBolsistas(nullptr), {QStringLiteral("NomePessoa")}),
              (QStringList{QStringLiteral("ANA PRIMEIRA"), QStringLiteral("BRUNO SEGUNDO"),
                           QStringLiteral("CARLA TERCEIRA"), QStringLiteral("EVA QUARTA"),
                           QStringLiteral("EVA QUARTA")}));
    auto outro = dados.LocalizaBolsasOcupacao(nullptr);
    // Program 20 is asked for by its number and has an open scholarship, yet nothing is listed, so
    // a parameter cannot reach around the system's filter.
    bolsas::TDadosBolsas::Parametros(*outro, {{QStringLiteral("CodProgramaBolsa"), 20}});
    EXPECT_TRUE(linhas(*outro, {QStringLiteral("NrSeqBolsa")}).isEmpty());
    // The one program of this system is taken without showing the list.
    qlonglong escolhido = 0;
    EXPECT_TRUE(dados.LocalizaBolsasProgramaDados(nullptr)->Escolhe([&](db::DataSet& q) {
        escolhido = q.field(QStringLiteral("CodProgramaBolsa")).asInteger();
    }));
    // The variable starts at 0, which is no program's code, so 10 shows that the callback ran and
    // was given the right row.
    EXPECT_EQ(escolhido, 10);
    EXPECT_EQ(dialogos->pendingScripts(), 0);
}

// The latest holder of each open scholarship, or the text of one never
// occupied; a scholarship ended yesterday is not offered.
TEST_F(DadosBolsasTest, ScholarshipSearchShowsTheLatestHolder)
{
    bolsas::TDadosBolsas dados(db);
    const QStringList colunas{QStringLiteral("NrSeqBolsa"), QStringLiteral("Nome")};
    const QString nunca = QString::fromLatin1(bolsas::kVagaNuncaOcupada);
    auto uso = dados.LocalizaBolsasOcupacao(nullptr);
    // The parameter belongs to this use and has to be set before the dialog runs. A new use, as
    // further down, needs it again.
    bolsas::TDadosBolsas::Parametros(*uso, {{QStringLiteral("CodProgramaBolsa"), 10}});
    // 101 shows the third of its three holders, 102 the text for an empty place, and 104 its only
    // holder. 103 ended on 2026-06-14, the day before the fixed today, and is missing.
    EXPECT_EQ(linhas(*uso, colunas),
              (QStringList{QStringLiteral("101|CARLA TERCEIRA"), QStringLiteral("102|") + nunca,
                           QStringLiteral("104|EVA QUARTA")}));

    // Without its only occupation 104 must read like 102, so the text depends on the rows there
    // are now, and the scholarship itself stays on offer.
    run(QStringLiteral("DELETE FROM BOLSASNOVO.OCUPACAOBOLSA WHERE NrSeqBolsa = 104"));
    uso = dados.LocalizaBolsasOcupacao(nullptr);
    bolsas::TDadosBolsas::Parametros(*uso, {{QStringLiteral("CodProgramaBolsa"), 10}});
    EXPECT_EQ(linhas(*uso, colunas),
              (QStringList{QStringLiteral("101|CARLA TERCEIRA"), QStringLiteral("102|") + nunca,
                           QStringLiteral("104|") + nunca}));
}

// The program search ends by itself on one row or none; a restriction holds
// for its own use only.
TEST_F(DadosBolsasTest, ProgramSearchEndsByItselfOnOneRowOrNone)
{
    // A second program of the same funding, with no scholarships. The search now has two programs
    // to offer and can no longer decide by itself.
    run(QStringLiteral("INSERT INTO BOLSASNOVO.PROGRAMABOLSA (CodProgramaBolsa, "
                       "NomeProgramaBolsa, CodProgramaFomento, DataInicio) VALUES (11, 'Outro', "
                       "1, %1)")
            .arg(dia({2020, 1, 1})));
    bolsas::TDadosBolsas dados(db);
    const struct
    {
        const char* restricao;
        bool mostrada;
        qlonglong escolhido; // 0: none
    } casos[] = {
        {"B.CodOrgaoResponsavel = 999", false, 0},
        {"B.NrSeqBolsa = 101", false, 10},
        {"", true, 11},
    };
    // All the cases share one dados. The last must find both programs again after the earlier ones
    // narrowed the search, so no restriction may stay behind.
    for (const auto& c : casos) {
        auto uso = dados.LocalizaBolsasProgramaDados(nullptr);
        // The condition is set before Escolhe and can name the scholarship table as B. Unit 999
        // has no scholarship and leaves no program, while scholarship 101 leaves only program 10.
        uso->StrRestricaoParaClausulaWhere = QString::fromLatin1(c.restricao);
        if (c.mostrada)
            dialogos->addScript([](QDialog& d) {
                auto* grade = d.findChild<ui::DBGrid*>(QStringLiteral("Grid"));
                // Moves off the first row before OK, so the result 11 proves that the current row
                // is taken and not simply the first one.
                grade->dataSource()->dataSet()->locate(QStringLiteral("CodProgramaBolsa"), 11);
                d.findChild<QPushButton*>(QStringLiteral("btOk"))->click();
            });
        // The runner keeps a record of all its dialogs, so the size before the call is needed to
        // tell whether this one opened another.
        const qsizetype antes = dialogos->ran().size();
        qlonglong escolhido = 0;
        EXPECT_EQ(uso->Escolhe([&](db::DataSet& q) {
            escolhido = q.field(QStringLiteral("CodProgramaBolsa")).asInteger();
        }),
                  c.escolhido != 0)
            << c.restricao;
        EXPECT_EQ(dialogos->ran().size() > antes, c.mostrada) << c.restricao;
        EXPECT_EQ(escolhido, c.escolhido) << c.restricao;
        // The script queued for the last case must have been used up, or it would answer some
        // later dialog.
        EXPECT_EQ(dialogos->pendingScripts(), 0);
    }
}

// What a person types is searched in the field each search declares first:
// the holder's name, not the card number listed before it.
TEST_F(DadosBolsasTest, TypedTextSearchesTheDeclaredField)
{
    // Responsible persons: a servant in office, and one retired before today.
    run(QStringLiteral("INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES "
                       "(7001, 502), (7002, 505)"));
    // 7001 is BRUNO, still in office. 7002 is EVA, retired on 2026-06-14, one day before today,
    // and so no longer found as a responsible person.
    run(QStringLiteral("INSERT INTO ADMINI.DADOFUNCIONAL (MatriculaServidor, NrVinculo, "
                       "DataAposentadoria) VALUES (7001, 1, NULL), (7002, 1, '2026-06-14')"));
    bolsas::TDadosBolsas dados(db);
    const struct
    {
        // A pointer to the member function lets one loop run different searches, which all take a
        // parent object and return a use.
        bolsas::UsoPesquisa (bolsas::TDadosBolsas::*pesquisa)(QObject*) const;
        const char* texto;
        const char* coluna;
        // An empty list means that nobody may be found: DANIEL belongs to the other system, and
        // EVA has retired.
        QStringList achados;
    } casos[] = {
        {&bolsas::TDadosBolsas::LocalizaBolsasTodosBolsistas,
         "CARLA",
         "CodPessoaBolsista",
         {QStringLiteral("503")}},
        {&bolsas::TDadosBolsas::LocalizaBolsasTodosBolsistas, "DANIEL", "CodPessoaBolsista", {}},
        {&bolsas::TDadosBolsas::LocalizaBolsasResponsavel,
         "BRUNO",
         "CodPessoa",
         {QStringLiteral("502")}},
        {&bolsas::TDadosBolsas::LocalizaBolsasResponsavel, "EVA", "CodPessoa", {}},
    };
    for (const auto& c : casos) {
        // The parentheses around the member access are required, because a call binds tighter than
        // the pointer-to-member operator.
        auto uso = (dados.*c.pesquisa)(nullptr);
        QStringList achados;
        dialogos->addScript([&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("EditAcha"))->setText(QLatin1String(c.texto));
            d.findChild<QPushButton*>(QStringLiteral("btLocaliza"))->click();
            db::DataSet& ds =
                *d.findChild<ui::DBGrid*>(QStringLiteral("Grid"))->dataSource()->dataSet();
            // The dataset's state is tested before its rows are read, so a search that leaves it
            // closed simply gives no results.
            for (ds.first(); ds.isActive() && !ds.eof(); ds.next())
                achados << ds.field(QLatin1String(c.coluna)).asString();
            d.reject();
        });
        uso->Escolhe({});
        EXPECT_EQ(achados, c.achados) << c.texto;
    }
}

// A caller's list text holds for its use only, and takes the system code too.
TEST_F(DadosBolsasTest, AReplacedListTextHoldsForItsUseOnly)
{
    // Only unit 300 is entered here, so the usual list can show 300 alone and the replaced one 200
    // alone. Neither result can pass for the other.
    run(QStringLiteral("INSERT INTO ADMINI.ORGAOQORVA (CodOrgao, TipoOrgao) VALUES (300, 11)"));
    bolsas::TDadosBolsas dados(db);
    auto gestores = dados.LocalizaBolsasOrgao(nullptr);
    bolsas::TDadosBolsas::DefineSQLOrgao(
        *gestores,
        {QStringLiteral("SELECT O.CodOrgao, O.SiglaOrgao, O.NomeOrgao FROM ADMINI.ORGAO O"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON "
                        "PFS.cd_sistema = {CD_SISTEMA}"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = "
                        "PFS.CodProgramaFomento AND PF.CodOrgaoGestor = O.CodOrgao")});
    // Funding 1 is the one tied to this system and unit 200 manages it. Had {CD_SISTEMA} taken the
    // other system's code, 300 would be listed instead.
    EXPECT_EQ(linhas(*gestores, {QStringLiteral("CodOrgao")}), QStringList{QStringLiteral("200")});
    // A new use from the same dados is back to the usual text, so the replacement was not kept in
    // the shared object.
    EXPECT_EQ(linhas(*dados.LocalizaBolsasOrgao(nullptr), {QStringLiteral("CodOrgao")}),
              QStringList{QStringLiteral("300")});
    // gestores is a search of units, so a text meant for the holders' search is refused as a
    // programming error.
    EXPECT_THROW(bolsas::TDadosBolsas::DefineSQLPessoaBolsista(*gestores, {}), std::logic_error);
}

TEST_F(DadosBolsasTest, KeysAreTheLargestPlusOneReadInTheSave)
{
    // Outside a transaction the key is refused: between reading the largest number and inserting
    // the row, another save could take the same one.
    EXPECT_THROW(bolsas::ProximaChave(db, bolsas::ChaveBolsas::Bolsa), std::logic_error);
    db::TransactionGuard tx(db);
    // The largest number is 201, a scholarship of the other system, so keys are counted over the
    // whole table and not only over what the searches show.
    EXPECT_EQ(bolsas::ProximaChave(db, bolsas::ChaveBolsas::Bolsa), 202);
    EXPECT_EQ(bolsas::ProximaChave(db, bolsas::ChaveBolsas::ProgramaBolsa), 21);
    EXPECT_EQ(bolsas::ProximaChave(db, bolsas::ChaveBolsas::ProgramaFomento), 3);
    // No value has been stored yet, and an empty table starts at 1.
    EXPECT_EQ(bolsas::ProximaChave(db, bolsas::ChaveBolsas::ValorBolsa), 1);
    // Occupations are numbered within each scholarship: 101 has three, so the next is 4, while 102
    // has none and starts at 1.
    EXPECT_EQ(bolsas::ProximaOcupacao(db, 101), 4);
    EXPECT_EQ(bolsas::ProximaOcupacao(db, 102), 1);
    EXPECT_TRUE(bolsas::EhProgramaPos(db, 10));
    EXPECT_FALSE(bolsas::EhProgramaPos(db, 20));
}

// Derives from PesquisasTest and not from DadosBolsasTest, so the demonstration data do not meet
// the hand-made rows.
class DemoBolsasTest : public PesquisasTest
{
};

// The demonstration data: a program with an occupied and a never occupied
// scholarship, the other system's program out of the lists.
TEST_F(DemoBolsasTest, DemonstrationScholarshipsAreListed)
{
    schema::loadDemoData(db, QStringLiteral("demo-senha"));
    bolsas::TDadosBolsas dados(db);
    auto uso = dados.LocalizaBolsasOcupacao(nullptr);
    bolsas::TDadosBolsas::Parametros(*uso, {{QStringLiteral("CodProgramaBolsa"), 42}});
    const QStringList vagas = linhas(*uso, {QStringLiteral("NrSeqBolsa"), QStringLiteral("Nome")});
    // Stops the test here if the size is wrong, because the lines below read both elements.
    ASSERT_EQ(vagas.size(), 2) << vagas.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(vagas[0].startsWith(QStringLiteral("42|"))) << vagas[0].toStdString();
    // Only the fact that someone holds 42 is checked, not the name, so the demonstration person
    // may change freely.
    EXPECT_NE(vagas[0], QStringLiteral("42|") + QLatin1String(bolsas::kVagaNuncaOcupada));
    EXPECT_EQ(vagas[1], QStringLiteral("44|") + QLatin1String(bolsas::kVagaNuncaOcupada));
    const QStringList programas =
        linhas(*dados.LocalizaBolsasProgramaBolsa(nullptr), {QStringLiteral("CodProgramaBolsa")});
    // Program 41 is offered and 45, the other system's, is not.
    EXPECT_TRUE(programas.contains(QStringLiteral("41")));
    EXPECT_FALSE(programas.contains(QStringLiteral("45")));
    EXPECT_TRUE(bolsas::EhProgramaPos(db, 41));
    // Program 42 has scholarships that the search lists and still is not one of these, so being
    // listed does not settle the answer.
    EXPECT_FALSE(bolsas::EhProgramaPos(db, 42));
}

} // namespace
