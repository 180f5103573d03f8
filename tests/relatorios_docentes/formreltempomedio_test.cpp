// The time-to-degree window driven through its widgets, on the students of
// tempomedio.h; today is 05/03/2024.
#include "relatorios/docentes/formreltempomedioorientador.h"
#include "relatorios/docentes/janelas.h"
#include "tests/relatorios_docentes/tempomedio.h"
#include "tests/support/janelarelatorio.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// The window keeps one choice field for both modes, program and advisor, and the tests check the
// report through the names of its printed fields.
class FormTempoMedioTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        tempomediotest::insereDados(db);
        reldocentes::RegistraJanelas(*principal);
    }

    QWidget* abreJanela()
    {
        QWidget* j = abre("ActionTempoMedioOrientador");
        EXPECT_NE(qobject_cast<reldocentes::TFormRelTempoMedioOrientador*>(j), nullptr);
        return j;
    }
};

TEST_F(FormTempoMedioTest, ProgramaEscolhidoEFiltroDeTempo)
{
    QWidget* j = abreJanela();
    // The field starts empty for a user with more than one program, and the report is refused
    // until one is picked.
    EXPECT_FALSE(visualiza(j));
    EXPECT_EQ(novasMensagens(), QStringList{"Deve Selecionar um Programa!"});
    escolheBuscando(j, "ComboEdit2Botao", QStringLiteral("Biologia"), "CodOrgao", 500);
    // The filter leaves only Bia of the students of Biologia.
    filho<QRadioButton>(j, "RbRestante")->click();
    const auto doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeAluno")), QStringList{"Bia"});
    EXPECT_EQ(textos(*doc, QStringLiteral("LabelPrograma")), QStringList{"Programa de Biologia"});
    fechaPreviews();

    // A new window each time; the mode empties the field.
    QWidget* outra = abreJanela();
    // The first window is still open, so a different pointer proves that the action made a second
    // one instead of bringing the first forward.
    EXPECT_NE(outra, j);
    filho<QRadioButton>(outra, "RadioButton3")->click();
    EXPECT_EQ(filho<QLabel>(outra, "Label9")->text(), "Orientador:");
    // Unit code 600 chooses Bruno's row in Geologia; under the same filter he has no student left,
    // which ends in a message.
    escolheBuscando(outra, "ComboEdit2Botao", QStringLiteral("Bruno"), "CodOrgao", 600);
    filho<QRadioButton>(outra, "RbRestante")->click();
    EXPECT_FALSE(visualiza(outra));
    EXPECT_EQ(novasMensagens(), QStringList{QString::fromUtf8("Não há dados para esta consulta!")});
}

TEST_F(FormTempoMedioTest, UsuarioDeUmSoProgramaSoVeOsSeus)
{
    direitos({{600, "pg0183"}});
    QWidget* j = abreJanela();
    EXPECT_EQ(filho<QLineEdit>(j, "ComboEdit2")->text(), "PROGRAMA DE GEOLOGIA");
    // Changing to the advisor mode empties even a field that was filled in by the user's rights,
    // so an advisor has to be picked.
    filho<QRadioButton>(j, "RadioButton3")->click();
    EXPECT_TRUE(filho<QLineEdit>(j, "ComboEdit2")->text().isEmpty());
    escolheBuscando(j, "ComboEdit2Botao", QStringLiteral("Bruno"), "CodOrgao", 600);
    const auto doc = visualiza(j);
    ASSERT_TRUE(doc);
    EXPECT_EQ(textos(*doc, QStringLiteral("NomeAluno")), QStringList{"Fabio"});
}

} // namespace
