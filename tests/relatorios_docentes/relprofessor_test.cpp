// The professors window driven through its widgets, on the credentialings
// of professores.h; today is 05/03/2024.
#include "relatorios/docentes/formrelprofessor.h"
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/professores.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/janelarelatorio.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

// The helpers wrap the choices that the tests repeat. Check boxes keep their state between reports
// in one test, so a later step has to be read together with the clicks before it.
class RelProfessorTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // Must run before the two lines below, which use the db and principal members of the base
        // fixture.
        JanelaRelatorioTest::SetUp();
        professorestest::insereDados(db);
        reldocentes::RegistraJanelas(*principal);
    }

    // A mismatch of type is recorded and the pointer returned all the same, since ASSERT macros
    // need a function without a return value.
    QWidget* abreJanela()
    {
        QWidget* j = abre("ActionRelProfessores");
        EXPECT_NE(qobject_cast<reldocentes::TFormRelProfessor*>(j), nullptr);
        return j;
    }
    // A click toggles a check box, so clicking the same name twice restores its state; on a radio
    // button it selects.
    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }
    void programa(QWidget* j, int orgao) { escolhe(j, "ComboProgramaABotao", "CodOrgao", orgao); }
    // The result is empty when the window refuses or finds nothing, and the tests then compare the
    // messages it gave.
    std::optional<report::Document> mostra(QWidget* j) { return visualiza(j, "BVisualizar"); }
};

TEST_F(RelProfessorTest, TotaisContamCadaPessoaUmaVezPorVinculo)
{
    QWidget* j = abreJanela();
    EXPECT_EQ(j->windowTitle(), u8("Relatório de Professores"));
    // The open window is brought forward.
    EXPECT_EQ(abreJanela(), j);
    programa(j, 200);
    clica(j, "RadioGroup2Totais");
    clica(j, "CheckBox1");
    auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("LTitulo")).value(0), "Docentes Ativos");
    // The unit is stored as "Programa de Pós-Graduação em Física"; the report prints the name
    // without that prefix.
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeOrgao")), QStringList{u8("Física")});
    // Alves twice permanent, the external collaborator, Brito visiting; Costa
    // has left.
    for (const char* coluna : {"Permanente", "Colaborador", "Visitante"})
        EXPECT_EQ(textos(*doc, QLatin1String(coluna)), QStringList{"1"}) << coluna;
    // Three people from four active credentialings, since Alves has two of the same link type.
    // Counting rows would give 4.
    EXPECT_EQ(textos(*doc, QStringLiteral("Total")), QStringList{"3"});
    testsupport::ExpectGolden(*doc, QStringLiteral("professortotais"));
    fechaPreviews();

    // A line per program and scope.
    clica(j, "CheckBox2");
    // CheckBox1 is still ticked, so the link type columns remain beside the split by scope.
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeOrgao")),
              (QStringList{u8("Física - Disciplinas"), u8("Física - Orientação Plena")}));
    EXPECT_EQ(textos(*doc, QStringLiteral("Permanente")), (QStringList{"1", "1"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("Visitante")), (QStringList{"1", "0"}));
    // Alves holds both scopes and counts in each line, so the lines add up to 4 for three people.
    // A column without people prints "0", as Visitante does in the second line.
    EXPECT_EQ(textos(*doc, QStringLiteral("Total")), (QStringList{"3", "1"}));
    fechaPreviews();

    // Neither option: the total alone.
    clica(j, "CheckBox1");
    clica(j, "CheckBox2");
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(textos(*doc, QStringLiteral("Permanente")).isEmpty());
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRLabelPermanente")).isEmpty());
    EXPECT_EQ(textos(*doc, QStringLiteral("Total")), QStringList{"3"});
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelTotal")), QStringList{"Total"});
}

TEST_F(RelProfessorTest, MensagensDaJanela)
{
    QWidget* j = abreJanela();
    // Ticking the box fills in the dates, the first with the clock's today. Left as they are, they
    // make the next attempt fail for active professors.
    clica(j, "CBAfastamentoA");
    EXPECT_EQ(filho<QLineEdit>(j, "DateEdit9")->text(), "05/03/2024");
    programa(j, 200);
    EXPECT_FALSE(mostra(j));
    clica(j, "CBAfastamentoA");
    // The separators are removed before the comparison because an empty date field may still hold
    // its slashes.
    EXPECT_TRUE(filho<QLineEdit>(j, "DateEdit10")->text().remove(u'/').isEmpty());
    filho<QLineEdit>(j, "ComboProgramaA")->clear();
    EXPECT_FALSE(mostra(j));
    programa(j, 300);
    // Química has one credentialing, open until 2030, so a search for ended ones finds nothing.
    clica(j, "RadioGroup1NaoAtivos");
    EXPECT_FALSE(mostra(j));
    // The messages match the three refused attempts in order: the end date, the missing program,
    // the empty result.
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Data de Fim deve ser maior que hoje para professores ativos!"),
                           u8("Escolha um programa!"), u8("Pesquisa não retornou resultado!")}));
}

