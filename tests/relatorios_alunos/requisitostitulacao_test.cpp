// The degree requirement check: how requirements are read for the period and
// how a student's achievements are counted, in both reports' variants.
#include "relatorios/alunos/requisitostitulacao.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/requisitosdados.h"
#include "tests/support/testdatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using relalunos::TRequisitoTitulacao;
using Tipo = TRequisitoTitulacao::Tipo;

// One row of the table test: monta adds its records to a database that already holds student 501,
// then both report variants judge that student. A null simples marks a row where CalculaRequisitos
// must find no requirement, so neither verdict nor lines are looked at. The default empty linhas
// is an expectation too: the complete report must then produce no line.
struct Caso
{
    const char* nome;
    std::function<void(requisitos::Dados&)> monta;
    const char* simples;
    const char* completo;
    // The complete report's lines: "requirement|required|met|achieved".
    QStringList linhas = {};
};

using alunosstricto::u8;

// Each test starts from the base records and student 501, with no requirement in force until the
// test adds one.
class RequisitosTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        requisitos::Dados d(db);
        d.base();
        d.aluno(501, "Ana Souza");
    }

    // CalculaRequisitos comes first because it is what receives the course and the period; Julga
    // gets just the student. A failed read is reported but does not stop the helper, since
    // EXPECT_TRUE carries on.
    QString julga(TRequisitoTitulacao& r)
    {
        EXPECT_TRUE(r.CalculaRequisitos(requisitos::kCurso, requisitos::kPeriodo));
        return r.Julga(501, 1);
    }
};

