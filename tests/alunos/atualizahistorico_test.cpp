/*
 * Runs the ActionAtualizaHistorico action of the main window against a seeded database and
 * compares the rows it leaves in HISTORICOCURSOALUNOPG. The fixture gives Ana a partly filled
 * history and Bruno an empty one, and historico() turns the stored rows into short strings that
 * can be compared in one go. One test runs the action twice to show that the second run adds
 * nothing. The other makes an insert fail through a database trigger, checks what stays, lifts the
 * trigger and runs the action again.
 */
#include "alunos/janelas.h"
#include "platform/db/engine.h"
#include "tests/alunos/textos.h"
#include "tests/support/construtores.h"
#include "tests/support/fixedclock.h"
#include "tests/support/janelafixture.h"

namespace {

using alunostest::u8;

// The instant the fixed clock returns. The added rows must carry exactly this value in
// DataUltimaAtu, a comparison that a running clock would not allow.
const QDateTime kAgora(QDate(2026, 6, 15), QTime(10, 30));

// Course 100 belongs to unit 10; activities 7001 and 7002 are of unit 10,
// 7003 of unit 20. Ana (501) has a course link whose history holds rows 1 to
// 4 (a class, an activity, a test and an external activity); Bruno (502)
// has a course link with an empty history.
class AtualizaHistoricoTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        alunos::RegistraJanelas(*principal);
        principal->acao(QStringLiteral("ActionAtualizaHistorico"))->setEnabled(true);
        // The added rows must show this code in UsuarioUltimaAtu, Bruno's rows included: it stands
        // for the person at the desk, not for the student whose history grows.
        principal->usuario.CodPessoa = QStringLiteral("501");
        using namespace testsupport;
        insere(db, Unidade{.codigo = 1, .nome = u8("Universidade")});
        insere(db, Unidade{.codigo = 10, .nome = u8("Unidade A"), .superior = 1});
        insere(db, Unidade{.codigo = 20, .nome = u8("Unidade B"), .superior = 1});
        insere(db, Programa{.codigo = 1, .orgao = 10});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (2, 'Mestrado Acadêmico', 'S')"));
        insere(db,
               Curso{.codigo = 100, .nome = u8("Música"), .programa = 1, .nivel = 2, .orgao = 10});
        exec(u8("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) VALUES (1, 'Regular')"));
        exec(u8("INSERT INTO IDIOMA (CodIdioma, NomeIdioma) VALUES (2, 'Inglês')"));
        insere(db, Pessoa{.codigo = 501, .nome = u8("ANA ALUNA")});
        insere(db, Pessoa{.codigo = 502, .nome = u8("BRUNO ALUNO")});
        exec(u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, DataIngresso, "
                "CodTipoAluno) VALUES (501, 1, 100, '2024-03-01', 1), "
                "(502, 1, 100, '2024-03-01', 1)"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, CodOrgao) "
                "VALUES (7001, 'Harmonia', 10), (7002, 'Contraponto', 10), (7003, 'Física', 20)"));
        // Ana: one class, one activity and one test already in her history.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG, "
                "NrSeqAlunoDisciplinaPG) VALUES (501, 2024012, 7001, 'A', 1, 1, NULL), "
                "(501, 2025012, 7002, 'A', 1, 1, NULL), (501, 2025012, 7003, 'A', 1, 1, NULL), "
                "(501, 2023022, 7002, 'B', 1, NULL, 1)"));
        // Activity 1 already has history row 2; activity 2 has none and is expected as row 6.
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade) VALUES (501, 1, 1), (501, 1, 2)"));
        // Both tests are of language 2, so NrSeqProficienciaPG tells them apart. Test 1 has
        // history row 3; test 2, with Proficiente 'N', is missing there and becomes row 7.
        exec(u8("INSERT INTO PROFICIENCIAIDIOMAPG (CodPessoa, NrSeqAlunoCursoPG, CodIdioma, "
                "NrSeqProficienciaPG, DataProva, Proficiente) VALUES "
                "(501, 1, 2, 1, '2024-05-01', 'S'), (501, 1, 2, 2, '2024-09-01', 'N')"));
        exec(u8("INSERT INTO HISTORICOATIVIDADEEXTRA (CodPessoa, CodAtividadeExtra, CodCurso, "
                "NomeAtividadeExtra) VALUES (501, 9, 100, 'Curso de verão')"));
        // A row fills the columns of one kind of item and leaves those of the other kinds NULL.
        // Numbers 1 to 4 are taken, so the action has to go on from 5. The fourth row differs from
        // the rest, with TipoInclusao 'M' and origin 0 instead of 'A' and 1; its number and item
        // must come through both runs unchanged.
        exec(
            u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
               "NrSeqHistoricoCurso, PeriodoLetivoValidade, CodAtividadeEnsino, CodTurma, "
               "NrSeqTurma, NrSeqAcompanhaAtividade, CodIdioma, NrSeqProficienciaPG, "
               "CodAtividadeExtra, TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem) VALUES "
               "(501, 1, 1, 2024012, 7001, 'A', 1, NULL, NULL, NULL, NULL, 'A', 'N', 1), "
               "(501, 1, 2, NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, 'A', 'N', 1), "
               "(501, 1, 3, NULL, NULL, NULL, NULL, NULL, 2, 1, NULL, 'A', 'N', 1), "
               "(501, 1, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 9, 'M', 'N', 0)"));
        // Bruno: a class and an activity, neither in his history.
        exec(u8("INSERT INTO HISTORICOMATRICULATURMAPG (CodPessoa, PeriodoLetivoValidade, "
                "CodAtividadeEnsino, CodTurma, NrSeqTurma, NrSeqAlunoCursoPG) VALUES "
                "(502, 2024012, 7001, 'A', 1, 1)"));
        // Two missing items are needed here: the failure test lets Bruno's first insert pass and
        // breaks the second.
        exec(u8("INSERT INTO ACOMPANHAATIVIDADEENSINOPG (CodPessoa, NrSeqAlunoCursoPG, "
                "NrSeqAcompanhaAtividade) VALUES (502, 1, 1)"));
    }

    // The history of a link, one line per row: number, kind and item.
    QStringList historico(int pessoa)
    {
        // The ORDER BY makes the list comparable, since SQL promises no order without it. The
        // origin and audit columns are left out; the first test reads them with a query of its
        // own.
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT NrSeqHistoricoCurso, CodAtividadeEnsino, CodTurma, "
                           "PeriodoLetivoValidade, NrSeqAcompanhaAtividade, CodIdioma, "
                           "NrSeqProficienciaPG, CodAtividadeExtra FROM HISTORICOCURSOALUNOPG "
                           "WHERE CodPessoa = :P ORDER BY NrSeqHistoricoCurso"),
            {{QStringLiteral("P"), pessoa}});
        QStringList linhas;
        for (int i = 0; i < r.size(); ++i) {
            QStringList v;
            // A NULL becomes "-", so the position of a value tells the kind of item: "6 - - - 2 -
            // - -" is row 6 for NrSeqAcompanhaAtividade 2.
            for (int c = 0; c < r.columns().size(); ++c)
                v << (r.value(i, c).isNull() ? QStringLiteral("-") : r.value(i, c).toString());
            linhas << v.join(QLatin1Char(' '));
        }
        return linhas;
    }

    // As a member this replaces the clock before SetUp runs and gives it back when the fixture is
    // destroyed.
    util::ScopedSeam<db::Clock, testsupport::FixedClock> relogio{kAgora};
};

