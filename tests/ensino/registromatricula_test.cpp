/*
 * Checks enrolment in a class: counting places, writing the enrolment and its course history row,
 * removing both, and the block while web enrolment is running. The fixture builds one class of
 * activity 501 with ten places and fixes the clock. Most enrolments go through AdicionaMatricula,
 * while linha and historico write rows directly to set up states of their own. Removal needs the
 * row as it was last read, so the tests call lida first and pass its result on. One test uses a
 * second connection in its own thread to make two enrolments compete for the last place.
 */
#include "ensino/registromatricula.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/db/transaction.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/fixedclock.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace ensinotest;

constexpr int kPeriodoRegistro = 2009021;
constexpr qlonglong kAtividadeRegistro = 501;
constexpr qlonglong kUsuario = 77;

// The single class is shared by all tests here, and matricula(0) serves only to name it: the calls
// that use it take just its Oferecimento, so the person 0 is never enrolled.
class RegistroMatriculaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        periodo(db, 2005011);
        periodo(db, kPeriodoRegistro);
        atividade(db, kAtividadeRegistro, 'D', {{2005011}});
        turma(db, kAtividadeRegistro, "A", 2005011);
        oferecimento(db, kAtividadeRegistro, kPeriodoRegistro);
        // The update reaches only rows that already exist, so it has to come after the offering is
        // planted.
        vagas(10);
        // Types 6 and 2 take a place in the class and type 4 does not. The tests choose their
        // relation types by this.
        for (const auto& [tipo, ocupa] :
             std::initializer_list<std::pair<int, const char*>>{{6, "S"}, {2, "S"}, {4, "N"}})
            db::exec(db,
                     QStringLiteral("INSERT INTO TIPORELACAO (TipoRelacao, "
                                    "DenominacaoTipoRelacao, IndicadorOcupaVaga) VALUES (:T, "
                                    "'Relação', :O)"),
                     {{QStringLiteral("T"), tipo}, {QStringLiteral("O"), QLatin1String(ocupa)}});
    }

    // Sets the places of every class in the table, having no WHERE. A test that added a second
    // class would change both.
    void vagas(int n)
    {
        db::exec(db, QStringLiteral("UPDATE HISTORICOTURMA SET NrVagasOferecidas = :N"),
                 {{QStringLiteral("N"), n}});
    }

    // The defaults give a regular enrolment under link 1. It only builds the value, and nothing is
    // stored until it is passed to an ensino function.
    static ensino::Matricula matricula(qlonglong pessoa, qlonglong vinculo = 1,
                                       ensino::ModoMatricula modo = ensino::ModoMatricula::Regular)
    {
        return {pessoa,
                {{kAtividadeRegistro, QStringLiteral("A"), 1}, kPeriodoRegistro},
                vinculo,
                modo};
    }

    // A row written as another window would, of a relation type.
    void linha(qlonglong pessoa, int relacao)
    {
        // Writing directly skips the count of places and adds no history row, so a person planted
        // this way has an enrolment alone.
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, "
                                "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                "NrSeqAlunoCursoPG, TipoRelacao) VALUES (:P, :Per, :A, 'A', 1, 1, "
                                ":R)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("Per"), kPeriodoRegistro},
                  {QStringLiteral("A"), kAtividadeRegistro},
                  {QStringLiteral("R"), relacao}});
    }

    // Leaves the activity null, so a query for rows that name an activity passes over the ones
    // planted here.
    void historico(qlonglong pessoa, qlonglong vinculo, qlonglong numero)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                                "NrSeqAlunoCursoPG, NrSeqHistoricoCurso) VALUES (:P, :V, :N)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("V"), vinculo},
                  {QStringLiteral("N"), numero}});
    }

    // The person's enrolment row as a window reads it, every column.
    db::RowAsRead lida(qlonglong pessoa)
    {
        db::QueryDataSet q(db, QStringLiteral("SELECT * FROM HISTORICOMATRICULATURMAPG WHERE "
                                              "CodPessoa = :P"));
        q.setParam(QStringLiteral("P"), pessoa);
        q.open();
        // The five columns named are the ones that identify the row. The values of every column
        // travel with them, so a later change to the row can be noticed when it is removed.
        return q.rowAsRead(ensino::kTabelaMatricula,
                           {QStringLiteral("CodPessoa"), QStringLiteral("PeriodoLetivoValidade"),
                            QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
                            QStringLiteral("NrSeqTurma")});
    }

    int contagem(const QString& sql, qlonglong pessoa)
    {
        return db::selectValue(db, sql, {{QStringLiteral("P"), pessoa}}).toInt();
    }

    // The refusal's text, or empty when the work went through.
    template <typename F> QString recusa(F&& trabalho)
    {
        try {
            trabalho();
        } catch (const util::ValidationError& e) {
            return e.message();
        }
        return {};
    }

    // Being a member, the fixed clock is in place before SetUp runs and lasts as long as the
    // fixture. The web enrolment test builds its event times around this same moment.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{
        QDateTime(QDate(2009, 8, 10), QTime(10, 0))};
};

