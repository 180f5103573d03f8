/*
 * Tests upload, opening and deletion of documents against an FTP server on loopback, whose root
 * folder the tests also read and write directly on disk. A test typically lays out files, runs an
 * operation and compares what is left on the server and in the local download folder.
 * Configuration, current entry and connection are shared by the whole process, so the fixture sets
 * them before each of its tests and afterwards disconnects and clears the entry. Uploads follow an
 * explicit connect, while opening and deleting are called without one. Opened documents reach a
 * recorder, so no outside program starts.
 */
#include "frame/servidordocumentos.h"
#include "frame/sessao.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/support/ftpserver.h"
#include "tests/support/seamfakes.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// With this entry current, documents go to the folder CredenciamentoDocente; with "teste" they go
// to Teste.
const QString kProducao = QStringLiteral("producao");
using FtpKind = net::FtpError::Kind;
using Progresso = util::ScopedSeam<ui::ProgressService, ui::ScriptedProgressService>;

// Every byte value, with CR, LF and NUL among them: what a text-mode transfer mangles.
QByteArray binario()
{
    // The length is passed because the text holds a NUL: without it the array would end after 10
    // bytes. The 16 also takes in the literal's closing NUL, and 40 rounds of 256 values bring the
    // total to 10256 bytes.
    QByteArray b("%PDF-1.4\r\n\0\n\r\r\n", 16);
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
    return b;
}

// Large enough that a transfer reports progress several times on loopback.
QByteArray grande(char marca)
{
    // 400 copies of 10256 bytes give 4102400. Only the first byte depends on marca, so two
    // versions have the same size and differ in a single byte.
    QByteArray b = binario().repeated(400);
    b[0] = marca;
    return b;
}

// Presses "Cancelar" once the transfer is under way, as a person would.
void cancelaNoMeio(QProgressDialog& dialog, const ui::ProgressStep& passo)
{
    // The first step, with nothing done, and the last, with all done, are left out, so the cancel
    // falls in the middle of a transfer.
    if (passo.done > 0 && passo.done < passo.total && dialog.isVisible())
        for (auto* botao : dialog.findChildren<QAbstractButton*>())
            if (botao->text() == QLatin1String("Cancelar"))
                QTest::mouseClick(botao, Qt::LeftButton);
}

QByteArray le(const QString& path)
{
    // A file that is missing or cannot be opened reads as empty, so comparing it with real content
    // fails. Absence is checked with QFile::exists instead.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& path, const QByteArray& data)
{
    // Creates the missing folders, so tests can write straight into server or local paths. The
    // data is flushed when f is destroyed on return. A failed ASSERT_TRUE leaves this function
    // only, and the calling test goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class ServidorDocumentos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started()) << "pyftpdlib did not start";
        configura(server.settings());
        frame::ServidorAtual() = QStringLiteral("teste");
    }
    void TearDown() override
    {
        // Also runs after a test that failed half-way with its connection open, so the next test
        // does not inherit the connection or the entry.
        frame::DesconectaServidorDocumentos();
        frame::ServidorAtual().clear();
    }
    void configura(const net::FtpSettings& ftp)
    {
        // Tests vary only the FTP settings; the production entry and the download folder stay the
        // same.
        frame::ConfiguraServidorDocumentos({ftp, kProducao, downloads()});
    }
    // The fixture does not create this folder, so its absence after a refused or failed operation
    // shows that nothing was written locally.
    QString downloads() const { return local.filePath(QStringLiteral("dados/documentos")); }
    QString remoto(const QString& path) const { return QDir(server.root()).filePath(path); }
    QString localFolder() const { return local.filePath(QStringLiteral("origem")); }

    testsupport::LoopbackFtpServer server;
    QTemporaryDir local;
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> opener;
};

