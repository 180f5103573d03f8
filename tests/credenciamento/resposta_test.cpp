// The program's answer to the Chamber's diligence, as its secretariat gives
// it: the search, "Alterar", the answer, a document, "Salvar".
#include "credenciamento/formparecersolicitacaodocente.h"
#include "credenciamento/formrespostadiligencia.h"
#include "frame/servidordocumentos.h"
#include "platform/ui/dbwidgets.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/progress.h"
#include "tests/credenciamento/parecerfixture.h"
#include "tests/ensino/outramesa.h"
#include "tests/support/digita.h"
#include "tests/support/ftpserver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

using credenciamento::TFormRespostaDiligencia;
using credtest::quando;
using credtest::u8;

// Extends the ParecerTest fixture with a loopback FTP server, a temporary folder for local files,
// and scripted replacements for the file picker and the progress window. A test assigns `janela`
// before it calls responde, because responde looks its widgets up there.
class RespostaTest : public credtest::ParecerTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the steps below rely on its `db` and `principal`.
        ParecerTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not
        // start is reported here and not as a puzzling upload error later.
        ASSERT_TRUE(servidor.started()) << "pyftpdlib did not start";
        // QFile::open creates no directories, so this folder has to exist before the stored
        // minutes are written into it further down.
        QDir(servidor.root()).mkpath(u8("CredenciamentoDocente"));
        // The last value lies inside the temporary folder, so whatever is put there disappears
        // with the fixture.
        frame::ConfiguraServidorDocumentos(
            {servidor.settings(), u8("producao"), pastaLocal.filePath(u8("baixados"))});
        // The tests open both answer windows through these actions, so they are enabled here
        // whatever state the main window gave them.
        for (const char* a :
             {"ActionRespostaDiligencia", "ActionRespostaDescredenciamentoDiligencia"})
            principal->acao(u8(a))->setEnabled(true);
        // 86's history row already holds the committee's minutes.
        credtest::exec(db,
                       "INSERT INTO ANEXOSOLCREDENCIAMENTO (CodSolCredenciamento, "
                       "DataSolicitacao, NrSeq, DenominacaoAnexo, NomeArquivoOriginal, "
                       "NomeArquivoDocumento) VALUES (86, :D, 1, 'Ata', 'ata.pdf', "
                       "'Anexo-86-01072012-1-0.pdf')",
                       {{u8("D"), quando(2012, 7, 1)}});
        // The file must bear the name in NomeArquivoDocumento above, so that row and file describe
        // one document. The name carries the request (86), the date (01072012 for 1 July 2012) and
        // the NrSeq (1).
        QFile guardado(servidor.root() + u8("/CredenciamentoDocente/Anexo-86-01072012-1-0.pdf"));
        ASSERT_TRUE(guardado.open(QIODevice::WriteOnly));
        guardado.write("%PDF-1.4 ata");
    }

    // Enters editing through Alterar and types the answer; with `arquivo` it also creates that
    // file and attaches it. It stops before Salvar, so a test can still queue dialog scripts or
    // let another desk write first. A failed ASSERT in here leaves this helper but not the calling
    // test.
    void responde(const char* texto, const char* arquivo = nullptr)
    {
        aciona("ActionAlterar");
        auto* memo = filho<QPlainTextEdit>(janela, "MemoResposta");
        testsupport::digita(memo, u8(texto));
        // Null means an answer without a document, which the window accepts as well.
        if (arquivo) {
            const QString caminho = pastaLocal.filePath(u8(arquivo));
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 plano");
            // Closed before the window is told of it, so the bytes are on disk and not still in
            // the buffer when the file is read.
            f.close();
            // The answer is queued before the click, because the click itself asks for the file.
            arquivos->answer(caminho);
            QTest::mouseClick(filho<QPushButton>(janela, "BtnInserirAnexo"), Qt::LeftButton);
            settle();
            QTest::keyClicks(filho<ui::DBMemo>(janela, "DBRichEditConteudo"), u8("Plano"));
        }
    }

    testsupport::LoopbackFtpServer servidor;
    QTemporaryDir pastaLocal;
    util::ScopedSeam<ui::FileDialogProvider, ui::ScriptedFileDialogProvider> arquivos;
    util::ScopedSeam<ui::ProgressService, ui::ScriptedProgressService> progresso;
    TFormRespostaDiligencia* janela = nullptr;
};

