/*
 * Tests the printed sheet of one class in the period 2006/1. The fixture stores an activity with
 * class A, its offering and four people, while the helpers add teachers and link them to slots.
 * The report is first told which offering to print and then opens its data; layout comes last. One
 * test searches the printed lines for the notices on a missing timetable or missing teachers, the
 * other compares a full sheet with a stored result.
 */
#include "ensino/relturma.h"
#include "platform/db/sql.h"
#include "tests/ensino/ensinofixture.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace {

using namespace ensinotest;

// Later than the class's start in 2005012, so slots opened before the period have to be carried
// into it.
constexpr int kPeriodoRelTurma = 2006012;

class RelTurmaTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        periodos(db, 'S', 2005, 2006);
        diasDaSemana(db);
        atividade(db, 10, 'D', {{2005012}});
        turma(db, 10, "A", 2005012);
        oferecimento(db, 10, kPeriodoRelTurma);
        for (const auto& [codigo, nome] :
             {std::pair{501, "Ana Prado"}, std::pair{502, "Bruno Reis"},
              std::pair{503, "Carla Dias"}, std::pair{504, "Davi Lima"}})
            testsupport::insere(db, testsupport::Pessoa{codigo, QString::fromLatin1(nome)});
    }

    // Class A, sequence 1 and the period are fixed, so callers vary the person, row number,
    // activity and hours. The weekly hours travel as text and are cast to NUMERIC(7,3), which
    // keeps values like 1.5 and 0.25 exact.
    void docente(qlonglong pessoa, int seq, qlonglong atividade, const char* teorica,
                 const char* pratica)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO DOCENTETURMA (CodPessoa, NrSeqDocente, "
                                "CodAtividadeEnsino, CodTurma, NrSeqTurma, PeriodoLetivoValidade, "
                                "DataInicio, CargaHorSemTeorica, CargaHorSemPratica) VALUES (:P, "
                                ":N, :A, 'A', 1, :L, '2006-03-06', "
                                "CAST(:T AS NUMERIC(7,3)), CAST(:R AS NUMERIC(7,3)))"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("N"), seq},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("L"), kPeriodoRelTurma},
                  {QStringLiteral("T"), QString::fromLatin1(teorica)},
                  {QStringLiteral("R"), QString::fromLatin1(pratica)}});
    }

    // The teacher row linked here is sequence 1 of the same person, so the tests call docente()
    // with 1 first.
    void docenteDoHorario(qlonglong pessoa, qlonglong atividade, int slot)
    {
        db::exec(db,
                 QStringLiteral("INSERT INTO DOCENTEHORARIOTURMA (CodPessoa, CodAtividadeEnsino, "
                                "CodTurma, NrSeqTurma, PeriodoLetivoValidade, NrSeqDocente, "
                                "NrSlotTurma) VALUES (:P, :A, 'A', 1, :L, 1, :S)"),
                 {{QStringLiteral("P"), pessoa},
                  {QStringLiteral("A"), atividade},
                  {QStringLiteral("L"), kPeriodoRelTurma},
                  {QStringLiteral("S"), slot}});
    }

    // Builds a new report each time, so a second call sees rows inserted since the first.
    QStringList linhas()
    {
        testsupport::GoldenClock relogio;
        ensino::TRelTurma rel(db);
        // The offering is defined before AbreDados, which opens the data for it.
        rel.DefineOferecimento(10, QStringLiteral("A"), 1, kPeriodoRelTurma);
        rel.AbreDados();
        const report::Document doc = report::layOut(rel);
        QStringList out;
        for (const report::Page& p : doc.pages)
            out << p.textLines();
        return out;
    }
};

TEST_F(RelTurmaTest, AClassWithoutSlotsOrTeachersSaysSo)
{
    // contains() on the list compares entire lines, so a notice must stand alone on its line.
    const QStringList texto = linhas();
    EXPECT_TRUE(texto.contains(QStringLiteral("Horário não definido")))
        << texto.join('|').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Docente(s) não definido(s)")));
    // A slot teacher alone is enough teachers.
    horario(db, {.atividade = 10, .slot = 1, .inicio = 2005012});
    docente(501, 1, 10, "2", "0");
    docenteDoHorario(501, 10, 1);
    const QStringList comDocente = linhas();
    EXPECT_FALSE(comDocente.contains(QStringLiteral("Horário não definido")));
    EXPECT_FALSE(comDocente.contains(QStringLiteral("Docente(s) não definido(s)")));
}

TEST_F(RelTurmaTest, SheetOfAnAggregatedClass)
{
    // Class 10-A practises within the aggregating class 20-A.
    agrega(db, 10, 20, 2005012);
    // 20-A is given its own offering in the period, beside the one SetUp stores for 10-A.
    oferecimento(db, 20, kPeriodoRelTurma);
    // Started in 2005012 with no end, so it is still in force in 2006012, unlike slot 2 below,
    // which ended in 2005022.
    horario(db, {.atividade = 10,
                 .slot = 1,
                 .inicio = 2005012,
                 .dia = "4",
                 .horaInicio = 730,
                 .horaFim = 930,
                 .periodos = 0});
    horario(db, {.atividade = 20,
                 .slot = 1,
                 .inicio = 2006012,
                 .dia = "2",
                 .horaInicio = 1330,
                 .horaFim = 1530});
    // An ended slot stays out.
    horario(db, {.atividade = 10, .slot = 2, .inicio = 2005012, .fim = 2005022, .dia = "6"});
    // 501 teaches the practical slot; 502 has two rows and no slot; 503 the
    // aggregating class's slot; 504 teaches the aggregating class unslotted.
    docente(501, 1, 10, "0", "2");
    docenteDoHorario(501, 10, 1);
    docente(502, 1, 10, "1.5", "0");
    // Sequences 1 and 2 keep two rows for one person, together 3.5 theoretical and 0.25 practical
    // hours.
    docente(502, 2, 10, "2", "0.25");
    docente(503, 1, 20, "3", "0");
    docenteDoHorario(503, 20, 1);
    docente(504, 1, 20, "0", "0");

    testsupport::GoldenClock relogio;
    // linhas() returns text alone and the comparison needs the report itself, so the steps are
    // repeated here.
    ensino::TRelTurma rel(db);
    rel.DefineOferecimento(10, QStringLiteral("A"), 1, kPeriodoRelTurma);
    rel.AbreDados();
    testsupport::ExpectGolden(rel, QStringLiteral("relturma"));
}

} // namespace