TEST_F(RelProfessorTest, CompletoComPeriodoEEscopo)
{
    QWidget* j = abreJanela();
    clica(j, "RadioGroup1Todos");
    clica(j, "CBProgramaA");
    // With all programs chosen, the program field is locked.
    EXPECT_FALSE(filho<QLineEdit>(j, "ComboProgramaA")->isEnabled());
    clica(j, "CBIngressoA");
    // The range is typed after its box is ticked, because ticking can write dates into the fields,
    // as the CBAfastamentoA box does in the test above.
    filho<QLineEdit>(j, "DateEdit1")->setText(QStringLiteral("01/02/2006"));
    filho<QLineEdit>(j, "DateEdit2")->setText(QStringLiteral("31/07/2006"));
    auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("LTitulo")).value(0), "Docentes");
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabel4")).value(0),
              u8("Data de Início entre 01/02/2006 e 31/07/2006"));
    // A page per program.
    ASSERT_EQ(doc->pages.size(), 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              (QStringList{u8("Física"), u8("Química")}));
    // The same person twice, once per program: his starts on 10/02/2006 and 31/07/2006 both fall
    // in the range, the second on its last day. Dias began on 01/08/2006 and is left out.
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")),
              (QStringList{"Prof. Brito", "Prof. Brito"}));
    fechaPreviews();

    // Two scopes list Alves twice only with "Escopo".
    clica(j, "RadioGroup1Ativos");
    // Second clicks on these two boxes drop the start range and the choice of all programs, so
    // that a single program can be picked again.
    clica(j, "CBIngressoA");
    clica(j, "CBProgramaA");
    programa(j, 200);
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")),
              (QStringList{"Dra. Externa", "Prof. Alves", "Prof. Brito"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelTotalPessoas")), QStringList{"3"});
    fechaPreviews();
    clica(j, "CheckBox1");
    clica(j, "CheckBox2");
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")),
              (QStringList{"Dra. Externa", "Prof. Alves", "Prof. Alves", "Prof. Brito"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("DenominacaEscopoCredenc")),
              (QStringList{"Disciplinas", "Disciplinas", u8("Orientação Plena"), "Disciplinas"}));
    // The total follows the lines listed, so Alves counts twice here and the figure grows from 3
    // to 4.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelTotalPessoas")), QStringList{"4"});
    testsupport::ExpectGolden(*doc, QStringLiteral("professorcompleto"));
}

TEST_F(RelProfessorTest, GrandeAreaAgrupaOsProgramas)
{
    QWidget* j = abreJanela();
    clica(j, "CBProgramaA");
    clica(j, "RadioGroup2Totais");
    clica(j, "CheckBox3");
    const auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeArea")),
              (QStringList{u8("Ciências Biológicas"), u8("Ciências Exatas e da Terra")}));
    // The order is by major area first and by program within it; both lists are alphabetical.
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeOrgao")),
              (QStringList{u8("Biologia"), u8("Física"), u8("Química")}));
    fechaPreviews();

    // In full, a page per program under its area's name.
    clica(j, "RadioGroup2Completo");
    const auto completo = mostra(j);
    ASSERT_TRUE(completo);
    ASSERT_EQ(completo->pages.size(), 3);
    // The area name is printed on each page, so it repeats for the two programs it groups, whereas
    // the totals above print it once as a heading.
    EXPECT_EQ(textos(*completo, QStringLiteral("QRExprGrandeArea")),
              (QStringList{u8("Ciências Biológicas"), u8("Ciências Exatas e da Terra"),
                           u8("Ciências Exatas e da Terra")}));
}

TEST_F(RelProfessorTest, UsuarioRestritoSemProgramaSoVeOsSeus)
{
    // Both units are granted, but under different application codes, and the window takes just the
    // one granted for pg0094.
    direitos({{600, "pg0094"}, {300, "pg0244"}});
    QWidget* j = abreJanela();
    QStringList lista;
    escolhe(j, "ComboProgramaABotao", "CodOrgao", 600, nullptr, &lista);
    EXPECT_EQ(lista, QStringList{"600"});
    // Asking for all programs must not widen a restricted user's view. It is checked in the totals
    // and again in the full report below.
    clica(j, "CBProgramaA");
    clica(j, "RadioGroup2Totais");
    auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeOrgao")), QStringList{u8("Biologia")});
    fechaPreviews();
    clica(j, "RadioGroup2Completo");
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomePessoa")), QStringList{"Prof. Dias"});
}

TEST_F(RelProfessorTest, PreviewSobreviveAJanelaFechada)
{
    QWidget* j = abreJanela();
    programa(j, 200);
    ASSERT_TRUE(mostra(j));
    // Closes the window while its preview is open; settle then lets the pending deletion take
    // place before the search below expects no such window.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(principal->findChild<reldocentes::TFormRelProfessor*>(), nullptr);
    ASSERT_EQ(previews().size(), 1);
    // Laid out again, in landscape, from the report's own copy of the choices.
    frame::TFormPreview* p = previews().first();
    p->findChild<QAbstractButton*>(QStringLiteral("SBLandscape"))->click();
    // The new layout has to be awaited, or the checks below could read the earlier portrait
    // document.
    p->aguardaRelatorio();
    EXPECT_GT(p->documento().pages.at(0).size.width(), p->documento().pages.at(0).size.height());
    EXPECT_EQ(textos(p->documento(), QStringLiteral("NomePessoa")),
              (QStringList{"Dra. Externa", "Prof. Alves", "Prof. Brito"}));
}

} // namespace
