/*
 * Exercises the classification of taken activities against their alternative groups, first on rows
 * built in memory and then on a seeded database. The plain test passes cursada rows through
 * ClassificaAtividadesAlternativas and compares short texts made by descreve. The fixture seeds
 * one student's course, curriculum, group and history, after which the database tests call
 * MontaAtividadesAlternativas and read ATIVIDADEALTERNATIVAS back with tabela. That fill is tried
 * on its own, repeated, and inside a transaction the caller opened.
 */
#include "cursos/atividadesalternativas.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "tests/support/securityfixture.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

using cursos::AtividadeClassificada;
using cursos::AtividadeCursada;

// Activity, group (0: none), carater, group's NrAtividades, group's credits,
// class credits.
AtividadeCursada cursada(qlonglong atividade, int grupo, int carater = 2, int nrAtividades = 0,
                         int creditosGrupo = 0, int creditos = 4)
{
    AtividadeCursada a;
    a.CodAtividadeEnsino = atividade;
    a.CodTurma = QStringLiteral("A");
    a.NrSeqTurma = 1;
    // A zero group becomes an invalid QVariant rather than the number 0, so the row has no group
    // at all, like the NULL stored for activity 9 in SetUp.
    a.CodGrupoAlternativo = grupo ? QVariant(qlonglong(grupo)) : QVariant();
    a.CodCarater = carater;
    a.NrAtividades = nrAtividades;
    a.NrCreditosGrupo = creditosGrupo;
    a.NrCreditosAtividade = creditos;
    return a;
}

// "activity:carater" in insertion order.
QStringList descreve(const QList<AtividadeClassificada>& rows)
{
    QStringList out;
    for (const AtividadeClassificada& a : rows)
        out << QStringLiteral("%1:%2").arg(a.CodAtividadeEnsino).arg(a.CodCarater);
    return out;
}

