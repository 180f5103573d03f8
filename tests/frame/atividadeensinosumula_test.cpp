#include "frame/atividadeensinosumula.h"
#include "frame/formtipoalunotarvolo.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/widgets.h"
#include "tests/support/janelafixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using frame::TFAtividadeEnsinoSumula;

// The long-text window opened on the student-type name of the type window,
// as a double click on a long-text control would open it.
class AtividadeEnsinoSumulaTest : public janelatest::JanelaTest
{
protected:
    void SetUp() override
    {
        JanelaTest::SetUp();
        exec(QStringLiteral("INSERT INTO TIPOALUNO (CodTipoAluno, NomeTipoAluno) "
                            "VALUES (1, 'Regular')"));
        QAction* acao = principal->acao(QStringLiteral("ActionTipoAlunoTarvolo"));
        acao->setEnabled(true);
        acao->trigger();
        settle();
        chamador = qobject_cast<frame::TFormTipoAlunoTarvolo*>(ativa());
        ASSERT_NE(chamador, nullptr);
    }

    TFAtividadeEnsinoSumula* abreTexto(int modo)
    {
        auto* texto = new TFAtividadeEnsinoSumula(principal->contexto(), chamador);
        texto->DefineTitulo(QStringLiteral("Denominação"));
        texto->DefineDataSet(chamador->DataSetAtivo());
        texto->CarregaCampo(QStringLiteral("NomeTipoAluno"));
        texto->DefineModo(modo);
        texto->Mostra();
        settle();
        return texto;
    }

    static QPlainTextEdit* memo(TFAtividadeEnsinoSumula* texto)
    {
        return ui::requireChild<QPlainTextEdit>(*texto, QStringLiteral("edCampo"));
    }

    void fecha(TFAtividadeEnsinoSumula* texto)
    {
        QPointer<TFAtividadeEnsinoSumula> vivo(texto);
        ui::requireChild<QPushButton>(*texto, QStringLiteral("BotaoFechar"))->click();
        settle();
        EXPECT_FALSE(vivo) << "the window frees itself on close";
    }

    void voltaAoChamador()
    {
        principal->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(chamador->parentWidget()));
        settle();
    }

    QString nomeGravado()
    {
        return db::selectValue(db, QStringLiteral("SELECT NomeTipoAluno FROM TIPOALUNO "
                                                  "WHERE CodTipoAluno = 2"))
            .toString();
    }

    frame::TFormTipoAlunoTarvolo* chamador = nullptr;
};

