// The final transcript from the student-report window: its own kind, the one
// student chosen there, and a library that fails.
#include "frame/biblioteca.h"
#include "relatorios/alunos/janelas.h"
#include "tests/relatorios_alunos/alunosstricto.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/janelarelatorio.h"

#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using alunosstricto::u8;

class HistoricoEscolarJanelaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        JanelaRelatorioTest::SetUp();
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        historicotest::DadosHistorico(db).cria();
        relalunos::RegistraJanelas(*principal);
    }

    void TearDown() override
    {
        JanelaRelatorioTest::TearDown();
        frame::ConfiguraBiblioteca({});
    }

    QWidget* historico()
    {
        QWidget* j = abre("ActionRelAlunosStrictoSensu");
        filho<QRadioButton>(j, "RbHistoricoEscolar")->click();
        settle();
        return j;
    }

    // "Visualizar" with a library that closes at once: its failure is told,
    // never as an internal error of the program, and nothing is previewed.
    void falhaDaBibliotecaDita(QWidget* j)
    {
        biblioteca.responde(testsupport::BibliotecaFake::Resposta::FechaLogo);
        EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
        const QStringList m = novasMensagens();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(
            m.first().startsWith(u8("A consulta de débito à biblioteca não foi concluída: ")))
            << m.first().toStdString();
        EXPECT_TRUE(previews().isEmpty());
    }

    testsupport::BibliotecaFake biblioteca{testsupport::BibliotecaFake::Resposta::Sim};
};

TEST_F(HistoricoEscolarJanelaTest, TheChosenStudentsFinalTranscript)
{
    QWidget* j = historico();
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    EXPECT_EQ(novasMensagens(), QStringList{u8("Você deve selecionar um Aluno!")});

    escolheBuscando(j, "EditHAlunoBotao", QStringLiteral("Ana"), "CodPessoa", 701);
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("LTitulo")).value(0), u8("Histórico Escolar"));
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomePessoa")).value(0), u8("Ana Souza"));
    // Only the class with a plan; the warning of a student in debt.
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNome")).count(u8("Análise")), 1);
    EXPECT_EQ(textos(*doc, QStringLiteral("QRLabelAviso")).size(), 1);
}

TEST_F(HistoricoEscolarJanelaTest, ALibraryThatClosesAtOnceIsToldAndNothingPreviewed)
{
    QWidget* j = historico();
    escolheBuscando(j, "EditHAlunoBotao", QStringLiteral("Ana"), "CodPessoa", 701);
    falhaDaBibliotecaDita(j);
}

// The registration sheet asks the library about its student before it is
// shown: one that fails stops it with the library's error, and unknown is
// never shown as "no debt".
TEST_F(HistoricoEscolarJanelaTest, TheRegistrationSheetStopsAtALibraryThatFails)
{
    QWidget* j = abre("ActionRelAlunosStrictoSensu");
    filho<QRadioButton>(j, "RbFichaCadastral")->click();
    settle();
    escolheBuscando(j, "EditFAlunoBotao", QStringLiteral("Ana"), "CodPessoa", 701);
    std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    ASSERT_TRUE(doc.has_value()) << novasMensagens().join(u8("|")).toStdString();
    fechaPreviews();
    falhaDaBibliotecaDita(j);
}

} // namespace
