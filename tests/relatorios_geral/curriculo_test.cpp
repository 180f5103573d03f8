// The curricular structure report, made through its window.
#include "frame/formpreview.h"
#include "relatorios/geral/janelas.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/relatorios_geral/titulos.h"
#include "tests/support/construtores.h"
#include "tests/support/golden.h"
#include "tests/support/janelarelatorio.h"

#include <QLineEdit>
#include <QTest>

namespace {

using relgeraltest::u8;

// Program 10 (first period 2006/1, semesters) with the doctorate course 1
// and its structure 1 "Currículo 2006": Mecânica Quântica (stage 1, a
// version of its own in 2007, prerequisites Eletromagnetismo alone in group
// 1 and Termodinâmica or Óptica in group 2, a research line), Tópicos
// Avançados (stage 3, only a 2008 version, a prerequisite row naming no
// activity) and Seminários (no stage, ending 2007/2). Program 20 has no
// first period.
class CurriculoTest : public janelatest::JanelaRelatorioTest
{
protected:
    // The rows are chosen so that name, credits, stage, end period, research line and
    // prerequisites each have a filled and an empty or fallback case among three activities.
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        // Unit and program share one code, so 10 and 20 serve for both in the rows and pickers
        // below.
        for (const auto& [codigo, nome] :
             {std::pair{10, "Programa de Física"}, std::pair{20, "Programa de Química"}}) {
            insere(db, testsupport::Unidade{.codigo = codigo, .nome = u8(nome), .tipo = 8});
            insere(db, testsupport::Programa{codigo, codigo});
        }
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, "
                "AmbitoNivelCursoPG) VALUES (1, 'Doutorado', 'S')"));
        insere(db, testsupport::Curso{.codigo = 1,
                                      .nome = u8("Doutorado em Física"),
                                      .programa = 10,
                                      .nivel = 1,
                                      .orgao = 10});
        exec(QStringLiteral("INSERT INTO TIPOPERIODO (CodTipoPeriodo, SiglaPeriodo, "
                            "OrdemPeriodo, DenominacaoTipoPeriodo) VALUES (1, 'S', 1, "
                            "'Semestral'), (2, 'T', 1, 'Trimestral')"));
        // Three semesters of type 1 and one trimester of type 2. The trimester is there to be left
        // out of the period picker of program 10 and to appear in that of program 20.
        exec(QStringLiteral("INSERT INTO PERIODOLETIVO (CodPeriodoLetivo, AnoPeriodo, "
                            "SiglaPeriodo, OrdemPeriodo, CodTipoPeriodo) VALUES (2006101, 2006, "
                            "'S', 1, 1), (2007101, 2007, 'S', 1, 1), (2007102, 2007, 'S', 2, 1), "
                            "(2007501, 2007, 'T', 1, 2)"));
        // This gives program 10 its type of period, through 2006101. Program 20 is left without
        // one on purpose, for the second test.
        exec(QStringLiteral("UPDATE PROGRAMAPG SET PeriodoLetivoPrograma = 2006101 WHERE "
                            "CodPrograma = 10"));
        exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, CodPrograma, "
                "PeriodoLetivoInicio) VALUES (1, 1, 'Currículo 2006', 10, 2006101)"));
        exec(u8("INSERT INTO CARATER (CodCarater, DenominacaoCarater, SiglaCarater) VALUES (1, "
                "'Obrigatória', 'OB'), (2, 'Eletiva', 'EL')"));
        // Activity 0 is a real row used as a filler: a prerequisite can point to it and still name
        // nothing.
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino, "
                "SiglaAtividadeEnsino, NrCreditosVigente) VALUES (0, 'Nenhuma', NULL, NULL), "
                "(100, 'Mecânica Quântica', 'FIS100', 4), (101, 'Eletromagnetismo', 'FIS101', "
                "4), (102, 'Termodinâmica', 'FIS102', 4), (103, 'Óptica', 'FIS103', 4), (104, "
                "'Seminários', 'FIS104', 1), (105, 'Tópicos Avançados', 'FIS105', 3)"));
        // For 2007/1, activity 100 takes its version, begun in 2006101 and still open, with 6
        // credits in place of 4. The version of 105 begins in 2008101, after the period asked for,
        // so that activity keeps its own name and 3 credits.
        exec(u8("INSERT INTO DISCIPLINATEMPORAL (CodAtividadeEnsino, PeriodoLetivoInicio, "
                "PeriodoLetivoFim, NomeDisciplina, NrCreditos) VALUES (100, 2006101, NULL, "
                "'Mecânica Quântica I', 6), (105, 2008101, NULL, 'Tópicos Novos', 2)"));
        exec(u8("INSERT INTO LINHAPESQUISA (CodLinha, NomeLinhaPesquisa, SitLinhaPesquisa, "
                "IndicadorVinculoLinha, CodPrograma) VALUES (1, 'Física de Partículas', 1, 'S', "
                "10)"));
        // The activities go in as 100, 104 and 105, while the stages are 1, none and 3. A report
        // that kept the order of insertion would put Seminários second, not last.
        exec(QStringLiteral("INSERT INTO ATIVIDADECURRICULARPG (CodCurso, CodCurriculoPG, "
                            "CodAtividadeEnsino, PeriodoLetivoInicio, PeriodoLetivoFim, "
                            "CodCarater, EtapaAconselhada, CodLinha) VALUES (1, 1, 100, 2006101, "
                            "NULL, 1, 1, 1), (1, 1, 104, 2006101, 2007102, 2, NULL, NULL), (1, "
                            "1, 105, 2006101, NULL, 2, 3, NULL)"));
        exec(QStringLiteral("INSERT INTO PREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio) "
                            "VALUES (100, 2006101), (105, 2006101)"));
        exec(QStringLiteral("INSERT INTO GRUPOPREREQPG (CodAtividadeEnsino, PeriodoLetivoInicio, "
                            "CodGrupoPreRequisitoPG) VALUES (100, 2006101, 1), (100, 2006101, "
                            "2), (105, 2006101, 1)"));
        // The third level under PREREQPG and GRUPOPREREQPG, tied to them by activity, start period
        // and group. Group 2 of activity 100 has two components, which are alternatives; the
        // single component of 105 points to activity 0.
        exec(QStringLiteral("INSERT INTO COMPONENTEGRUPOPREREQPG (CodAtividadeEnsino, "
                            "PeriodoLetivoInicio, CodGrupoPreRequisitoPG, CodComponentePreReqPG, "
                            "CodAtivPreReq) VALUES (100, 2006101, 1, 1, 101), (100, 2006101, 2, "
                            "1, 102), (100, 2006101, 2, 2, 103), (105, 2006101, 1, 1, 0)"));
        relgeral::RegistraJanelas(*principal);
    }

    QLineEdit* caixa(QWidget* j, const char* nome) { return filho<QLineEdit>(j, nome); }

    // Program 10, course 1, structure 1 and 2007/1 picked.
    void escolheTudo(QWidget* j)
    {
        // The order is that of the window: the course picker refuses to open without a program,
        // and the later choices depend on the earlier ones.
        escolheBuscando(j, "ComboEdit1Botao", u8("Programa"), "CodPrograma", 10);
        escolhe(j, "ComboEdit2Botao", "CodCurso", 1);
        escolhe(j, "ComboEdit3Botao", "CodCurriculoPG", 1);
        escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2007101);
    }
};

