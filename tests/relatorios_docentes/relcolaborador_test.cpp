// The invited collaborators window driven through its widgets, on the
// collaborations of colaboradores.h; today is 05/03/2024.
#include "relatorios/docentes/formselrelcolaborador.h"
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/colaboradores.h"
#include "tests/relatorios_docentes/texto.h"
#include "tests/support/janelarelatorio.h"

#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Each test gets a new fixture with its own data. The helpers address widgets by object name, so
// renaming a widget in the form breaks the tests at run time and not at compile time.
class RelColaboradorTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the next two lines use the db and principal members
        // of the base fixture.
        JanelaRelatorioTest::SetUp();
        colaboradorestest::insereDados(db);
        reldocentes::RegistraJanelas(*principal);
    }

    // Opens the window through its menu action. The type is checked with EXPECT because ASSERT
    // macros can't be used in a function that returns a value.
    QWidget* abreJanela()
    {
        QWidget* j = abre("ActionRelColaborador");
        EXPECT_NE(qobject_cast<reldocentes::TFormSelRelColaboradorConvidado*>(j), nullptr);
        return j;
    }
    // Looks the widget up as QAbstractButton, so one helper serves radio buttons and push buttons
    // alike.
    void clica(QWidget* j, const char* nome) { filho<QAbstractButton>(j, nome)->click(); }
    std::optional<report::Document> mostra(QWidget* j) { return visualiza(j, "BBVisualiza"); }
    // Names in the order they are printed, with repeats kept: a person with two collaborations
    // appears twice.
    static QStringList nomes(const report::Document& doc)
    {
        return textos(doc, QStringLiteral("NomePessoa"));
    }
};

TEST_F(RelColaboradorTest, NaoAtivosSimplificadoSemLinhasDeDetalhe)
{
    QWidget* j = abreJanela();
    EXPECT_EQ(j->windowTitle(), "Colaborador Convidado");
    // Asking for the window again must give back the one already open, not a second instance.
    EXPECT_EQ(abreJanela(), j);
    // isVisibleTo tells whether the box would show if the window did, so the check does not need
    // the window on screen.
    EXPECT_FALSE(filho<QWidget>(j, "GroupBoxDataFim")->isVisibleTo(j));
    clica(j, "RadioGroup2Simplificado");
    EXPECT_TRUE(filho<QWidget>(j, "GroupBoxDataFim")->isVisibleTo(j));
    // Choosing all programs removes the need to pick one; without it the window answers with a
    // message, as the last test shows.
    clica(j, "RGTipoRelTodos");
    const auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomes(*doc), (QStringList{"Bruno Dias", "Davi Souza"}));
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRLabelProcesso")).isEmpty());
    EXPECT_TRUE(textos(*doc, QStringLiteral("QRLabelObservacao")).isEmpty());
    // value(0) yields an empty string when the note is absent, so a missing note fails the
    // comparison instead of indexing past the end.
    EXPECT_EQ(textos(*doc, QStringLiteral("MemoObs")).value(0), u8("- Somente Não Ativos"));
}

// Uses the window's initial choices, which give the active collaborations of one program in full.
TEST_F(RelColaboradorTest, CompletoMostraSoAsLinhasComValor)
{
    QWidget* j = abreJanela();
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 200);
    const auto doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomes(*doc), (QStringList{"Ana Costa", "Carla Reis"}));
    // Two people are listed but one opinion label is printed: a detail line without a value
    // disappears together with its label.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelParecer")), QStringList{"Parecer:"});
    EXPECT_EQ(textos(*doc, QStringLiteral("Parecer")), QStringList{u8("Favorável")});
    EXPECT_EQ(textos(*doc, QStringLiteral("NrProcesso")),
              (QStringList{"23078.000123/22", "23078.000789/21"}));
    EXPECT_EQ(textos(*doc, QStringLiteral("InstituicaoEmprego")),
              QStringList{"Universidade do Sul"});
    EXPECT_EQ(textos(*doc, QStringLiteral("MemoObs")).value(0), "- Somente Ativos");
    testsupport::ExpectGolden(*doc, QStringLiteral("colaboradoresconvidados"));
}