TEST_F(RequisitosTest, CountsWhatEachReportCountsForThePeriod)
{
    const Caso casos[] = {
        {"level credits are overall: obligatory ones do not reach them in the simple report",
         [](requisitos::Dados& d) {
             // The obligatory activity is worth the full 30 credits asked. The complete report
             // credits them, the simple one does not, so the two verdicts differ on the same data.
             d.requisitoNivel(1, 1, 30);
             d.atividade(1, "Mecânica", 30);
             d.curriculo("Grade 2023");
             d.naGrade(1, 1);
             d.segueCurriculo(501);
             d.cursa(501, 1, 1, 2);
         },
         "Não",
         "Sim",
         {u8("Créditos|30|Sim|30")}},
        {"credit transfer counts in both",
         [](requisitos::Dados& d) {
             d.requisitoNivel(1, 1, 30);
             d.aproveitamento(501, 30);
         },
         "Sim",
         "Sim",
         {u8("Créditos|30|Sim|30")}},
        {"a course row ended before the period is not counted, nor the level's then",
         [](requisitos::Dados& d) {
             // The course row's 40 ended before the period judged, so the level's 30 is what
             // applies: 30 transferred credits give 30 of 30 and "Sim". Were the ended row still
             // in force, the same student would fall 10 short.
             d.requisitoCurso(1, 1, 40, 0, 2023012, 2023022);
             d.requisitoNivel(1, 1, 30);
             d.aproveitamento(501, 30);
         },
         "Sim",
         "Sim",
         {u8("Créditos|30|Sim|30")}},
        {"a course row starting after the period is not counted",
         [](requisitos::Dados& d) { d.requisitoCurso(3, 1, 1, 0, 2024022); }, nullptr, nullptr},
        {"the course's own thesis row hides the level's two",
         [](requisitos::Dados& d) {
             // A requirement of the course replaces the level's rows of the same type instead of
             // adding to them. One thesis is asked, not 1 + 1 + 1, and the single project meets
             // it.
             d.requisitoCurso(3, 1, 1);
             d.requisitoNivel(3, 1, 1);
             d.requisitoNivel(3, 2, 1);
             d.projeto(501, 1, 7);
         },
         "Sim",
         "Sim",
         {u8("Tese|1|Sim|1")}},
        {"a dissertation is no thesis",
         [](requisitos::Dados& d) {
             d.requisitoNivel(3, 1, 1);
             d.projeto(501, 1, 6);
         },
         "Não",
         "Não",
         {u8("Tese|1|Não|0")}},
        {"individual work graded D earns nothing",
         [](requisitos::Dados& d) {
             d.requisitoNivel(1, 1, 4);
             d.trabalho(501, 1, "D", 4);
         },
         "Não",
         "Não",
         {u8("Créditos|4|Não|0")}},
        {"individual work graded B earns its credits",
         [](requisitos::Dados& d) {
             d.requisitoNivel(1, 1, 4);
             d.trabalho(501, 1, "B", 4);
         },
         "Sim",
         "Sim",
         {u8("Créditos|4|Sim|4")}},
        {"relation 6 earns nothing, 10 does",
         [](requisitos::Dados& d) {
             // Both activities carry 4 credits. The one under relation 10 is credited and the one
             // under relation 6 is not, which leaves 4 of the 8 asked.
             d.requisitoNivel(1, 1, 8);
             d.atividade(1, "Mecânica", 4);
             d.atividade(2, "Óptica", 4);
             d.cursa(501, 1, 1, 6);
             d.cursa(501, 2, 2, 10);
         },
         "Não",
         "Não",
         {u8("Créditos|8|Não|4")}},
        {"two identical union rows count once",
         [](requisitos::Dados& d) {
             // The same activity is taken in two periods with the same relation. Adding both rows
             // would give 8 credits and turn the verdict to "Sim".
             d.requisitoNivel(1, 1, 8);
             d.atividade(1, "Mecânica", 4);
             d.cursa(501, 1, 1, 2, 2023022);
             d.cursa(501, 2, 1, 2, 2024012);
         },
         "Não",
         "Não",
         {u8("Créditos|8|Não|4")}},
        {"character 4 counts as additional and elective credits",
         [](requisitos::Dados& d) {
             // One activity of 4 credits satisfies two requirements of 4 at once. The electives
             // come first in the expected lines although the additional credits are inserted
             // first, so the order is not that of insertion.
             d.requisitoCurso(1, 1, 4, 4);
             d.requisitoCurso(1, 2, 4, 3);
             d.atividade(1, "Mecânica", 4);
             d.curriculo("Grade 2023");
             d.naGrade(1, 4);
             d.segueCurriculo(501);
             d.cursa(501, 1, 1, 2);
         },
         "Sim",
         "Sim",
         {u8("Créditos Eletivos|4|Sim|4"), u8("Créditos Adicionais|4|Sim|4")}},
        {"of an alternative group the first class is obligatory, the next elective",
         [](requisitos::Dados& d) {
             d.requisitoCurso(1, 1, 4, 1);
             d.requisitoCurso(1, 2, 4, 3);
             d.atividade(1, "Mecânica", 4);
             d.atividade(2, "Óptica", 4);
             d.curriculo("Grade 2023");
             d.grupo(1, 1, 2);
             // Both activities sit in group 1 with character 2, so the curriculum alone does not
             // tell them apart. The first fills the obligatory 4 credits and the second the
             // elective 4, and neither is counted in both.
             d.naGrade(1, 2, 1);
             d.naGrade(2, 2, 1);
             d.segueCurriculo(501);
             d.cursa(501, 1, 1, 2, 2023022);
             d.cursa(501, 2, 2, 2, 2024012);
         },
         "Sim",
         "Sim",
         {u8("Créditos Obrigatórios|4|Sim|4"), u8("Créditos Eletivos|4|Sim|4")}},
        {"English and French asked, English alone",
         [](requisitos::Dados& d) {
             // The number required is the count of languages attached to the requirement, not the
             // quantity 1 of its row: two languages make it 2, and one proved gives 1 of 2.
             d.requisitoCurso(2, 1, 1);
             d.idiomaRequisito(1, 1);
             d.idiomaRequisito(1, 2);
             d.proficiencia(501, 1, 1);
         },
         "Não",
         "Não",
         {u8("Proficiência em língua estrangeira|2|Não|1")}},
        {"English and French asked, both proved",
         [](requisitos::Dados& d) {
             d.requisitoCurso(2, 1, 1);
             d.idiomaRequisito(1, 1);
             d.idiomaRequisito(1, 2);
             d.proficiencia(501, 2, 1);
             d.proficiencia(501, 1, 2);
         },
         "Sim",
         "Sim",
         {u8("Proficiência em língua estrangeira|2|Sim|2")}},
        {"a language requirement and no proficiency",
         [](requisitos::Dados& d) {
             d.requisitoCurso(2, 1, 1);
             d.idiomaRequisito(1, 2);
         },
         "Não",
         "Não",
         {u8("Proficiência em língua estrangeira|1|Não|0")}},
        {"a required 0 is always met", [](requisitos::Dados& d) { d.requisitoNivel(1, 1, 0); },
         "Sim", "Sim"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework already ran SetUp before the body, so each pass tears that database down
        // and builds a new one; otherwise the requirements of earlier rows would still count. The
        // Dados object is made after SetUp so that it works on the new database.
        TearDown();
        SetUp();
        requisitos::Dados d(db);
        c.monta(d);
        TRequisitoTitulacao simples(db, Tipo::Simplificado);
        TRequisitoTitulacao completo(db, Tipo::Completo);
        if (!c.simples) {
            EXPECT_FALSE(simples.CalculaRequisitos(requisitos::kCurso, requisitos::kPeriodo));
            continue;
        }
        EXPECT_EQ(julga(simples), u8(c.simples));
        EXPECT_EQ(julga(completo), u8(c.completo));
        QStringList linhas;
        for (const relalunos::LinhaRequisito& l : completo.Linhas())
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(l.Requisito)
                          .arg(l.Exigido)
                          .arg(l.Cumprido ? u8("Sim") : u8("Não"))
                          .arg(l.Realizado);
        // Comparing whole lists also catches a line too many and a wrong order.
        EXPECT_EQ(linhas, c.linhas);
    }
}

// The simple report stops at the first failure but still counts the
// proficiencies; the complete one counts everything.
TEST_F(RequisitosTest, SimpleReportStopsAtTheFirstFailureButCountsProficiencies)
{
    requisitos::Dados d(db);
    d.requisitoNivel(1, 1, 10);
    d.requisitoNivel(2, 1, 1);
    d.requisitoNivel(3, 1, 1);
    d.proficiencia(501, 1, 1);
    d.projeto(501, 1, 7);
    TRequisitoTitulacao simples(db, Tipo::Simplificado);
    // Credits fail first, with 0 of 10, so the thesis is not reached: Teses stays 0 although the
    // project is there.
    EXPECT_EQ(julga(simples), u8("Não"));
    EXPECT_EQ(simples.Realizado().Proficiencias, 1);
    EXPECT_EQ(simples.Realizado().Teses, 0);
    TRequisitoTitulacao completo(db, Tipo::Completo);
    EXPECT_EQ(julga(completo), u8("Não"));
    EXPECT_EQ(completo.Realizado().Teses, 1);
}

} // namespace