TEST_F(ServidorDocumentos, UploadLandsByteIdenticalInTheFolderOfTheEntry)
{
    // Each case names the entry, the folder that must receive the file and the one that must not.
    const struct
    {
        QString entrada, pasta, outra;
    } cases[] = {
        {QStringLiteral("teste"), QStringLiteral("Teste"), QStringLiteral("CredenciamentoDocente")},
        {kProducao, QStringLiteral("CredenciamentoDocente"), QStringLiteral("Teste")}};
    const QByteArray dados = binario();
    grava(QDir(localFolder()).filePath(QStringLiteral("escolhido.pdf")), dados);
    for (const auto& c : cases) {
        QDir(server.root()).mkpath(c.pasta);
        // The entry changes while no connection is open, since each round ends with a disconnect.
        frame::ServidorAtual() = c.entrada;
        ASSERT_TRUE(frame::ConectaServidorDocumentos());
        EXPECT_TRUE(frame::EnviaDocumento(QStringLiteral("escolhido.pdf"),
                                          QStringLiteral("Anexo-15-1.pdf"), localFolder()));
        frame::DesconectaServidorDocumentos();
        EXPECT_EQ(le(remoto(c.pasta + QStringLiteral("/Anexo-15-1.pdf"))), dados)
            << c.entrada.toStdString();
        EXPECT_FALSE(QFile::exists(remoto(c.outra + QStringLiteral("/Anexo-15-1.pdf"))))
            << c.entrada.toStdString();
        // The second round checks that Teste has no such file, and the first round has just put
        // one there.
        QFile::remove(remoto(c.pasta + QStringLiteral("/Anexo-15-1.pdf")));
    }
}

TEST_F(ServidorDocumentos, UploadReplacesWhateverHeldTheNameAndLeavesNoTemporaryFile)
{
    const QByteArray dados = binario();
    QByteArray mesmoTamanho = dados;
    // Inverting one byte ensures a difference at equal size: position 100 holds 84, which becomes
    // 171. An upload that compared sizes alone would take this file as already sent.
    mesmoTamanho[100] = char(~mesmoTamanho[100]);
    // Each old file would expose a different shortcut: resuming after the first half, skipping on
    // equal size, or overwriting without cutting off a longer tail, which would leave "sobra" at
    // the end.
    const struct
    {
        const char* what;
        QByteArray jaNoServidor;
    } cases[] = {{"half of it sent before", dados.left(dados.size() / 2)},
                 {"another file of the same size", mesmoTamanho},
                 {"a shorter other file", QByteArray("outro documento")},
                 {"a longer file", dados + "sobra"}};
    grava(QDir(localFolder()).filePath(QStringLiteral("a.pdf")), dados);
    for (const auto& c : cases) {
        grava(remoto(QStringLiteral("Teste/a.pdf")), c.jaNoServidor);
        ASSERT_TRUE(frame::ConectaServidorDocumentos());
        EXPECT_TRUE(
            frame::EnviaDocumento(QStringLiteral("a.pdf"), QStringLiteral("a.pdf"), localFolder()))
            << c.what;
        frame::DesconectaServidorDocumentos();
        EXPECT_EQ(le(remoto(QStringLiteral("Teste/a.pdf"))), dados) << c.what;
        // Listing the whole folder catches a leftover temporary file under any name.
        EXPECT_EQ(QDir(remoto(QStringLiteral("Teste"))).entryList(QDir::Files),
                  QStringList{QStringLiteral("a.pdf")})
            << c.what;
    }
}

TEST_F(ServidorDocumentos, StoppedUploadLeavesTheOldDocumentAsItWas)
{
    const QByteArray antigo("versão anterior do documento");
    grava(remoto(QStringLiteral("Teste/a.pdf")), antigo);
    // The size matters: a small file could finish before a progress step falls between start and
    // end, and then nothing would be cancelled.
    grava(QDir(localFolder()).filePath(QStringLiteral("novo.pdf")), grande('N'));
    Progresso progresso;
    progresso->setScript(cancelaNoMeio);
    ASSERT_TRUE(frame::ConectaServidorDocumentos());
    try {
        frame::EnviaDocumento(QStringLiteral("novo.pdf"), QStringLiteral("a.pdf"), localFolder());
        ADD_FAILURE() << "the upload was not stopped";
    } catch (const net::FtpError& e) {
        EXPECT_EQ(e.kind(), FtpKind::Stopped) << e.what();
        EXPECT_EQ(e.message(), QStringLiteral("Transferência interrompida a pedido do usuário."));
    }
    frame::DesconectaServidorDocumentos();
    // The progress text shows the name of the local file, not the name it is stored under.
    EXPECT_EQ(progresso->started(),
              QStringList{QStringLiteral("Enviando \"novo.pdf\" ao servidor de documentos...")});
    // The old content must survive a transfer that had already begun, so the new bytes cannot have
    // gone straight into a.pdf.
    EXPECT_EQ(le(remoto(QStringLiteral("Teste/a.pdf"))), antigo);
    EXPECT_EQ(QDir(remoto(QStringLiteral("Teste"))).entryList(QDir::Files),
              QStringList{QStringLiteral("a.pdf")});
}

