#include "platform/net/ftpclient.h"
#include "tests/support/ftpserver.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

// The rename that gives an upload its name may be refused, or done by the
// server and its answer lost with the line: either way no copy is left
// under the temporary name nor under the final one, and an older file of
// that name stays unless the server itself replaced it.
TEST(FtpClientUpload, ARenameRefusedOrUnansweredLeavesNoCopyUnderEitherName)
{
    const struct
    {
        const char* caso;
        const char* modo;
        bool antigo; // a file of the name before the upload
        bool guarda;
        QStringList arquivos;
        QByteArray conteudo; // of the name, afterwards
    } casos[] = {
        {"answered", "", true, true, {QStringLiteral("Anexo-1.pdf")}, "novo"},
        {"refused", "norename", true, false, {QStringLiteral("Anexo-1.pdf")}, "antigo"},
        {"done, the answer lost", "droprename", false, false, {}, "(ausente)"},
        {"not done, the line dropped",
         "dropfirstrename",
         true,
         false,
         {QStringLiteral("Anexo-1.pdf")},
         "antigo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::LoopbackFtpServer servidor{QString::fromLatin1(c.modo)};
        ASSERT_TRUE(servidor.started());
        const QString nome = QDir(servidor.root()).filePath(QStringLiteral("Anexo-1.pdf"));
        if (c.antigo) {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        net::FtpClient cliente(servidor.settings());
        cliente.login();
        bool guardou = true;
        try {
            cliente.upload(QByteArray("novo"), QStringLiteral("/Anexo-1.pdf"));
        } catch (const net::FtpError& e) {
            guardou = false;
            EXPECT_FALSE(e.text().isEmpty());
        }
        EXPECT_EQ(guardou, c.guarda);
        EXPECT_EQ(QDir(servidor.root()).entryList(QDir::Files), c.arquivos);
        EXPECT_EQ(le(nome), c.conteudo);
    }
}

// A reply is shown in a message: it reaches it without control characters
// and cut to a readable length, its beginning kept.
TEST(FtpClientReply, AReplyReachesTheErrorCutAndWithoutControlCharacters)
{
    testsupport::LoopbackFtpServer servidor{QStringLiteral("markupreply")};
    ASSERT_TRUE(servidor.started());
    net::FtpClient cliente(servidor.settings());
    cliente.login();
    try {
        cliente.upload(QByteArray("novo"), QStringLiteral("/Anexo-1.pdf"));
        FAIL() << "stored";
    } catch (const net::FtpError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("550 <b>Cota</b><!-- [31m x")))
            << e.text().left(80).toStdString();
        EXPECT_LE(e.text().size(), 301);
        EXPECT_TRUE(e.text().endsWith(QChar(0x2026)));
        for (const QChar c : e.text())
            EXPECT_NE(c.category(), QChar::Other_Control) << int(c.unicode());
    }
}

} // namespace
