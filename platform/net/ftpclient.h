#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace net {

struct FtpSettings
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    // Explicit TLS (AUTH TLS on the plain port) for the control and data channels.
    bool tls = false;
    // Applies to connecting, to each server reply and to a stalled transfer.
    int timeoutS = 300;
};

// A transfer the server refused or that failed; the text is the server's last
// reply (or the transfer error when the server said nothing), never the password.
class FtpError : public std::runtime_error
{
public:
    explicit FtpError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One FTP session on libcurl: passive mode, binary transfers (TYPE I). Paths
// are server paths ("/folder/file"); a path with CR, LF or NUL is refused
// before anything is sent, as it would smuggle a command.
class FtpClient
{
public:
    explicit FtpClient(FtpSettings settings);
    ~FtpClient(); // logs out
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects and logs in; false when either fails (see lastReply()).
    bool login();
    // Stores the local file; an earlier interrupted upload of the same remote
    // path is continued from the size the server reports. Throws FtpError.
    void upload(const QString& localPath, const QString& remotePath);
    // The size the server reports; nullopt when it reports none (no such file).
    std::optional<qint64> size(const QString& remotePath);
    // The whole file in memory. Throws FtpError.
    QByteArray download(const QString& remotePath);
    // True when the server accepted the deletion.
    bool remove(const QString& remotePath);

    // The server's last reply line, or the transfer error when there was none.
    QString lastReply() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace net