TEST_F(ServidorDocumentos, RefusedUploadRaisesTheServersReply)
{
    QDir(server.root()).mkpath(QStringLiteral("Teste"));
    grava(QDir(localFolder()).filePath(QStringLiteral("a.pdf")), "conteudo");
    // The new settings must be in place before the connect. Logging in still works with the
    // read-only account, so the refusal comes from the upload itself.
    configura(server.settings(/*readOnly=*/true));
    ASSERT_TRUE(frame::ConectaServidorDocumentos());
    try {
        frame::EnviaDocumento(QStringLiteral("a.pdf"), QStringLiteral("a.pdf"), localFolder());
        ADD_FAILURE() << "the upload was not refused";
    } catch (const net::FtpError& e) {
        // The server's reply code and text must stand at the start of the message.
        EXPECT_TRUE(e.message().startsWith(QLatin1String("550 "))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(remoto(QStringLiteral("Teste/a.pdf"))));
}

TEST_F(ServidorDocumentos, OpenSavesAKnownDocumentPrivatelyAndHandsItToTheOpener)
{
    const QByteArray dados = binario();
    grava(remoto(QStringLiteral("Teste/Anexo-15-1.pdf")), dados);
    // The same name in the other folder has different content, so the comparison below also proves
    // which folder was read.
    grava(remoto(QStringLiteral("CredenciamentoDocente/Anexo-15-1.pdf")), "outro");

    // An unknown document is an answer and not an error: the result is false and no exception is
    // thrown.
    EXPECT_FALSE(frame::AbreDocumento(QStringLiteral("Desconhecido.pdf")));
    EXPECT_FALSE(QFileInfo::exists(downloads())) << "an unknown name wrote locally";
    EXPECT_TRUE(opener->opened().isEmpty());

    // Twice: the second copy replaces the first.
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_TRUE(frame::AbreDocumento(QStringLiteral("Anexo-15-1.pdf")));
    const QString salvo = QDir(downloads()).filePath(QStringLiteral("Anexo-15-1.pdf"));
    EXPECT_EQ(le(salvo), dados);
    // Two identical paths show that the second copy took the place of the first and did not get a
    // name of its own.
    EXPECT_EQ(opener->opened(), QList<QUrl>(2, QUrl::fromLocalFile(salvo)));
    const QFile::Permissions outros = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions execucao = QFile::ExeOwner | QFile::ExeUser | outros;
    // The folder is tested against group and other rights only, because its owner needs the
    // execute right to enter it. The file must lack the owner's execute right as well.
    EXPECT_FALSE(QFileInfo(downloads()).permissions() & outros);
    EXPECT_FALSE(QFileInfo(salvo).permissions() & execucao);
}

TEST_F(ServidorDocumentos, DownloadShowsProgressAndAStoppedOneLeavesNothingNewToOpen)
{
    const QByteArray primeira = grande('1');
    grava(remoto(QStringLiteral("Teste/a.pdf")), primeira);
    Progresso progresso;
    ASSERT_TRUE(frame::AbreDocumento(QStringLiteral("a.pdf")));
    EXPECT_EQ(progresso->started(),
              QStringList{QStringLiteral("Baixando \"a.pdf\" do servidor de documentos...")});
    ASSERT_FALSE(progresso->steps().isEmpty());
    // The last step must report the full size on both sides, 4102400 of 4102400.
    EXPECT_EQ(progresso->steps().constLast(), (ui::ProgressStep{primeira.size(), primeira.size()}));

    // A newer version, stopped half-way: the copy opened before stays whole.
    grava(remoto(QStringLiteral("Teste/a.pdf")), grande('2'));
    progresso->setScript(cancelaNoMeio);
    try {
        frame::AbreDocumento(QStringLiteral("a.pdf"));
        ADD_FAILURE() << "the download was not stopped";
    } catch (const net::FtpError& e) {
        EXPECT_EQ(e.kind(), FtpKind::Stopped) << e.what();
    }
    const QString salvo = QDir(downloads()).filePath(QStringLiteral("a.pdf"));
    // Both versions have the same length and differ in the first byte, so only a comparison of
    // content can tell that the local copy is still the first one.
    EXPECT_EQ(le(salvo), primeira);
    EXPECT_EQ(QDir(downloads()).entryList(QDir::Files), QStringList{QStringLiteral("a.pdf")});
    // The single entry comes from the first opening; the stopped download must not have reached
    // the opener.
    EXPECT_EQ(opener->opened(), QList<QUrl>{QUrl::fromLocalFile(salvo)});
}

TEST(ServidorDocumentosMentiroso, DownloadOfAnotherSizeThanAnnouncedIsRefused)
{
    // The mode makes the server announce a wrong size: too large in the first case, too small in
    // the second. Both must be refused, since a surplus is as much a sign of a broken transfer as
    // a shortfall.
    const struct
    {
        const char* what;
        const char* mode;
    } cases[] = {{"shorter than announced", "size:5"}, {"longer than announced", "size:-5"}};
    for (const auto& c : cases) {
        // Each case starts a server of its own, because the mode is set at construction.
        testsupport::LoopbackFtpServer server{QLatin1String(c.mode)};
        ASSERT_TRUE(server.started()) << c.what;
        QTemporaryDir local;
        const QString downloads = local.filePath(QStringLiteral("documentos"));
        frame::ConfiguraServidorDocumentos({server.settings(), kProducao, downloads});
        util::ScopedSeam<ui::Opener, ui::RecordingOpener> opener;
        // No entry is set in this test, and the document is then looked for in Teste.
        grava(QDir(server.root()).filePath(QStringLiteral("Teste/a.pdf")), binario());
        try {
            frame::AbreDocumento(QStringLiteral("a.pdf"));
            ADD_FAILURE() << c.what << ": the document was taken as complete";
        } catch (const net::FtpError& e) {
            EXPECT_EQ(e.kind(), FtpKind::Incomplete) << c.what << ": " << e.what();
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Transferência interrompida. O servidor anunciou")))
                << c.what << ": " << e.what();
        }
        // The bytes received must not stay behind under the document's name or a temporary one.
        EXPECT_TRUE(QDir(downloads).entryList(QDir::Files).isEmpty()) << c.what;
        EXPECT_TRUE(opener->opened().isEmpty()) << c.what;
    }
}

TEST(ServidorDocumentosLento, TricklingServerIsLeftAtTheDeadline)
{
    testsupport::LoopbackFtpServer server{QStringLiteral("trickle")};
    ASSERT_TRUE(server.started());
    QTemporaryDir local;
    net::FtpSettings ftp = server.settings();
    // The limit applies to the transfer as a whole. This server keeps sending a little at a time,
    // so a limit on silence alone might not end it.
    ftp.timeoutS = 2;
    frame::ConfiguraServidorDocumentos({ftp, kProducao, local.filePath(QStringLiteral("docs"))});
    util::ScopedSeam<ui::Opener, ui::RecordingOpener> opener;
    const QByteArray antigo("documento guardado");
    // The same file serves both cases: it is the source of the download and the target that the
    // upload of b.pdf would replace.
    grava(QDir(server.root()).filePath(QStringLiteral("Teste/a.pdf")), antigo);
    grava(local.filePath(QStringLiteral("origem/b.pdf")), binario());

    const struct
    {
        const char* what;
        std::function<void()> transfer;
    } cases[] = {{"download", [] { frame::AbreDocumento(QStringLiteral("a.pdf")); }},
                 {"upload", [&] {
                      // Opening connects by itself, but the upload needs this call first. A
                      // failure here leaves the lambda only, and the loop then reports that the
                      // transfer ended without an exception.
                      ASSERT_TRUE(frame::ConectaServidorDocumentos());
                      frame::EnviaDocumento(QStringLiteral("b.pdf"), QStringLiteral("a.pdf"),
                                            local.filePath(QStringLiteral("origem")));
                  }}};
    for (const auto& c : cases) {
        QElapsedTimer clock;
        clock.start();
        try {
            c.transfer();
            ADD_FAILURE() << c.what << ": the transfer ran to its end";
        } catch (const net::FtpError& e) {
            EXPECT_EQ(e.kind(), FtpKind::Timeout) << c.what << ": " << e.what();
            EXPECT_EQ(e.message(), QStringLiteral("Transferência interrompida: o servidor de "
                                                  "documentos não a concluiu em 2 segundos."))
                << c.what;
        }
        frame::DesconectaServidorDocumentos();
        // The time includes connecting and disconnecting, so the bound is well above the 2
        // seconds. It still catches a disconnect that waits for the slow server.
        EXPECT_LT(clock.elapsed(), 8000) << c.what;
    }
    EXPECT_TRUE(opener->opened().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(local.filePath(QStringLiteral("docs/a.pdf"))));
    // The interrupted upload was aimed at a.pdf, so the stored document must be unchanged.
    EXPECT_EQ(le(QDir(server.root()).filePath(QStringLiteral("Teste/a.pdf"))), antigo);
}

TEST_F(ServidorDocumentos, WrongAccountOrUnreachableServerIsSaidAsSuch)
{
    net::FtpSettings senhaErrada = server.settings();
    senhaErrada.password = QStringLiteral("senha-errada-123");
    net::FtpSettings semServidor = server.settings();
    {
        // The system picks a free port, and the listener is destroyed at the end of the block. The
        // port number then belongs to nobody, and connecting to it fails.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        semServidor.port = livre.serverPort();
    }
    grava(remoto(QStringLiteral("Teste/a.pdf")), "conteudo");
    const struct
    {
        const char* what;
        net::FtpSettings ftp;
        FtpKind kind;
        QString inicio;
    } cases[] = {
        {"wrong password", senhaErrada, FtpKind::Login,
         QStringLiteral("Usuário ou senha do servidor de documentos recusados (530 ")},
        {"nobody listening", semServidor, FtpKind::Connect,
         QStringLiteral("Não foi possível conectar ao servidor de documentos 127.0.0.1, porta %1")
             .arg(semServidor.port)}};
    // Both operations return false for a document that does not exist. A failed log-in or
    // connection must therefore throw, or the caller would read it as a statement about the
    // document.
    const std::function<void()> operacoes[] = {
        [] { frame::AbreDocumento(QStringLiteral("a.pdf")); },
        [] { frame::ExcluiDocumento(QStringLiteral("a.pdf")); }};
    for (const auto& c : cases) {
        configura(c.ftp);
        for (const auto& operacao : operacoes) {
            try {
                operacao();
                ADD_FAILURE() << c.what << ": taken as an answer about the document";
            } catch (const net::FtpError& e) {
                EXPECT_EQ(e.kind(), c.kind) << c.what << ": " << e.what();
                EXPECT_TRUE(e.message().startsWith(c.inicio)) << c.what << ": " << e.what();
                EXPECT_FALSE(e.message().contains(senhaErrada.password)) << e.what();
            }
        }
    }
    // The file was there all along, so neither the failed openings nor the failed deletions may
    // have touched it.
    EXPECT_TRUE(QFile::exists(remoto(QStringLiteral("Teste/a.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(downloads()));
    EXPECT_TRUE(opener->opened().isEmpty());
}

TEST_F(ServidorDocumentos, UnsafeNamesAndTypesAreRefusedBeforeAnyCommand)
{
    // The program really exists on the server, so its refusal below is due to the type and not to
    // a missing file.
    grava(remoto(QStringLiteral("Teste/setup.exe")), "MZ");
    // The name with CR and LF would end the FTP command line early and make "DELE b" a command of
    // its own; the others climb out of the folder, contain a separator or are empty.
    const QString nomes[] = {QStringLiteral("../Anexo.pdf"), QStringLiteral(".."),
                             QStringLiteral("pasta\\a.pdf"), QStringLiteral("a.pdf\r\nDELE b"),
                             QStringLiteral("a\n.pdf"),      QStringLiteral("")};
    // The local source exists, so the refused uploads can only be due to the name they were to be
    // stored under.
    grava(QDir(localFolder()).filePath(QStringLiteral("a.pdf")), "conteudo");
    ASSERT_TRUE(frame::ConectaServidorDocumentos());
    // The log already holds the commands of the log-in. The count is taken after connecting, so
    // any later increase would come from a call that should have been refused.
    const qsizetype antes = server.commands().size();
    // If the log could not be read, both counts would be 0 and the comparison at the end would
    // pass without proving anything.
    ASSERT_GT(antes, 0) << "the server's command log is not read";
    // Stored names are plain names; only opening takes a folder.
    for (const char* nome : {"pasta/a.pdf"}) {
        EXPECT_THROW(
            frame::EnviaDocumento(QStringLiteral("a.pdf"), QLatin1String(nome), localFolder()),
            util::ValidationError)
            << nome;
        EXPECT_THROW(frame::ExcluiDocumento(QLatin1String(nome)), util::ValidationError) << nome;
    }
    for (const QString& nome : nomes) {
        EXPECT_THROW(frame::EnviaDocumento(QStringLiteral("a.pdf"), nome, localFolder()),
                     util::ValidationError)
            << nome.toStdString();
        EXPECT_THROW(frame::AbreDocumento(nome), util::ValidationError) << nome.toStdString();
        EXPECT_THROW(frame::ExcluiDocumento(nome), util::ValidationError) << nome.toStdString();
    }
    // A document is opened from a folder below the server's, never from above it.
    for (const char* lugar : {"/Teste/a.pdf", "pasta/../a.pdf", "pasta//a.pdf", "pasta/./a.pdf",
                              "pasta/\ta.pdf", "pasta/a.pdf/"})
        EXPECT_THROW(frame::AbreDocumento(QLatin1String(lugar)), util::ValidationError) << lugar;
    // The list is not limited to known program types: a name without an extension is refused too.
    for (const char* tipo : {"setup.exe", "script.sh", "atalho.desktop", "sem-extensao"})
        EXPECT_THROW(frame::AbreDocumento(QLatin1String(tipo)), util::ValidationError) << tipo;
    // On failure the whole log is printed, which shows the command that slipped through.
    EXPECT_EQ(server.commands().size(), antes)
        << server.commands().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(downloads()));
    EXPECT_TRUE(opener->opened().isEmpty());
}

TEST_F(ServidorDocumentos, DeleteReturnsTheServersAnswer)
{
    grava(remoto(QStringLiteral("Teste/a.pdf")), "conteudo");
    // The order matters: the second case repeats the first name, and its deletion fails because
    // the first one removed the file.
    const struct
    {
        const char* nome;
        bool aceito;
    } cases[] = {{"a.pdf", true}, {"a.pdf", false}, {"nunca-enviado.pdf", false}};
    for (const auto& c : cases)
        EXPECT_EQ(frame::ExcluiDocumento(QLatin1String(c.nome)), c.aceito) << c.nome;
    EXPECT_FALSE(QFile::exists(remoto(QStringLiteral("Teste/a.pdf"))));
}

TEST_F(ServidorDocumentos, WrongPasswordIsReportedByTheConnectResultOnly)
{
    grava(QDir(localFolder()).filePath(QStringLiteral("a.pdf")), "conteudo");
    net::FtpSettings errado = server.settings();
    errado.password = QStringLiteral("senha-errada-123");
    configura(errado);
    // Installed before the connect, so that a message shown by it would be caught.
    util::ScopedSeam<ui::MessageService, ui::RecordingMessageService> messages;
    // A failed log-in gives a plain false, with no exception and no message; telling the user is
    // left to the caller.
    EXPECT_FALSE(frame::ConectaServidorDocumentos());
    EXPECT_TRUE(messages->shown().isEmpty());
    // The caller goes on; the transfer fails without naming the password.
    try {
        frame::EnviaDocumento(QStringLiteral("a.pdf"), QStringLiteral("a.pdf"), localFolder());
        ADD_FAILURE() << "the upload succeeded without a log-in";
    } catch (const net::FtpError& e) {
        // The upload fails with the log-in error, not with a general one about a missing
        // connection, so the real cause is still known at this point.
        EXPECT_EQ(e.kind(), FtpKind::Login) << e.what();
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Usuário ou senha do servidor de documentos recusados (530 ")))
            << e.what();
        EXPECT_FALSE(e.message().contains(errado.password)) << e.what();
    }
    EXPECT_TRUE(messages->shown().isEmpty());
}

TEST_F(ServidorDocumentos, TlsSwitchNeverFallsBackToPlainText)
{
    // The loopback server speaks no TLS: the account must not be sent in the clear.
    net::FtpSettings tls = server.settings();
    tls.tls = true;
    configura(tls);
    EXPECT_FALSE(frame::ConectaServidorDocumentos());
    const QStringList comandos = server.commands();
    // Proves that the client did ask for encryption; without this check, an empty log would
    // satisfy the two below.
    EXPECT_TRUE(comandos.filter(QStringLiteral("AUTH")).size() > 0)
        << comandos.join(QLatin1Char(' ')).toStdString();
    // The log-in must stop before the user name as well, not only before the password.
    EXPECT_TRUE(comandos.filter(QStringLiteral("USER")).isEmpty());
    EXPECT_TRUE(comandos.filter(QStringLiteral("PASS")).isEmpty());
}

} // namespace