TEST(AtividadesAlternativas, GroupsByCountAndByCredits)
{
    // Every grouped row goes in with carater 2, so a 1 or a 3 in the expected list is a value the
    // classification assigned.
    const struct
    {
        const char* what;
        // With NrAtividades 2, the first two of four rows become 1 and the rest 3. With
        // NrAtividades 0 the credits decide for the whole group: 8 asked against a first class of
        // 4 gives 1 to all three rows, while 4 asked against 4 gives 3 to both.
        QList<AtividadeCursada> linhas;
        // The order counts too: groups 5 and 7 taken as 1, 2, 3, 4 come out as 1, 3, 2, 4, group
        // by group, with each group's rows in their own order.
        QStringList esperado;
    } cases[] = {
        {"two of four count",
         {cursada(1, 5, 2, 2), cursada(2, 5, 2, 2), cursada(3, 5, 2, 2), cursada(4, 5, 2, 2)},
         {"1:1", "2:1", "3:3", "4:3"}},
        {"rows without a group keep their carater, first",
         {cursada(1, 5, 2, 1), cursada(8, 0, 1), cursada(2, 5, 2, 1), cursada(9, 0, 4)},
         {"8:1", "9:4", "1:1", "2:3"}},
        {"credits not yet reached: the group counts",
         {cursada(1, 6, 2, 0, 8, 4), cursada(2, 6, 2, 0, 8, 4), cursada(3, 6, 2, 0, 8, 4)},
         {"1:1", "2:1", "3:1"}},
        {"credits reached by the first class: the group is extra",
         {cursada(1, 6, 2, 0, 4, 4), cursada(2, 6, 2, 0, 4, 4)},
         {"1:3", "2:3"}},
        {"two groups interleaved, each worked in turn",
         {cursada(1, 5, 2, 1), cursada(2, 7, 2, 1), cursada(3, 5, 2, 1), cursada(4, 7, 2, 1)},
         {"1:1", "3:3", "2:1", "4:3"}},
        {"nothing taken", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(descreve(cursos::ClassificaAtividadesAlternativas(c.linhas)), c.esperado)
            << c.what;
}

class AtividadesAlternativasTest : public testsupport::DatabaseTest
{
protected:
    void run(const QString& sql) { db::exec(db, sql); }
    qlonglong count(const QString& sql) { return db::selectValue(db, sql).toLongLong(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testsupport::SecurityFixture(db).person(100, QStringLiteral("Aluna"), {});
        run(QStringLiteral("INSERT INTO CURSOQORVA (CodCurso, NomeCurso) VALUES (40, 'Curso')"));
        run(QStringLiteral("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso) "
                           "VALUES (100, 1, 40)"));
        run(QStringLiteral("INSERT INTO ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, "
                           "CodCurso, CodCurriculoPG, PeriodoLetivoInicio) "
                           "VALUES (100, 1, 40, 1, 2004012)"));
        // NrAtividades 2 with NrCreditos 0 makes this a group that counts activities, so of the
        // four taken two end as 1 and two as 3.
        run(QStringLiteral("INSERT INTO GRUPOALTERNATIVOPG (CodCurso, CodCurriculoPG, "
                           "CodGrupoAlternativo, NrAtividades, CodCarater, NrCreditos) "
                           "VALUES (40, 1, 5, 2, 2, 0)"));
        // Activities 1-4 in group 5, taken one per period; 9 required, no group.
        for (int a : {1, 2, 3, 4, 9}) {
            run(QStringLiteral("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, "
                               "NomeAtividadeEnsino, NrCreditosVigente) VALUES (%1, 'A%1', 4)")
                    .arg(a));
            // The word NULL goes in unquoted through %3, so activity 9 gets a real null group and
            // not a text.
            run(QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                               "CodAtividadeEnsino, PeriodoLetivoInicio, CodCarater, "
                               "CodGrupoAlternativo) VALUES (40, 1, %1, 2004012, %2, %3)")
                    .arg(a)
                    .arg(a == 9 ? 1 : 2)
                    .arg(a == 9 ? QStringLiteral("NULL") : QStringLiteral("5")));
            // The period is 2004010 + 10a + 2, so activity 1 falls in 2004022 and activity 4 in
            // 2004052, none sharing a period. %1 is used twice, making the activity's number the
            // history sequence as well.
            run(QStringLiteral("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, "
                               "NrSeqAlunoCursoPG, NrSeqHistoricoCurso, PeriodoLetivoValidade, "
                               "CodAtividadeEnsino, CodTurma, NrSeqTurma) "
                               "VALUES (100, 1, %1, %2, %1, 'A', 1)")
                    .arg(a)
                    .arg(2004010 + 10 * a + 2));
        }
    }

    // Sorting by activity keeps the comparison free of insertion order. A row reads as activity,
    // class, sequence and carater, so "3A1:3" is activity 3, class A, sequence 1, carater 3.
    QStringList tabela()
    {
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                                          "CodCarater FROM ATIVIDADEALTERNATIVAS "
                                          "ORDER BY CodAtividadeEnsino"));
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << QStringLiteral("%1%2%3:%4")
                       .arg(rs.integer(r, QStringLiteral("CodAtividadeEnsino")))
                       .arg(rs.text(r, QStringLiteral("CodTurma")))
                       .arg(rs.integer(r, QStringLiteral("NrSeqTurma")))
                       .arg(rs.integer(r, QStringLiteral("CodCarater")));
        return out;
    }
};

TEST_F(AtividadesAlternativasTest, FillsTheSessionTableAgainFromEmpty)
{
    const QStringList esperado{QStringLiteral("1A1:1"), QStringLiteral("2A1:1"),
                               QStringLiteral("3A1:3"), QStringLiteral("4A1:3"),
                               QStringLiteral("9A1:1")};
    cursos::MontaAtividadesAlternativas(db, 100, 1);
    EXPECT_EQ(tabela(), esperado);
    // The second call must give the same five rows and not ten, so rows left by the first have to
    // go before the refill.
    cursos::MontaAtividadesAlternativas(db, 100, 1);
    EXPECT_EQ(tabela(), esperado);

    // Inside a caller's transaction the existing table is emptied without
    // breaking it, and the caller's own work commits.
    db::TransactionGuard tx(db);
    run(QStringLiteral("INSERT INTO PROGRAMAPG (CodPrograma, CodOrgao) VALUES (1, 10)"));
    // SetUp seeds only sequence 1, so sequence 2 has nothing to list and an empty table shows that
    // the five earlier rows were removed.
    cursos::MontaAtividadesAlternativas(db, 100, 2);
    EXPECT_TRUE(tabela().isEmpty());
    tx.commit();
    // The row inserted before the fill must survive the commit; a rollback inside the call would
    // have lost it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAPG")), 1);
}

TEST_F(AtividadesAlternativasTest, CreatedInsideACallersTransaction)
{
    db::TransactionGuard tx(db);
    // No earlier call in this test has made the table, so it has to be created while the caller's
    // transaction is open, and its five rows must outlast the commit.
    cursos::MontaAtividadesAlternativas(db, 100, 1);
    tx.commit();
    EXPECT_EQ(tabela().size(), 5);
}

} // namespace
