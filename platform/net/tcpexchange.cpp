/*
 * Carries out one request and one answer over a blocking TCP socket. Connecting, sending and
 * reading run in that order against a single deadline, so each wait gets only the time the earlier
 * ones left over. Failures leave as a TcpError, but a peer that closes after sending something
 * still yields an answer.
 */
#include "platform/net/tcpexchange.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace net {

namespace {

int restante(const QDeadlineTimer& prazo)
{
    // Qt's waitFor calls take -1 as a wait without limit, so the result is kept at 0 or above.
    return int(qMax<qint64>(0, prazo.remainingTime()));
}

[[noreturn]] void falha(TcpError::Kind kind, const QString& texto, const QTcpSocket& s)
{
    const QString motivo = s.errorString();
    throw TcpError(kind, motivo.isEmpty() ? texto : texto + QStringLiteral(": ") + motivo);
}

} // namespace

QByteArray exchange(const TcpSettings& settings, const QByteArray& request, qsizetype wanted,
                    qsizetype maxAnswer)
{
    if (settings.host.trimmed().isEmpty() || settings.port <= 0)
        throw TcpError(TcpError::Kind::NotConfigured,
                       QStringLiteral("O endereço do serviço não está configurado."));
    // A timeout of zero or below becomes 1 ms; -1 would otherwise make a deadline that never
    // expires.
    const QDeadlineTimer prazo(qMax(1, settings.timeoutMs));
    QTcpSocket s;
    s.connectToHost(settings.host.trimmed(), quint16(settings.port));
    if (!s.waitForConnected(restante(prazo))) {
        const bool tempo = s.error() == QAbstractSocket::SocketTimeoutError || prazo.hasExpired();
        s.abort();
        if (tempo)
            throw TcpError(TcpError::Kind::Timeout,
                           QStringLiteral("O serviço não respondeu ao pedido de conexão a tempo."));
        falha(TcpError::Kind::Connect, QStringLiteral("Não foi possível conectar ao serviço"), s);
    }
    s.write(request);
    while (s.bytesToWrite() > 0) {
        if (!s.waitForBytesWritten(restante(prazo))) {
            s.abort();
            if (prazo.hasExpired())
                throw TcpError(TcpError::Kind::Timeout,
                               QStringLiteral("O serviço não recebeu o pedido a tempo."));
            falha(TcpError::Kind::Closed, QStringLiteral("A conexão com o serviço caiu"), s);
        }
    }
    QByteArray answer;
    // With 500 bytes wanted and a maximum of 200, reading stops at 200.
    const qsizetype alvo = qMin(wanted, maxAnswer);
    while (answer.size() < alvo) {
        // Bytes may already sit in the socket's buffer, and waitForReadyRead waits for new ones,
        // so it is called only when the buffer is empty.
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(restante(prazo))) {
            // Worked out before abort(), which itself leaves the socket unconnected and would make
            // a timeout look like a close by the peer.
            const bool fechou = s.error() == QAbstractSocket::RemoteHostClosedError ||
                                s.state() != QAbstractSocket::ConnectedState;
            s.abort();
            // A short answer the peer ended by closing is whole; one still
            // open when the bound ran out was cut, and cannot be read.
            if (fechou && !answer.isEmpty())
                return answer;
            if (prazo.hasExpired() && !fechou)
                throw TcpError(TcpError::Kind::Timeout,
                               answer.isEmpty()
                                   ? QStringLiteral("O serviço não respondeu a tempo.")
                                   : QStringLiteral("O serviço não terminou a resposta a tempo."));
            throw TcpError(TcpError::Kind::Closed,
                           QStringLiteral("O serviço fechou a conexão sem responder."));
        }
        answer += s.read(alvo - answer.size());
    }
    s.abort();
    return answer;
}

} // namespace net