TEST_F(AtualizaHistoricoTest, AddsTheMissingItemsOfTheLinksOwnUnitNumberedOnAndOnlyOnce)
{
    aciona("ActionAtualizaHistorico");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('|')).toStdString();
    // The other unit's class, the special student's class and the external
    // activity get no row; the failed test does.
    const QStringList ana{
        QStringLiteral("1 7001 A 2024012 - - - -"), QStringLiteral("2 - - - 1 - - -"),
        QStringLiteral("3 - - - - 2 1 -"),          QStringLiteral("4 - - - - - - 9"),
        QStringLiteral("5 7002 A 2025012 - - - -"), QStringLiteral("6 - - - 2 - - -"),
        QStringLiteral("7 - - - - 2 2 -")};
    // Ana's missing items follow her row 4: class 7002 as 5, activity 2 as 6, test 2 as 7. Bruno's
    // start at 1, so the numbering does not run over the whole table.
    EXPECT_EQ(historico(501), ana);
    EXPECT_EQ(historico(502), (QStringList{QStringLiteral("1 7001 A 2024012 - - - -"),
                                           QStringLiteral("2 - - - 1 - - -")}));
    // Every added row is an item of its own link, added automatically.
    const db::RowSet novas = db::select(
        db, QStringLiteral("SELECT TipoInclusao, IndicadorFechado, NrSeqAlunoCursoPGOrigem, "
                           "NrSeqAlunoDisciplinaPGOrigem, UsuarioUltimaAtu, DataUltimaAtu, "
                           "DiplomaLegalValidacao, DataValidacao, CodTipoValidacao FROM "
                           "HISTORICOCURSOALUNOPG WHERE NrSeqHistoricoCurso >= 5 OR CodPessoa = "
                           "502"));
    // Ana's rows 5 to 7 and Bruno's 1 and 2 make five. The ASSERT also keeps the loop below from
    // passing because it found no rows.
    ASSERT_EQ(novas.size(), 5);
    for (int i = 0; i < novas.size(); ++i) {
        EXPECT_EQ(novas.text(i, QStringLiteral("TipoInclusao")), QStringLiteral("A"));
        EXPECT_EQ(novas.text(i, QStringLiteral("IndicadorFechado")), QStringLiteral("N"));
        EXPECT_EQ(novas.integer(i, QStringLiteral("NrSeqAlunoCursoPGOrigem")), 1);
        EXPECT_EQ(novas.integer(i, QStringLiteral("UsuarioUltimaAtu")), 501);
        EXPECT_EQ(novas.dateTime(i, QStringLiteral("DataUltimaAtu")), kAgora);
        for (const char* nulo : {"NrSeqAlunoDisciplinaPGOrigem", "DiplomaLegalValidacao",
                                 "DataValidacao", "CodTipoValidacao"})
            EXPECT_TRUE(novas.value(i, QString::fromLatin1(nulo)).isNull()) << nulo;
    }

    // Same action over unchanged data: Ana's 7 rows and Bruno's 2 still make 9 in the whole table.
    aciona("ActionAtualizaHistorico");
    EXPECT_EQ(historico(501), ana);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM HISTORICOCURSOALUNOPG")), 9);
}

