#pragma once

// A pyftpdlib server on 127.0.0.1 at a free port, serving a temporary root,
// stopped with the object or with the test's process. A mode makes it
// misbehave (see ftpserver.py): "trickle" moves file data a few bytes a second, "size:N" reports
// sizes N bytes off, "flip" stores what it receives with its last byte changed, "norename" refuses
// to rename a file onto a name starting with "Anexo-"; "droprename" does such a rename and drops
// the line without answering, "dropfirstrename" drops the line at the first one without renaming,
// and "loserename" loses the file and drops the line; "markupreply" refuses it with a long reply
// that looks like markup and holds control characters.

#include "platform/net/ftpclient.h"
#include "tests/support/helperprocess.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace testsupport {

class LoopbackFtpServer
{
public:
    explicit LoopbackFtpServer(const QString& mode = {})
    {
        m_password = QString::number(QRandomGenerator::global()->generate64(), 36);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FTP_TEST_USER"), m_user);
        env.insert(QStringLiteral("FTP_TEST_PASSWORD"), m_password);
        m_helper.process().setProcessEnvironment(env);
        QStringList arguments{testPath("TRELMO_FTPSERVER_SCRIPT"), root(), logPath()};
        if (!mode.isEmpty())
            arguments << mode;
        m_port = m_helper.start(arguments).toInt();
    }
    LoopbackFtpServer(const LoopbackFtpServer&) = delete;
    LoopbackFtpServer& operator=(const LoopbackFtpServer&) = delete;

    bool started() const { return m_port > 0; }
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString logPath() const { return m_dir.filePath(QStringLiteral("commands.log")); }
    // The account with every right, or the one that may only read.
    net::FtpSettings settings(bool readOnly = false) const
    {
        net::FtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        s.user = readOnly ? m_user + QStringLiteral("_ro") : m_user;
        s.password = m_password;
        s.timeoutS = 10;
        return s;
    }
    // The commands the server received so far.
    QStringList commands() const
    {
        QFile f(logPath());
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.contains("<- "))
                    out << QString::fromUtf8(line.mid(line.indexOf("<- ") + 3));
        return out;
    }

private:
    QTemporaryDir m_dir;
    bool m_rootMade = QDir(m_dir.path()).mkpath(QStringLiteral("root"));
    QString m_user = QStringLiteral("documentos");
    QString m_password;
    HelperProcess m_helper;
    int m_port = 0;
};

} // namespace testsupport