TEST_F(RegistroMatriculaTest, OnlyRowsOfAnOccupyingTypeTakeThePlacesOfTheirClass)
{
    // Odd persons get type 6 and even ones type 2, five and four rows, so both occupying types are
    // counted. Person 50 would make it ten if type 4 counted too.
    for (qlonglong p = 1; p <= 9; ++p)
        linha(p, p % 2 ? 6 : 2);
    linha(50, 4); // does not take a place
    EXPECT_EQ(ensino::VagasDaTurma(db, matricula(0).Oferecimento).ocupadas, 9);

    // Nine of ten places are taken, so person 10 gets the last one and person 11 is refused.
    EXPECT_EQ(recusa([&] { ensino::AdicionaMatricula(db, matricula(10), kUsuario); }), QString());
    EXPECT_TRUE(ensino::VagasDaTurma(db, matricula(0).Oferecimento).cheia());
    EXPECT_EQ(recusa([&] { ensino::AdicionaMatricula(db, matricula(11), kUsuario); }),
              QStringLiteral("A Disciplina Atividade 501 Não Possui Mais Vagas!!"));
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE "
                                      "CodPessoa = :P"),
                       11),
              0);
}

TEST_F(RegistroMatriculaTest, TwoDesksCannotBothTakeTheLastPlace)
{
    vagas(1);
    // The first desk holds its enrolment uncommitted while the second counts.
    db::Transaction tx(db);
    // The transaction has to be open before the first enrolment, which must stay uncommitted while
    // the other desk tries.
    tx.start();
    ensino::AdicionaMatricula(db, matricula(60), kUsuario);
    QString erro;
    const db::ServerEntry entrada = tdb->entry();
    std::thread outra([&] {
        try {
            // The thread opens its own connection because a Qt database connection may be used
            // only by the thread that created it. It also gives the second enrolment a transaction
            // of its own.
            const QSqlDatabase c = db::openConnection(entrada, QStringLiteral("matricula_outra"));
            db::TransactionGuard guarda(c);
            ensino::AdicionaMatricula(c, matricula(61), kUsuario);
            guarda.commit();
        } catch (const util::ValidationError& e) {
            // An exception leaving a std::thread ends the program, so the text is kept in erro
            // instead. An unexpected failure then shows up in the comparison below with its own
            // message.
            erro = e.message();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        // The connection is closed outside the try block, once c has gone out of scope. Qt warns
        // when a connection is removed while a QSqlDatabase still refers to it.
        db::closeConnection(QStringLiteral("matricula_outra"));
    });
    // Gives the other desk time to reach its count while person 60 is uncommitted. A count that
    // did not wait would find the place free and enrol person 61 as well.
    QThread::msleep(500);
    tx.commit();
    // The thread writes erro without a lock, so it may be read only after the join.
    outra.join();
    EXPECT_EQ(erro, QStringLiteral("A Disciplina Atividade 501 Não Possui Mais Vagas!!"));
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG"))
                  .toInt(),
              1);
}

