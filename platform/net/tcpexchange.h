#pragma once

#include "platform/util/peererror.h"

#include <QByteArray>
#include <QString>

namespace net {

// A short request-and-answer service on TCP (the library-debt service).
struct TcpSettings
{
    QString host;
    int port = 0;
    // The longest the whole exchange may take: connecting, sending, reading.
    int timeoutMs = 5000;
};

// An exchange that did not end in an answer. The text names the kind and,
// where there is one, the socket's own error; never the request. A failure
// of the library's service, not of the program.
class TcpError : public util::PeerError
{
public:
    enum class Kind {
        NotConfigured, // no host to talk to
        Connect,       // refused, unreachable, name not found
        Timeout,       // the peer did not answer within the bound
        Closed,        // the peer closed or reset the connection before answering
        Socket,        // any other socket error
    };

    TcpError(Kind kind, const QString& message)
        : util::PeerError(util::PeerError::Source::Library, message), m_kind(kind),
          m_message(message)
    {
    }
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// Connects, sends the request and reads until `wanted` bytes arrived or the
// peer closed after sending something; the answer is what arrived, at most
// `maxAnswer` bytes. Blocks the calling thread within settings.timeoutMs; an
// answer still open when the bound runs out is a Timeout, however much of it
// came. The connection is closed before returning. Throws TcpError.
QByteArray exchange(const TcpSettings& settings, const QByteArray& request, qsizetype wanted,
                    qsizetype maxAnswer);

} // namespace net