// The answer is a turn of the program listing only its own documents; the
// request stays in diligence and passes from the program's list to the
// Chamber's, whose next diligence is its turn again.
TEST_F(RespostaTest, AnAnswerIsTheProgramsTurnWithItsNewDocuments)
{
    // The sink is handed to avisos before anything is saved, so that the notice sent by the save
    // arrives here and can be counted.
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    // Request 88 has a diligence turn like the others, but its latest history row, of 2012,
    // carries state 6 after the 3 of 2011. The list below must therefore leave it out: a turn by
    // the Chamber is not enough if the request has moved on.
    credtest::pedido(db, {.codigo = 88, .pessoa = 504, .grupo = 2});
    credtest::historico(db, {.pedido = 88, .data = quando(2011, 1, 1), .situacao = 3});
    credtest::historico(db, {.pedido = 88, .data = quando(2012, 1, 1), .situacao = 6});
    turno(88, 1, 1340);
    // 85: the program spoke last; 88: approved since.
    EXPECT_EQ(lista("ActionRespostaDiligencia"), (QStringList{u8("86"), u8("84")}));

    janela = abre<TFormRespostaDiligencia>("ActionRespostaDiligencia", 86);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u8("Solicitação de Credenciamento em Diligência"));
    EXPECT_EQ(filho<QPlainTextEdit>(janela, "DBMemoParecerCamara")->toPlainText(),
              u8("Falta o plano de trabalho."));
    // An empty answer is refused with a message and the window stays in editing. Cancelar ends
    // that edit, so that responde can begin again with Alterar.
    aciona("ActionAlterar");
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList{u8("Campo 'Resposta do Programa' é obrigatório!")});
    aciona("ActionCancelar");

    responde("Segue o plano.", "plano.pdf");
    // Queued before Salvar, since the dialog opens during the save. It is answered with
    // btCancelar, and the rows read below show that the answer is stored all the same.
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("btCancelar"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // The answer is turn 2, following the Chamber's turn 1, and bears 200, the program's unit,
    // while the Chamber's turns bear 1340.
    const db::RowSet t =
        db::select(db, u8("SELECT CodOrgaoDiligencia, Parecer FROM DILIGENCIACREDENCIAMENTO WHERE "
                          "CodSolCredenciamento = 86 AND NrSeqDiligenciaCredenciamento = 2"));
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.value(0, 0).toInt(), 200);
    EXPECT_EQ(t.value(0, 1).toString(), u8("Segue o plano."));
    // Two documents: the minutes put in by SetUp and plano.pdf. Both hang on the history date 1
    // July 2012, so the answer adds to the existing history row's documents.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = "
                    "86 AND DataSolicitacao = :D",
                    {{u8("D"), quando(2012, 7, 1)}})
                  .toInt(),
              2);
    // Turn 2 lists one document although the request now holds two; the minutes were there before
    // the answer and are not repeated.
    const db::RowSet listados =
        db::select(db, u8("SELECT NomeArquivoOriginal FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                          "CodSolCredenciamento = 86 AND NrSeqDiligenciaCredenciamento = 2"));
    ASSERT_EQ(listados.size(), 1);
    EXPECT_EQ(listados.value(0, 0).toString(), u8("plano.pdf"));
    // State 7 is the one in diligence; answering does not change it.
    EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 86")
                  .toInt(),
              7);
    const auto mensagens = sink.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first().assunto, u8("Solicitação de Credenciamento em Diligência"));
    EXPECT_EQ(mensagens.first().remetente, u8("ppgmusica@qorva.br"));

    EXPECT_EQ(lista("ActionRespostaDiligencia"), QStringList{u8("84")});
    EXPECT_EQ(lista("ActionParecerDiligencia"), (QStringList{u8("85"), u8("86")}));

    auto* parecer =
        abre<credenciamento::TFormParecerSolicitacaoDocente>("ActionParecerDiligencia", 86);
    ASSERT_NE(parecer, nullptr);
    aciona("ActionAlterar");
    QTest::mouseClick(filho<QPushButton>(parecer, "BtnDiligencia"), Qt::LeftButton);
    QTest::keyClicks(filho<QPlainTextEdit>(parecer, "MemoParecer"), u8("Ainda falta a ata."));
    // This save opens two dialogs, and the scripts are queued in the order they are needed: the
    // first is confirmed with BitBtnSim, the second closed with btCancelar.
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("BitBtnSim"))->click(); });
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("btCancelar"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    // Turn 3 belongs to 1340 again, so the numbering runs on through both sides: program 2,
    // Chamber 3.
    EXPECT_EQ(valor("SELECT CodOrgaoDiligencia FROM DILIGENCIACREDENCIAMENTO WHERE "
                    "CodSolCredenciamento = 86 AND NrSeqDiligenciaCredenciamento = 3")
                  .toInt(),
              1340);
}