TEST_F(RegistroMatriculaTest, TheHistoryRowIsNumberedOverEveryLinkOfThePerson)
{
    // Person 20 has number 3 under link 1 and 7 under link 2. The new row belongs to link 1 but
    // gets 8, one above the highest of both links, not 4. Person 21 has no history and starts at
    // 1.
    historico(20, 1, 3);
    historico(20, 2, 7);
    ensino::AdicionaMatricula(db, matricula(20, 1), kUsuario);
    ensino::AdicionaMatricula(db, matricula(21, 1), kUsuario);

    const db::RowSet h = db::select(
        db, QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqHistoricoCurso, "
                           "PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                           "UsuarioUltimaAtu, TipoInclusao, IndicadorFechado, "
                           "NrSeqAlunoCursoPGOrigem FROM HISTORICOCURSOALUNOPG WHERE "
                           "CodAtividadeEnsino IS NOT NULL ORDER BY CodPessoa"));
    // The planted rows name no activity and are filtered out, which leaves one new row for each
    // person, in order of person.
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqHistoricoCurso")), 8);
    EXPECT_EQ(h.integer(1, QStringLiteral("NrSeqHistoricoCurso")), 1);
    EXPECT_EQ(h.integer(0, QStringLiteral("PeriodoLetivoValidade")), kPeriodoRegistro);
    EXPECT_EQ(h.text(0, QStringLiteral("CodTurma")), QStringLiteral("A"));
    EXPECT_EQ(h.integer(0, QStringLiteral("UsuarioUltimaAtu")), kUsuario);
    EXPECT_EQ(h.text(0, QStringLiteral("TipoInclusao")), QStringLiteral("A"));
    EXPECT_EQ(h.text(0, QStringLiteral("IndicadorFechado")), QStringLiteral("N"));
    EXPECT_EQ(h.integer(0, QStringLiteral("NrSeqAlunoCursoPGOrigem")), 1);
}

TEST_F(RegistroMatriculaTest, TheModeChoosesTheLinkColumnAndTheHistoryRow)
{
    // Another program's student: a row only for an activity of the curriculum in the period.
    db::exec(db, QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (9, 'C')"));
    db::exec(db, QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                                "CodCurso, CodCurriculoPG, PeriodoLetivoInicio) VALUES "
                                "(31, 1, 9, 1, 2005011), (32, 1, 9, 2, 2005011)"));
    // Both curricula contain activity 501. In the first it is still open, but in the second it
    // ended at 2008021, before the enrolment period 2009021.
    db::exec(db, QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                                "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim) "
                                "VALUES (9, 1, 501, 2005011, NULL), (9, 2, 501, 2005011, "
                                "2008021)"));
    using ensino::ModoMatricula;
    ensino::AdicionaMatricula(db, matricula(30, 4, ModoMatricula::Especial), kUsuario);
    ensino::AdicionaMatricula(db, matricula(31, 1, ModoMatricula::OutroPrograma), kUsuario);
    ensino::AdicionaMatricula(db, matricula(32, 1, ModoMatricula::OutroPrograma), kUsuario);

    const db::RowSet m = db::select(
        db, QStringLiteral("SELECT CodPessoa, NrSeqAlunoCursoPG, NrSeqAlunoDisciplinaPG, "
                           "TipoRelacao, CodTipoVaga FROM HISTORICOMATRICULATURMAPG ORDER BY "
                           "CodPessoa"));
    ASSERT_EQ(m.size(), 3);
    // A special student's link goes into NrSeqAlunoDisciplinaPG and the course link stays null.
    // For the student of another program it is the other way round.
    EXPECT_TRUE(m.value(0, QStringLiteral("NrSeqAlunoCursoPG")).isNull());
    EXPECT_EQ(m.integer(0, QStringLiteral("NrSeqAlunoDisciplinaPG")), 4);
    EXPECT_EQ(m.integer(1, QStringLiteral("NrSeqAlunoCursoPG")), 1);
    EXPECT_TRUE(m.value(1, QStringLiteral("NrSeqAlunoDisciplinaPG")).isNull());
    EXPECT_EQ(m.integer(1, QStringLiteral("TipoRelacao")), 6);
    EXPECT_EQ(m.integer(1, QStringLiteral("CodTipoVaga")), 1);
    const QString h =
        QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P");
    EXPECT_EQ(contagem(h, 30), 0); // special
    EXPECT_EQ(contagem(h, 31), 1); // curriculum activity, open
    EXPECT_EQ(contagem(h, 32), 0); // its curriculum ended before the period
}