// Follows the report from the choices to the printed page: first the texts the boxes show, then
// the values column by column, the headings, and the whole document against its stored copy.
TEST_F(CurriculoTest, ActivitiesByStageWithGroupedPrerequisites)
{
    QWidget* j = abre("ActionOrientacaoCurricular");
    escolheTudo(j);
    // The box joins the course's name and its level in capitals; the next one joins the
    // structure's code and name.
    EXPECT_EQ(caixa(j, "ComboEdit2")->text(), u8("Doutorado em Física  -  DOUTORADO"));
    EXPECT_EQ(caixa(j, "ComboEdit3")->text(), u8("1  -  Currículo 2006"));
    EXPECT_EQ(caixa(j, "cePeriodoLetivo")->text(), QStringLiteral("2007/1"));
    const auto doc = visualiza(j);
    // Stops here if no document came, since the lines below dereference it, and shows the messages
    // the window gave instead.
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // The version of 2007 or the activity's own name and credits; the empty
    // stage last.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprAtividade")),
              QStringList({u8("Mecânica Quântica I"), u8("Tópicos Avançados"), u8("Seminários")}));
    // 6 comes from the version of activity 100, while 3 and 1 are the activities' own credits.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprCreditos")), QStringList({"6", "3", "1"}));
    // Only Seminários has an end period.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprFim")), QStringList({"2007/2"}));
    // Only the first activity's prerequisites print: the other's last row
    // names no activity.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRMemoPreReq")),
              QStringList(
                  {u8("      (Eletromagnetismo)"), u8("e    (Termodinâmica"), u8("ou   Óptica)")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRExprLinha")),
              QStringList({u8("Física de Partículas")}));
    // The four short headings on two lines as written; every heading inside
    // its column.
    const report::Page& pagina = doc->pages.front();
    // Titulo gives the lines of a heading joined by a bar, so "Cará|ter" also checks where the
    // word is broken. Just the first page is looked at.
    QStringList titulos;
    for (const char* coluna : {"Carater", "Creditos", "Grupo", "Etapa"})
        titulos << relgeraltest::Titulo(pagina, QStringLiteral("QRLabelTit"), coluna);
    EXPECT_EQ(titulos, QStringList({u8("Cará|ter"), u8("Cré|ditos"), u8("Gru|po"), u8("Eta|pa")}));
    // The list names the headings that leave their column, so an empty one is the good result.
    EXPECT_EQ(relgeraltest::TitulosForaDaColuna(pagina, QStringLiteral("QRLabelTit"), 10),
              QStringList());
    // Comes last, so that a change in one column is first reported by the narrower checks above.
    testsupport::ExpectGolden(*doc, QStringLiteral("estrutura_curricular"));
}