// Request 89 has origin 79 and state 13 and is found by the decredentialing action. The same steps
// then lead to a notice with its own subject, and here the recipient is checked where the test
// above checks the sender.
TEST_F(RespostaTest, ADecredentialingAnswerTellsTheChamber)
{
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    credtest::pedido(db, {.codigo = 89, .pessoa = 501, .grupo = 2, .origem = 79});
    credtest::historico(db, {.pedido = 89, .data = quando(2012, 9, 5), .situacao = 13});
    turno(89, 1, 1340);
    EXPECT_EQ(lista("ActionRespostaDescredenciamentoDiligencia"), QStringList{u8("89")});
    // This window converts to the type of `janela`, so responde works on it unchanged.
    janela = abre<credenciamento::TFormRespostaDiligenciaDescredenciamento>(
        "ActionRespostaDescredenciamentoDiligencia", 89);
    ASSERT_NE(janela, nullptr);
    responde("Confirmamos o pedido.");
    dialogos->addScript([](QDialog& d) { d.findChild<QPushButton*>(u8("btCancelar"))->click(); });
    aciona("ActionSalvar");
    EXPECT_EQ(novasMensagens(), QStringList());
    const auto mensagens = sink.mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first().assunto, u8("Solicitação de Descredenciamento em Diligência"));
    EXPECT_EQ(mensagens.first().destinatarios, QStringList{u8("camara@qorva.br")});
}

// The Chamber closes the diligence, or another program desk answers it,
// after this desk read the request: the answer is refused whole and stays
// typed; what the other desk wrote stays.
TEST_F(RespostaTest, AnAnswerToADiligenceAnotherDeskChangedMeanwhileIsRefused)
{
    testsupport::LoopbackSmtpSink sink;
    avisos(sink);
    // Each case holds the statement the other desk commits and what must be left afterwards:
    // approval leaves state 6 and the one turn, a rival answer leaves state 7 and two turns.
    const struct
    {
        const char* outra;
        int situacao, turnos;
    } casos[] = {
        // The Chamber approved the request: the diligence is closed.
        {"UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 6 WHERE "
         "CodSolCredenciamento = 86",
         6, 1},
        // Another desk of the program answered it.
        {"INSERT INTO DILIGENCIACREDENCIAMENTO (CodSolCredenciamento, "
         "NrSeqDiligenciaCredenciamento, CodOrgaoDiligencia, Parecer) VALUES (86, 2, 200, "
         "'Resposta da outra mesa.')",
         7, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outra);
        // Brings request 86 back to a single turn in state 7. Without this the second case would
        // start from the approval of the first, and the request would no longer be offered for an
        // answer.
        exec(u8("DELETE FROM DILIGENCIACREDENCIAMENTO WHERE CodSolCredenciamento = 86 AND "
                "NrSeqDiligenciaCredenciamento > 1"));
        exec(u8("UPDATE HISTORICOSOLCREDENCIAMENTO SET SitCredenciamento = 7 WHERE "
                "CodSolCredenciamento = 86"));
        janela = abre<TFormRespostaDiligencia>("ActionRespostaDiligencia", 86);
        ASSERT_NE(janela, nullptr);
        // The window has read the request and holds the typed answer before the other desk writes;
        // the conflict exists only in this order.
        responde("Segue o plano.");
        ensinotest::OutraMesa outra(tdb->entry());
        outra.grava([&c](const QSqlDatabase& base) { db::exec(base, u8(c.outra)); });
        // A QPointer becomes null when its object is deleted. If the save closed the window, the
        // assertion below fails cleanly instead of the test reading through a dangling `janela`.
        const QPointer<TFormRespostaDiligencia> viva(janela);
        aciona("ActionSalvar");
        ASSERT_TRUE(viva) << "the window stays on the refused answer";
        EXPECT_EQ(novasMensagens(),
                  QStringList{u8("A solicitação de credenciamento 86 foi alterada por outro "
                                 "usuário depois que esta janela a leu. Nada foi gravado; "
                                 "localize a solicitação novamente para ver como está agora.")});
        EXPECT_EQ(janela->Estado(), frame::EstadoForm::Edicao);
        EXPECT_EQ(filho<QPlainTextEdit>(janela, "MemoResposta")->toPlainText(),
                  u8("Segue o plano."));
        EXPECT_EQ(valor("SELECT SitCredenciamento FROM HISTORICOSOLCREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = 86")
                      .toInt(),
                  c.situacao);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO WHERE "
                        "CodSolCredenciamento = 86")
                      .toInt(),
                  c.turnos);
        // Counted over the whole table and not just for request 86, so an answer written under
        // another key would show too.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM DILIGENCIACREDENCIAMENTO WHERE Parecer = "
                        "'Segue o plano.'")
                      .toInt(),
                  0);
        // Ends the refused edit, so that the next case starts from a window that is not in
        // editing.
        aciona("ActionCancelar");
    }
    // Read after both cases: a refused answer sends no notice.
    EXPECT_EQ(sink.mensagens().size(), 0);
}

} // namespace
