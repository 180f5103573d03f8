#pragma once

#include "platform/util/peererror.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QIODevice;

namespace net {

struct FtpSettings
{
    QString host;
    int port = 21;
    QString user;
    QString password;
    // Explicit TLS (AUTH TLS on the plain port) for the control and data channels.
    bool tls = false;
    // The longest one operation may take, from connecting to its last byte;
    // it bounds connecting and each server reply too.
    int timeoutS = 300;
};

// An operation the server refused or that failed. The text is the server's
// last reply (or the transfer error when the server said nothing, or what the
// client found wrong), never the password, without control characters and cut
// to 300 characters; the kind says what failed. A failure of the server, not
// of the program.
class FtpError : public util::PeerError
{
public:
    enum class Kind {
        Refused,    // the server answered the command with an error
        Login,      // the server refused the account
        Connect,    // no connection, or the server never answered
        Timeout,    // the operation outran its deadline
        Stopped,    // the progress callback asked to stop
        Incomplete, // fewer or more bytes than announced
        Local,      // the local file could not be read or written
    };

    FtpError(Kind kind, const QString& message)
        : util::PeerError(util::PeerError::Source::DocumentServer, message), m_kind(kind),
          m_message(message)
    {
    }
    explicit FtpError(const QString& message) : FtpError(Kind::Refused, message) {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// One FTP session on libcurl: passive mode, binary transfers (TYPE I). Paths
// are server paths ("/folder/file"); a path with CR, LF or NUL is refused
// before anything is sent, as it would smuggle a command.
class FtpClient
{
public:
    // Told the bytes moved so far and the total (0 when not known); returns
    // false to stop the transfer.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit FtpClient(FtpSettings settings);
    ~FtpClient(); // logs out
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Called during the transfers of upload() and download(); none by default.
    void setProgress(Progress progress);

    // Connects and logs in. Throws FtpError (Login when the account is refused).
    void login();
    // Stores the local file under a temporary name beside remotePath, checks
    // its size there and renames it over remotePath, so that a failed or
    // stopped upload leaves an older file of that name as it was. A rename
    // refused or left unanswered leaves no copy under either name. Throws
    // FtpError.
    void upload(const QString& localPath, const QString& remotePath);
    // The same for bytes already read: what is stored is exactly `data`.
    void upload(const QByteArray& data, const QString& remotePath);
    // The size the server reports; nullopt when the server has no such file.
    // Throws FtpError when the question itself fails.
    std::optional<qint64> size(const QString& remotePath);
    // Writes the file into `to` as it arrives. `expectedSize` is the size the
    // server announced: a transfer that runs longer is cut there and one that
    // ends shorter is refused (Incomplete). Throws FtpError.
    void download(const QString& remotePath, QIODevice& to, qint64 expectedSize);
    // True when the server accepted the deletion.
    bool remove(const QString& remotePath);
    // Gives a stored file another name (replacing a file of that name); true
    // when the server accepted it.
    bool rename(const QString& fromPath, const QString& toPath);

    // The server's last reply line, or the transfer error when there was none,
    // as an FtpError's text has it.
    QString lastReply() const;
    // The address the connection reached (numeric, as connected); empty
    // before a connection.
    QString serverAddress() const;

private:
    void uploadFrom(QIODevice& source, qint64 size, const QString& remotePath);
    void removeUnrenamedCopy(const QString& partial, const QString& remotePath, qint64 bytes);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace net