TEST_F(AtividadeEnsinoSumulaTest, ReadOnlyShowsTheFieldUnderItsTitleAndLeavesIt)
{
    ASSERT_EQ(barra(), QStringLiteral("11100"));
    TFAtividadeEnsinoSumula* texto = abreTexto(TFAtividadeEnsinoSumula::SoLeitura);
    EXPECT_EQ(texto->windowTitle(), QStringLiteral("Atividade de Ensino -  Denominação"));
    EXPECT_EQ(ui::requireChild<QLabel>(*texto, QStringLiteral("LTitulo"))->text(),
              QStringLiteral("Denominação"));
    EXPECT_EQ(texto->size(), QSize(787, 449));
    EXPECT_FALSE(texto->isModal());
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_TRUE(memo(texto)->isReadOnly());
    EXPECT_EQ(memo(texto)->toPlainText(), QStringLiteral("Regular"));

    memo(texto)->setPlainText(QStringLiteral("Outro"));
    fecha(texto);
    EXPECT_EQ(chamador->DataSetAtivo()->field(QStringLiteral("NomeTipoAluno")).asString(),
              QStringLiteral("Regular"));
    EXPECT_EQ(chamador->DataSetAtivo()->state(), db::DataSetState::Browse);
    // The caller's rights, not the editor's mode, set the toolbar again.
    EXPECT_EQ(barra(), QStringLiteral("11100"));
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(AtividadeEnsinoSumulaTest, EditableWritesIntoTheInsertedRowForTheCallersSave)
{
    aciona("ActionNovo");
    ASSERT_EQ(barra(), QStringLiteral("00011"));
    TFAtividadeEnsinoSumula* texto = abreTexto(TFAtividadeEnsinoSumula::Editavel);
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_FALSE(memo(texto)->isReadOnly());
    QTest::keyClicks(memo(texto), QStringLiteral("Bolsista"));
    fecha(texto);
    EXPECT_EQ(barra(), QStringLiteral("00011"));
    EXPECT_EQ(chamador->DataSetAtivo()->state(), db::DataSetState::Insert);
    EXPECT_TRUE(nomeGravado().isEmpty()) << "nothing is written before the caller saves";

    voltaAoChamador();
    aciona("ActionSalvar");
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(nomeGravado(), QStringLiteral("Bolsista"));
}

// The caller closed with a text typed in its long-text window asks once,
// for both: "Sim" closes the long-text window with it, without its own
// question, and nothing is written.
TEST_F(AtividadeEnsinoSumulaTest, ClosedWithItsCallerWritesNothing)
{
    aciona("ActionNovo");
    QPointer<TFAtividadeEnsinoSumula> texto = abreTexto(TFAtividadeEnsinoSumula::Editavel);
    QTest::keyClicks(memo(texto), QStringLiteral("Bolsista"));
    novasMensagens();

    QPointer<frame::TFormTipoAlunoTarvolo> vivo(chamador);
    messages->answer(QMessageBox::Yes);
    chamador->parentWidget()->close();
    settle();
    ASSERT_FALSE(vivo);
    EXPECT_FALSE(texto);
    EXPECT_EQ(novasMensagens(),
              QStringList{QStringLiteral("Há Dados em edição, que serão PERDIDOS caso prossiga "
                                         "fechamento.\nFechar ainda assim?")});
    EXPECT_EQ(barra(), QStringLiteral("00000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TIPOALUNO")), 1);
}

// A row saved or cancelled by its caller with the window left open (a save
// that did not reach the window, a row posted by other means) is no longer
// the text's: a later edit of the row takes nothing from it, and closing it
// asks ("Não" keeps it open with what was typed); a window with nothing
// typed closes without a word.
TEST_F(AtividadeEnsinoSumulaTest, ARowWhoseEditEndedTakesNothingAndTheTypedTextIsNotDroppedUnsaid)
{
    for (const bool digita : {true, false}) {
        SCOPED_TRACE(digita ? "typed" : "nothing typed");
        aciona("ActionAlterar");
        TFAtividadeEnsinoSumula* texto = abreTexto(TFAtividadeEnsinoSumula::Editavel);
        if (digita)
            QTest::keyClicks(memo(texto), QStringLiteral(" Bolsista"));
        db::DataSet& linhas = *chamador->DataSetAtivo();
        linhas.cancel();
        linhas.edit();
        if (digita) {
            QPointer<TFAtividadeEnsinoSumula> aberta(texto);
            const QString digitado = memo(texto)->toPlainText();
            messages->answer(QMessageBox::No);
            ui::requireChild<QPushButton>(*texto, QStringLiteral("BotaoFechar"))->click();
            settle();
            ASSERT_TRUE(aberta) << "kept open with what was typed";
            EXPECT_EQ(memo(texto)->toPlainText(), digitado);
            messages->answer(QMessageBox::Yes);
        }
        fecha(texto);
        EXPECT_EQ(linhas.field(QStringLiteral("NomeTipoAluno")).asString(),
                  QStringLiteral("Regular"));
        const QStringList perguntas(digita ? 2 : 0,
                                    QStringLiteral("O texto digitado não pode mais voltar ao "
                                                   "registro de onde veio, que não está mais em "
                                                   "edição.\nFechar e descartar o texto?"));
        EXPECT_EQ(novasMensagens(), perguntas);
        aciona("ActionCancelar");
    }
}

} // namespace