// Every insert of Bruno's second row fails, as another desk's lock or a
// broken disk would make it fail.
void falhaNaSegundaLinhaDeBruno(const QSqlDatabase& c, bool liga)
{
    // A TEMP trigger in SQLite is seen by the connection that creates it and by no other, so c
    // must be the connection the action writes through. RAISE(ABORT) undoes just the failing
    // statement and leaves the transaction open, so undoing Bruno's first row is left to the
    // action.
    if (db::engineOf(c) == db::Engine::Sqlite) {
        db::exec(c, liga ? QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON "
                                          "HISTORICOCURSOALUNOPG WHEN NEW.CodPessoa = 502 AND "
                                          "NEW.NrSeqHistoricoCurso = 2 BEGIN SELECT "
                                          "RAISE(ABORT, 'falha simulada'); END")
                         : QStringLiteral("DROP TRIGGER temp.falha"));
        return;
    }
    // The function stays in the schema when the trigger is dropped; CREATE OR REPLACE below copes
    // with one left from an earlier run.
    if (!liga) {
        db::exec(c, QStringLiteral("DROP TRIGGER falha ON historicocursoalunopg"));
        return;
    }
    // RETURN NEW lets the other inserts through: a BEFORE row trigger that returned NULL would
    // skip them without an error.
    db::exec(c, QStringLiteral("CREATE OR REPLACE FUNCTION ensinopesquisa.falha_bruno() RETURNS "
                               "trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.CodPessoa = 502 AND "
                               "NEW.NrSeqHistoricoCurso = 2 THEN RAISE EXCEPTION 'falha "
                               "simulada'; END IF; RETURN NEW; END $$"));
    db::exec(c, QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON historicocursoalunopg FOR "
                               "EACH ROW EXECUTE FUNCTION ensinopesquisa.falha_bruno()"));
}

TEST_F(AtualizaHistoricoTest, AFailureKeepsTheLinksWrittenBeforeAndARerunAddsTheRest)
{
    falhaNaSegundaLinhaDeBruno(principalDb, true);
    aciona("ActionAtualizaHistorico");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains(QStringLiteral("falha simulada")))
        << mensagens().first().toStdString();
    // Ana's three additions survive the failure that follows them, so her link is committed before
    // Bruno's is written.
    EXPECT_EQ(historico(501).size(), 7);
    // Bruno's link is rolled back whole: not even its first row stays.
    EXPECT_TRUE(historico(502).isEmpty());

    falhaNaSegundaLinhaDeBruno(principalDb, false);
    aciona("ActionAtualizaHistorico");
    // mensagens() still holds the message of the first run, so a size of 1 means that the rerun
    // reported nothing.
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(historico(501).size(), 7);
    EXPECT_EQ(historico(502), (QStringList{QStringLiteral("1 7001 A 2024012 - - - -"),
                                           QStringLiteral("2 - - - 1 - - -")}));
}

} // namespace
