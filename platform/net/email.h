#pragma once

#include "platform/util/peererror.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace net {

struct EmailSettings
{
    QString host; // empty: no mail server configured
    int port = 25;
    // An account, when the server asks for one; never written to a log or a
    // message.
    QString user;
    QString password;
    // STARTTLS is required before anything else is sent.
    bool startTls = false;
    // The longest one delivery may take, from connecting to the server's
    // last reply.
    int timeoutS = 30;
};

// A delivery that failed: the text says what, never the account. A failure
// of the mail server (or of its settings), not of the program.
class EmailError : public util::PeerError
{
public:
    explicit EmailError(const QString& message)
        : util::PeerError(util::PeerError::Source::MailServer, message), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The addresses of a comma-separated list, each cut at its first line break,
// empty places left out.
QStringList emailAddresses(const QString& list);

// The message as it is sent: the headers From, To, Date (RFC 5322), Subject
// (an RFC 2047 word, so that any text travels), a mailer line and the MIME
// headers of a UTF-8 text in base64; then the lines of the body. Header
// values lose their CR and LF, so that no value can add a header.
QByteArray composeEmail(const QString& from, const QString& to, const QString& subject,
                        const QStringList& lines, const QDateTime& date);

// Sends one plain-text message over SMTP (libcurl), dated now, from `from` to
// each address of the comma-separated `to`. Throws EmailError when no
// address is left, the server cannot be reached, does not answer within the
// deadline or refuses the message.
void EnviaEmail(const EmailSettings& settings, const QString& from, const QString& to,
                const QString& subject, const QStringList& lines);

} // namespace net
