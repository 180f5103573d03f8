// The co-tutelle window and report, driven through the window.
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_alunos/janelarelatorio.h"
#include "tests/support/construtores.h"
#include "tests/support/imagebytes.h"

#include <QLabel>
#include <QRadioButton>

namespace {

using alunosstricto::u8;

// Ana (801, Música, unit 200 with a logo) does her thesis in co-tutelle with
// the Université de Lyon (900) under Jean Dupont; Bruno (802) has none; the
// co-tutelle of Carla (803) names no external advisor.
class RelCotutelaTest : public relalunostest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        using testsupport::insere;
        // Unit 200 is the program's own unit and the one that gets the logo; Lyon, unit 900,
        // serves only as the partner institution.
        insere(db, testsupport::Unidade{
                       .codigo = 200, .nome = u8("Programa de Música"), .nomeDeConsulta = true});
        insere(db, testsupport::Unidade{.codigo = 900, .nome = u8("Université de Lyon")});
        insere(db, testsupport::Programa{.codigo = 20, .orgao = 200});
        exec(u8("INSERT INTO NIVELCURSOPG (CodNivelCursoPG, NomeNivelCursoPG, AmbitoNivelCursoPG) "
                "VALUES (2, 'Doutorado', 'S')"));
        insere(db, testsupport::Curso{.codigo = 300,
                                      .nome = u8("Doutorado em Música"),
                                      .programa = 20,
                                      .nivel = 2,
                                      .orgao = 200});
        exec(u8("INSERT INTO PESSOAEXTERNAENSINO (CodPessoaExterna, NomePessoaExterna) VALUES (1, "
                "'Jean Dupont')"));
        exec(u8("INSERT INTO ATIVIDADEENSINO (CodAtividadeEnsino, NomeAtividadeEnsino) VALUES (1, "
                "'Tese')"));
        // All three students get the same course, entry date and thesis row, so the co-tutelle
        // rows below are the only thing that tells them apart in the report.
        for (const auto& [pessoa, nome] :
             {std::pair{801, "Ana Souza"}, std::pair{802, "Bruno Lima"},
              std::pair{803, "Carla Dias"}}) {
            insere(db, testsupport::Pessoa{.codigo = pessoa, .nome = u8(nome)});
            db::exec(db,
                     u8("INSERT INTO ALUNOCURSOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                        "DataIngresso) VALUES (:P, 1, 300, '2022-03-01')"),
                     {{u8("P"), pessoa}});
            db::exec(db,
                     u8("INSERT INTO HISTORICOCURSOALUNOPG (CodPessoa, NrSeqAlunoCursoPG, "
                        "NrSeqHistoricoCurso, CodAtividadeEnsino, NrSeqAlunoCursoPGOrigem) VALUES "
                        "(:P, 1, 1, 1, 1)"),
                     {{u8("P"), pessoa}});
        }
        // Bruno gets no row at all, while Carla's row has a NULL advisor. These are two different
        // ways of not being listed.
        exec(u8("INSERT INTO COTUTELA (CodPessoa, NrSeqAlunoCursoPG, CodOrgaoInstituicao, "
                "OrientadorExterno, NrProcesso) VALUES (801, 1, 900, 1, '23078.012345/22'), (803, "
                "1, 900, NULL, '23078.054321/23')"));
        // A new QImage holds uninitialised pixels, so it is filled before it is encoded; otherwise
        // the logo could differ from run to run.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        db::exec(db, u8("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (200, :L)"),
                 {{u8("L"), testsupport::imageBytes(logo, "BMP")}});
    }

    static bool temLogo(const report::Document& doc)
    {
        // Looks for the logo by item name on the first page alone, so the document must have at
        // least one page.
        for (const report::Item& i : doc.pages.at(0).items)
            if (i.name == u8("LogoOrgao"))
                return true;
        return false;
    }
};