TEST_F(RegistroMatriculaTest, ASecondEnrolmentInTheClassFailsAndRemovalTakesTheHistoryFirst)
{
    ensino::AdicionaMatricula(db, matricula(40), kUsuario);
    // Person 40 already has this place in the class, so inserting the same enrolment again must
    // throw. The test does not tie itself to an exception type.
    EXPECT_ANY_THROW(ensino::InsereMatricula(db, matricula(40)));

    // A row graded since it was read is refused, not removed.
    linha(41, 6);
    const db::RowAsRead antes = lida(41);
    // The values held in antes still say type 6 with no grade. After this update they no longer
    // match the stored row, so removing with them finds nothing to delete and must throw.
    db::exec(db, QStringLiteral("UPDATE HISTORICOMATRICULATURMAPG SET TipoRelacao = 2, Conceito "
                                "= 'A' WHERE CodPessoa = 41"));
    try {
        ensino::RemoveMatricula(db, 41, matricula(0).Oferecimento, 1, antes);
        ADD_FAILURE() << "removed a row graded since it was read";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::NoRowAffected);
    }
    ensino::RemoveMatricula(db, 40, matricula(0).Oferecimento, 1, lida(40));
    const QString m =
        QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG WHERE CodPessoa = :P");
    const QString h =
        QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG WHERE CodPessoa = :P");
    EXPECT_EQ(contagem(m, 40), 0);
    EXPECT_EQ(contagem(h, 40), 0);
    // The refused removal left the graded row in place, and the removal of person 40 did not touch
    // it either.
    EXPECT_EQ(contagem(m, 41), 1);
    // Read again, as it is now.
    ensino::RemoveMatricula(db, 41, matricula(0).Oferecimento, 0, lida(41));
    EXPECT_EQ(contagem(m, 41), 0);
}

TEST_F(RegistroMatriculaTest, ARemovedEnrolmentTakesTheValidationsOfItsHistoryRows)
{
    // History row 1 is the class's; row 2 stands for something else.
    ensino::AdicionaMatricula(db, matricula(40), kUsuario);
    historico(40, 1, 2);
    // Both validations name activity 501 and differ only in the history row they point to.
    // Choosing by activity would delete the two of them.
    const auto validacao = [&](int numero, qlonglong historico) {
        db::exec(db,
                 QStringLiteral("INSERT INTO EQUIVALENCIAATIVIDADEENSINOPG "
                                "(NrSeqEquivalenciaAtivEnsinoPG, CodPessoa, NrSeqAlunoCursoPG, "
                                "NrSeqHistoricoCurso, CodAtividadeEnsino) VALUES (:N, 40, 1, :H, "
                                ":A)"),
                 {{QStringLiteral("N"), numero},
                  {QStringLiteral("H"), historico},
                  {QStringLiteral("A"), kAtividadeRegistro}});
    };
    // Person 40 had no history before, so the enrolment's own row is number 1.
    validacao(1, 1);
    validacao(2, 2);
    ensino::RemoveMatricula(db, 40, matricula(0).Oferecimento, 1, lida(40));
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE "
                                      "CodPessoa = :P AND NrSeqHistoricoCurso = 1"),
                       40),
              0);
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM EQUIVALENCIAATIVIDADEENSINOPG WHERE "
                                      "CodPessoa = :P AND NrSeqHistoricoCurso = 2"),
                       40),
              1);
}

TEST_F(RegistroMatriculaTest, TheWebEnrolmentBlocksTheOfficeOnlyWhileBothEventsSayItRuns)
{
    // Must equal the fixture's fixed clock, because the events are placed before and after it.
    const QDateTime agora(QDate(2009, 8, 10), QTime(10, 0));
    const auto evento = [&](int tipo, const QDateTime& inicio, const QDateTime& fim) {
        db::exec(db,
                 QStringLiteral("INSERT INTO EVENTOACADEMICO (CodPeriodoLetivo, CodOrgao, "
                                "CodTipoEvento, DataHoraInicio, DataHoraFim) VALUES (:P, 200, "
                                ":T, :I, :F)"),
                 {{QStringLiteral("P"), kPeriodoRegistro},
                  {QStringLiteral("T"), tipo},
                  {QStringLiteral("I"), inicio},
                  {QStringLiteral("F"), fim}});
    };
    const auto bloqueio = [&] {
        return recusa([&] { ensino::ExigeMatriculaWebFechada(db, 200, kPeriodoRegistro); });
    };
    // Event 59 runs from 9:00 to 9:30 and is already over at 10:00. It does not block alone, but
    // once event 60 covers the present the block applies, so the end of event 59 does not matter.
    evento(59, agora.addSecs(-3600), agora.addSecs(-1800));
    EXPECT_EQ(bloqueio(), QString()); // only the opening
    evento(60, agora.addSecs(-3600), agora.addSecs(3600));
    EXPECT_EQ(
        bloqueio(),
        QStringLiteral("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!"));
    // Event 60 now ends at 9:59, one minute before the fixed time, and that alone lifts the block.
    db::exec(db,
             QStringLiteral("UPDATE EVENTOACADEMICO SET DataHoraFim = :F WHERE CodTipoEvento "
                            "= 60"),
             {{QStringLiteral("F"), agora.addSecs(-60)}});
    EXPECT_EQ(bloqueio(), QString());
}

} // namespace
