/*
 * Checks the queries and key functions behind class registration against a database filled in
 * SetUp. The fixture lays down periods, relation types, weekdays and one activity, 10; a test adds
 * its classes, slots, enrolments or teachers and then compares what the ensino functions return.
 * Several tests ask the same question before and after an insert, so the order of statements
 * inside them carries the meaning. Rows that must be ignored, such as another code, period or
 * letter, sit beside those that count, so a missing condition changes the expected result.
 */
#include "ensino/registroturma.h"
#include "platform/db/querydataset.h"
#include "tests/ensino/ensinofixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ensinotest;
using ensino::ChaveOferecimento;
using ensino::ChaveTurma;

class RegistroTurmaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        periodos(db, 'S', 2004, 2007);
        // A second letter's periods overlap the first's, so a class can be stored under a letter
        // that its activity does not follow.
        periodos(db, 'T', 2004, 2005);
        tiposRelacao(db);
        diasDaSemana(db);
        atividade(db, 10, 'D', {{2004012}});
    }

    void exec(const QString& sql) { db::exec(db, sql); }

    // The class codes and sequences SqlTurma finds for a code.
    QStringList turmas(qlonglong atividade, const char* codigo)
    {
        db::QueryDataSet q(db, ensino::SqlTurma());
        q.setParam(QStringLiteral("CodAtividadeEnsino"), atividade);
        q.setParam(QStringLiteral("CodTurma"), QString::fromLatin1(codigo));
        q.open();
        QStringList out;
        // Rows keep the query's order, so comparing the list checks the sorting as well.
        for (q.first(); !q.eof(); q.next())
            out << q.field(QStringLiteral("CodTurma")).asString() +
                       q.field(QStringLiteral("NrSeqTurma")).asString();
        return out;
    }
};

TEST_F(RegistroTurmaTest, KeysArePerClassStartPeriodPersonAndOffering)
{
    const ChaveTurma a{10, QStringLiteral("A"), 1};
    EXPECT_EQ(ensino::ProximoNrSlotTurma(db, a, 2005012), 1);
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2005012});
    EXPECT_EQ(ensino::ProximoNrSlotTurma(db, a, 2005012), 2);
    // Another start period and another class count apart.
    EXPECT_EQ(ensino::ProximoNrSlotTurma(db, a, 2005022), 1);
    EXPECT_EQ(ensino::ProximoNrSlotTurma(db, {10, QStringLiteral("A"), 2}, 2005012), 1);

    EXPECT_EQ(ensino::ProximoNrSeqTurma(db, 10, QStringLiteral("A")), 1);
    turma(db, 10, "A", 2004012, 0, 1);
    turma(db, 10, "A", 2004022, 0, 2);
    // B's 7 must not count: A holds 1 and 2, so the next is 3, where a number taken over both
    // codes would be 8.
    turma(db, 10, "B", 2004022, 0, 7);
    EXPECT_EQ(ensino::ProximoNrSeqTurma(db, 10, QStringLiteral("A")), 3);

    const ChaveOferecimento o{a, 2005012};
    EXPECT_EQ(ensino::ProximoNrSeqPalestrante(db, o), 1);
    EXPECT_EQ(ensino::ProximoNrSeqDocente(db, o, 77), 1);
    exec(QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, CodAtividadeEnsino, "
                        "CodTurma, NrSeqTurma, PeriodoLetivoValidade, DataInicio) VALUES (77, 1, "
                        "10, 'A', 1, 2005012, '2005-03-01')"));
    EXPECT_EQ(ensino::ProximoNrSeqDocente(db, o, 77), 2);
    EXPECT_EQ(ensino::ProximoNrSeqDocente(db, o, 78), 1);
}

TEST_F(RegistroTurmaTest, OccupiedVacanciesCountEverySequenceOfTheCodeAndOnlyTypesThatTakeOne)
{
    turma(db, 10, "A", 2004012, 0, 1);
    turma(db, 10, "A", 2004022, 0, 2);
    oferecimento(db, 10, 2005012);
    matricula(db, {.pessoa = 1, .atividade = 10, .periodo = 2005012, .tipo = 6});
    matricula(db, {.pessoa = 2, .atividade = 10, .periodo = 2005012, .tipo = 2, .seq = 2});
    // Type 4 takes no vacancy, so of the three enrolments in A for 2005012 two count, the one of
    // sequence 2 among them, though the key names sequence 1.
    matricula(db, {.pessoa = 3, .atividade = 10, .periodo = 2005012, .tipo = 4});
    // Another period and another code do not count.
    matricula(db, {.pessoa = 4, .atividade = 10, .periodo = 2005022});
    matricula(db, {.pessoa = 5, .atividade = 10, .turma = "B", .periodo = 2005012});
    EXPECT_EQ(ensino::NrVagasOcupadas(db, {{10, QStringLiteral("A"), 1}, 2005012}), 2);

    db::QueryDataSet q(db, ensino::SqlOferecimentos());
    q.setParam(QStringLiteral("CodAtividadeEnsino"), 10);
    q.setParam(QStringLiteral("CodTurma"), QStringLiteral("A"));
    q.setParam(QStringLiteral("NrSeqTurma"), 1);
    q.open();
    // The fields below are read from the current row, so a missing row ends the test here.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("NrVagasOcupadas")).asInteger(), 2);
    EXPECT_EQ(q.field(QStringLiteral("PeriodoLetivoOferecimento")).asString(),
              QStringLiteral("2005/1"));
}

TEST_F(RegistroTurmaTest, AClassIsFoundOnlyInPeriodsOfItsActivitysLetter)
{
    turma(db, 10, "A", 2004012, 0, 1);
    turma(db, 10, "A", 2005024, 0, 2); // a period of another letter
    turma(db, 10, "A", 2005022, 0, 3);
    // A2 drops out for its period's letter, and the later of the two others comes first.
    EXPECT_EQ(turmas(10, "A"), (QStringList{QStringLiteral("A3"), QStringLiteral("A1")}));
}

TEST_F(RegistroTurmaTest, CreditsComeFromThePlanElseTheVersionOfThePeriod)
{
    const ChaveOferecimento o{{10, QStringLiteral("A"), 1}, 2005012};
    // The fixture's versions have 4 credits.
    EXPECT_EQ(ensino::CreditosDoOferecimento(db, o), 4);
    exec(QStringLiteral("INSERT INTO PLANOENSINOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                        "PeriodoLetivoValidade, NrCreditos) VALUES (10, 'A', 1, 2005012, 3)"));
    // The plan's 3 now wins over the version's 4.
    EXPECT_EQ(ensino::CreditosDoOferecimento(db, o), 3);

    EXPECT_EQ(ensino::CreditosDoHorario(db, o), 0.0);
    // Weeks 1 to 15 and 1 to 20 with 2 periods each: (15 * 2 + 15 * 2) / 15.
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2005012, .periodos = 2});
    // Weeks past 15 are not counted: with all 20 the sum would be (30 + 40) / 15, about 4.67 and
    // not 4.
    horario(db, {.atividade = 10, .slot = 2, .inicio = 2004012, .periodos = 2, .semanaFinal = 20});
    // Ended before the period: not part of its timetable.
    horario(db, {.atividade = 10, .slot = 3, .inicio = 2004012, .fim = 2004022});
    EXPECT_DOUBLE_EQ(ensino::CreditosDoHorario(db, o), 4.0);
}

} // namespace
