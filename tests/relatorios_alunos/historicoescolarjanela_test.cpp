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
    biblioteca.responde(testsupport::BibliotecaFake::Resposta::FechaLogo);
    EXPECT_FALSE(visualiza(j, "BVisualizar").has_value());
    EXPECT_EQ(novasMensagens().size(), 1);
    EXPECT_TRUE(previews().isEmpty());
}

} // namespace