TEST_F(RelColaboradorTest, OrdemDaGradeDepoisDoPrograma)
{
    QWidget* j = abreJanela();
    clica(j, "RadioGroup3Completo");
    clica(j, "RGTipoRelTodos");
    auto* grade = filho<QTableWidget>(j, "GridClassificacao");
    // The window has to be exposed before the mouse click below, which needs real cell positions.
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j));
    // "Tipo Colaboração" to the top, then "Nome da Pessoa" descending.
    grade->setCurrentCell(2, 2);
    // Each click lifts the current row by one and the selection follows it, so two clicks take row
    // 2 to row 0.
    clica(j, "BTCima");
    clica(j, "BTCima");
    EXPECT_EQ(grade->item(0, 2)->text(), u8("Tipo Colaboração"));
    // After the move the name criterion sits in row 1, and clicking its column 1 reverses the
    // direction. The event goes to the viewport, which is where an item view receives mouse input.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                      grade->visualItemRect(grade->item(1, 1)).center());
    const auto doc = mostra(j);
    ASSERT_TRUE(doc);
    // Every type-11 program on its own page; the Núcleo is left out.
    ASSERT_EQ(doc->pages.size(), 2);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              (QStringList{u8("Programa de Física"), u8("Programa de Química")}));
    // The program stays ahead of the grid's criteria: Carla, Bruno and Ana belong to Física, Davi
    // and Ana to Química. A sort by the grid alone would mix the two pages.
    EXPECT_EQ(nomes(*doc),
              (QStringList{"Carla Reis", "Bruno Dias", "Ana Costa", "Davi Souza", "Ana Costa"}));
    // With active and ended collaborations both wanted there is no restriction to note.
    EXPECT_TRUE(textos(*doc, QStringLiteral("MemoObs")).isEmpty());
}

TEST_F(RelColaboradorTest, DatasFimSoForaDeAtivosETipoEmBranco)
{
    QWidget* j = abreJanela();
    clica(j, "RGTipoRelTodos");
    clica(j, "RadioGroup2Completo");
    filho<QLineEdit>(j, "DtA1")->setText(QStringLiteral("01/01/2023"));
    filho<QLineEdit>(j, "DtA2")->setText(QStringLiteral("31/12/2023"));
    auto doc = mostra(j);
    ASSERT_TRUE(doc);
    // Of the two ended collaborations, Bruno's and Davi's, the end date range keeps Bruno's.
    EXPECT_EQ(nomes(*doc), QStringList{"Bruno Dias"});
    fechaPreviews();

    // The dates typed above stay in their fields, yet the active collaborations come out
    // unfiltered: the range has no effect here.
    clica(j, "RadioGroup1Completo");
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomes(*doc), (QStringList{"Ana Costa", "Carla Reis", "Ana Costa"}));
    fechaPreviews();

    escolhe(j, "ComboEdit2Botao", "CodTipoColaborador", 1);
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomes(*doc), QStringList{"Ana Costa"});
    fechaPreviews();
    // An emptied type field must lift the restriction, so the list returns to the three names seen
    // before the type was picked.
    filho<QLineEdit>(j, "ComboEdit2")->clear();
    doc = mostra(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(nomes(*doc), (QStringList{"Ana Costa", "Carla Reis", "Ana Costa"}));
}

TEST_F(RelColaboradorTest, MensagensEUsuarioRestrito)
{
    // The rights are set before the window opens, so that it works as for a restricted user from
    // the start.
    direitos({{300, "pg0112"}});
    QWidget* j = abreJanela();
    // No program is picked yet, so no report comes out. The next attempt fails for want of a
    // collaborator, and the two messages are compared in that order.
    EXPECT_FALSE(mostra(j));
    clica(j, "RGTipoRelColaborador");
    EXPECT_FALSE(mostra(j));
    EXPECT_EQ(novasMensagens(),
              (QStringList{u8("Você deve selecionar um programa."),
                           u8("Você deve selecionar um colaborador específico.")}));

    // The lists keep to his programs.
    QStringList pessoas, tipos, programas;
    // The same button serves people or programs according to the chosen radio button, which is why
    // the program radio is clicked before the second use below. The last argument receives the
    // codes that the list offered.
    escolhe(j, "ComboEdit1Botao", "CodPessoa", 804, "%", &pessoas);
    EXPECT_EQ(pessoas, (QStringList{"801", "804"}));
    escolhe(j, "ComboEdit2Botao", "CodTipoColaborador", 2, nullptr, &tipos);
    EXPECT_EQ(tipos, QStringList{"2"});
    clica(j, "RGTipoRelPrograma");
    escolhe(j, "ComboEdit1Botao", "CodOrgao", 300, nullptr, &programas);
    EXPECT_EQ(programas, QStringList{"300"});

    clica(j, "RGTipoRelTodos");
    clica(j, "RadioGroup3Simplificado");
    const auto doc = mostra(j);
    ASSERT_TRUE(doc);
    // Even with all programs chosen, the report keeps to the one program the user has rights to.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomeOrgao")),
              QStringList{u8("Programa de Química")});
    EXPECT_EQ(nomes(*doc), (QStringList{"Ana Costa", "Davi Souza"}));
}

} // namespace
