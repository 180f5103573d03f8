// The course-history editor's transcript buttons: the preview shows the
// editor's student with its options and logo, and the editor waits for it.
#include "alunos/formhistoricoaluno.h"
#include "frame/biblioteca.h"
#include "relatorios/geral/historicocurso.h"
#include "tests/relatorios_geral/historicodados.h"
#include "tests/relatorios_geral/textos.h"
#include "tests/support/bibliotecafake.h"
#include "tests/support/imagebytes.h"
#include "tests/support/janelarelatorio.h"
#include "tests/support/seamfakes.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using relgeraltest::u8;

// Joins a seeded database, a fake library server and a scripted print dialog around the real
// editor window, so each test drives the buttons as a user would and reads the resulting pages,
// file or messages.
class HistoricoCursoJanelaTest : public janelatest::JanelaRelatorioTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, because the steps below use the database and main window it
        // provides.
        JanelaRelatorioTest::SetUp();
        frame::ConfiguraBiblioteca({QStringLiteral("127.0.0.1"), biblioteca.porta(), 300});
        historicotest::DadosHistorico(db).cria();
        // The logo is stored under unit 10, the unit that DadosHistorico gives course 1; the
        // preview test looks for it as LogoOrgao.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        db::exec(
            db,
            QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (10, :L)"),
            {{QStringLiteral("L"), testsupport::imageBytes(logo, "BMP")}});
        alunos::RegistraHistoricoAluno(*principal);
        relgeral::RegistraHistoricoCurso();
    }

    void TearDown() override
    {
        JanelaRelatorioTest::TearDown();
        // The opening hook and the library settings outlive a single fixture, so both are emptied
        // here and the next test starts without them.
        alunos::RegistraAberturaHistorico({});
        frame::ConfiguraBiblioteca({});
    }

    // The editor on Ana's link, chosen through its two searches.
    QWidget* editor()
    {
        QWidget* j = abre("ActionHistoricoAlunoNoCurso");
        // Course 1 and person 701 are keys inserted by cria(); the course is chosen before the
        // student.
        escolhe(j, "EditCursoButton", "CodCurso", 1);
        escolhe(j, "EditAlunoButton", "CodPessoa", 701);
        return j;
    }

    testsupport::BibliotecaFake biblioteca;
    util::ScopedSeam<ui::PrintDialogProvider, ui::ScriptedPrintDialogProvider> impressao;
};

TEST_F(HistoricoCursoJanelaTest, PreviewWithTheEditorsOptionsAndLogoWhichHoldsTheEditorOpen)
{
    QWidget* j = editor();
    filho<QRadioButton>(j, "RadioGroup4Sim")->click(); // only approved
    filho<QPlainTextEdit>(j, "Memo1")->setPlainText(u8("Bolsista CAPES"));
    const std::optional<report::Document> doc = visualiza(j, "BVisualizar");
    // Stops the test here if no preview came, since the lines below dereference the optional.
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(textos(*doc, QStringLiteral("QRDBTextNomePessoa")).value(0), u8("Ana Souza"));
    const QStringList nomes = textos(*doc, QStringLiteral("QRDBTextNome"));
    EXPECT_TRUE(nomes.contains(u8("Física I")));
    EXPECT_FALSE(nomes.contains(u8("Topologia"))); // enrolled only: not approved
    EXPECT_EQ(textos(*doc, QStringLiteral("QRMemoObservacao")), QStringList{u8("Bolsista CAPES")});
    EXPECT_NE(doc->pages.front().find(QStringLiteral("LogoOrgao")), nullptr);

    // The editor waits for its preview.
    principal->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(j->parentWidget()));
    // The close request must be refused: one message appears and the window stays visible. The
    // preview is closed only after these checks, because it is what holds the editor.
    frame::FechaJanela(*j);
    settle();
    EXPECT_EQ(novasMensagens().value(0),
              u8("Feche o relatório antes de fechar a janela de parâmetros!"));
    EXPECT_TRUE(j->isVisible());
    fechaPreviews();
    EXPECT_EQ(previews().size(), 0);
}

// "Imprimir" asks for the printer with the transcript's pages and prints
// them; no preview stays behind, so the editor closes at once.
TEST_F(HistoricoCursoJanelaTest, PrintGoesToTheChosenPrinterAndHoldsNothingOpen)
{
    QWidget* j = editor();
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("historico.pdf"));
    ui::PrintSettings escolha;
    escolha.outputFile = pdf;
    // The answer has to be in place before the click, which is what brings up the print dialog.
    impressao->answerPrint(escolha);
    filho<QAbstractButton>(j, "BitBtn1")->click();
    settle();
    // An assertion, because first() on an empty list is invalid.
    ASSERT_EQ(impressao->requests().size(), 1);
    EXPECT_GE(impressao->requests().first().pageCount, 1);
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.read(5).startsWith("%PDF"));
    EXPECT_TRUE(previews().isEmpty());
    frame::FechaJanela(*j);
    settle();
    // The same close request as in the preview test, but with no preview open it must pass without
    // a message.
    EXPECT_TRUE(novasMensagens().isEmpty()) << novasMensagens().join(u8("|")).toStdString();
}

} // namespace