TEST_F(CurriculoTest, PickersKeepTheirOrderAndTheCheckRefusesTypedNames)
{
    QWidget* j = abre("ActionOrientacaoCurricular");
    // Clicked directly, because the picker is expected to answer with a message and offer no list
    // to choose from.
    filho<QAbstractButton>(j, "ComboEdit2Botao")->click();
    settle();
    EXPECT_EQ(novasMensagens(), QStringList({u8("Precisa selecionar um programa primeiro!")}));
    // A typed name never picked is refused with the program's message.
    QTest::keyClicks(caixa(j, "ComboEdit1"), QStringLiteral("Programa de Fisica"));
    filho<QAbstractButton>(j, "Visualiza")->click();
    settle();
    // The click on the course button left its own message, already taken by the check above, so
    // the first one here comes from the report button. With value(0) an empty list gives an empty
    // text and a plain failure, not a crash.
    EXPECT_EQ(novasMensagens().value(0), u8("Deve Selecionar um Programa!"));
    EXPECT_TRUE(previews().isEmpty());
    // Takes the refused name out before the program is properly picked.
    caixa(j, "ComboEdit1")->clear();

    // Periods of the program's first period's type, newest first; a program
    // without one offers every period.
    escolheTudo(j);
    QStringList periodos;
    // Picks the period a second time just to collect what the picker offers. The trimester 2007501
    // must be missing, since program 10 starts in a semester.
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2007101, nullptr, &periodos);
    EXPECT_EQ(periodos, QStringList({"2007102", "2007101", "2006101"}));
    // Emptying the course by typing clears the structure and the period.
    caixa(j, "ComboEdit2")->selectAll();
    // A real key press makes the line edit report an edit by the user, which setText and clear do
    // not, so this goes through the same path as a person typing.
    QTest::keyClick(caixa(j, "ComboEdit2"), Qt::Key_Delete);
    EXPECT_TRUE(caixa(j, "ComboEdit3")->text().isEmpty());
    EXPECT_TRUE(caixa(j, "cePeriodoLetivo")->text().isEmpty());

    // A course of program 20 and a structure for it, added late so that the first part of the test
    // runs on the fixture's rows alone.
    testsupport::insere(db, testsupport::Curso{.codigo = 2,
                                               .nome = u8("Doutorado em Química"),
                                               .programa = 20,
                                               .nivel = 1,
                                               .orgao = 20});
    exec(u8("INSERT INTO CURRICULOPG (CodCurso, CodCurriculoPG, NomeCurriculo, CodPrograma) "
            "VALUES (2, 1, 'Currículo Único', 20)"));
    escolheBuscando(j, "ComboEdit1Botao", u8("Programa"), "CodPrograma", 20);
    escolhe(j, "ComboEdit2Botao", "CodCurso", 2);
    escolhe(j, "ComboEdit3Botao", "CodCurriculoPG", 1);
    // Emptied so that no period from the earlier picker can pass for one offered now.
    periodos.clear();
    escolhe(j, "cePeriodoLetivoBotao", "CodPeriodoLetivo", 2007501, nullptr, &periodos);
    // With no first period to give a type, the trimester joins the semesters. It comes first
    // because 2007501 is the highest code.
    EXPECT_EQ(periodos, QStringList({"2007501", "2007102", "2007101", "2006101"}));
}

} // namespace