TEST_F(RelCotutelaTest, EveryCoTutelleWithItsInstitutionAndAdvisor)
{
    QWidget* j = abre("ActionCoTutela");
    // The caption of the pick field follows the chosen scope: it starts as "Curso:" and turns to
    // "Programa:" with the radio button.
    EXPECT_EQ(filho<QLabel>(j, "Label1")->text(), u8("Curso:"));
    filho<QRadioButton>(j, "RBPrograma")->click();
    EXPECT_EQ(filho<QLabel>(j, "Label1")->text(), u8("Programa:"));
    // The search text is in capitals while the unit is stored as "Programa de Música", so the
    // search has to ignore case. The row is then picked by program code 20, not by unit 200.
    escolheBuscando(j, "ComboEdit1Botao", u8("PROGRAMA"), "CodPrograma", 20);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc) << mensagens().join(QLatin1Char('|')).toStdString();
    // Carla's co-tutelle has no advisor: not listed.
    EXPECT_EQ(textos(*doc, {u8("QRDBTextNomePessoa"), u8("QRDBTextNomeOrgao"),
                            u8("QRDBTextNomePessoaExterna"), u8("QRDBTextNrProcesso")}),
              QStringList({u8("Ana Souza"), u8("Université de Lyon"), u8("Jean Dupont"),
                           u8("23078.012345/22")}));
    testsupport::ExpectGolden(*doc, u8("relcotutela"));
}

TEST_F(RelCotutelaTest, AStudentWithoutCoTutelleAndTheDatesOfTheLeft)
{
    QWidget* j = abre("ActionCoTutela");
    // The window is still in its opening scope, whose picker finds a student by name and takes him
    // by person code.
    escolheBuscando(j, "ComboEdit1Botao", u8("Bruno"), "CodPessoa", 802);
    // Bruno has no co-tutelle, so the preview yields no document and the window gives a message in
    // place of an empty report.
    EXPECT_FALSE(visualiza(j, "BVisualizar"));
    EXPECT_EQ(novasMensagens(), QStringList({u8("Pesquisa não retornou resultado!")}));
    auto* data = filho<QLineEdit>(j, "Date1");
    EXPECT_FALSE(data->isEnabled());
    // The date field is open only while RadioButton5 is chosen. Going back to RadioButton4 both
    // locks it and drops the typed date, so an old date cannot linger in a locked field.
    filho<QRadioButton>(j, "RadioButton5")->click();
    EXPECT_TRUE(data->isEnabled());
    data->setText(u8("01/01/2020"));
    filho<QRadioButton>(j, "RadioButton4")->click();
    EXPECT_FALSE(data->isEnabled());
    // An emptied date field still holds its separators, so its text is "//" and a check for an
    // empty string would fail.
    EXPECT_EQ(data->text(), u8("//"));
    // Bruno was picked before the scope changed, yet the window asks for a program: the earlier
    // pick does not count for the new scope.
    filho<QRadioButton>(j, "RBPrograma")->click();
    clica(j, "BVisualizar");
    EXPECT_EQ(novasMensagens(), QStringList({u8("Selecione um Programa!")}));
}

TEST_F(RelCotutelaTest, AnotherWindowKeepsTheLastPicksLogo)
{
    QWidget* j = abre("ActionCoTutela");
    // Ana's course belongs to the program of unit 200, the only unit with a logo row, so a logo
    // seen later can come only from this pick.
    escolheBuscando(j, "ComboEdit1Botao", u8("Ana"), "CodPessoa", 801);
    frame::FechaJanela(*j);
    settle();
    QWidget* outra = abre("ActionCoTutela");
    // The second window starts with no pick, and the scope of all students chosen next needs none.
    // The logo on its report is therefore carried over from the first window.
    EXPECT_TRUE(filho<QLineEdit>(outra, "ComboEdit1")->text().isEmpty());
    filho<QRadioButton>(outra, "RBTodos")->click();
    const std::optional<report::Document> doc = visualiza(outra, "BVisualizar");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(temLogo(*doc));
}

} // namespace
