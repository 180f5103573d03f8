#pragma once

// A library debt service on 127.0.0.1 (a free port), answering every
// connection as told. It runs in its own thread: the check it serves blocks
// the test's thread while it waits.

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <semaphore>

namespace testsupport {

class BibliotecaFake : public QThread
{
public:
    enum class Resposta {
        Sim,          // "Sim" followed by more text
        SIM,          // "SIM": other capitals are no debt
        Nao,          // "Não"
        Curta,        // two characters only, then closes
        Silencio,     // reads the request and never answers
        Interrompida, // "S", then "i", then silence with the connection open
        FechaLogo,    // closes as soon as the connection is made
    };

    explicit BibliotecaFake(Resposta r = Resposta::Nao) : m_resposta(r)
    {
        start();
        m_pronto.acquire();
    }
    ~BibliotecaFake() override
    {
        m_parar = true;
        wait();
    }

    quint16 porta() const { return m_porta; }
    void responde(Resposta r) { m_resposta = r; }
    // The answer to one person code; the others get the general one.
    void respondePara(qlonglong codPessoa, Resposta r)
    {
        QMutexLocker l(&m_mutex);
        m_porCodigo.insert(QByteArray::number(codPessoa), r);
    }
    // Every request received, in order.
    QList<QByteArray> pedidos() const
    {
        QMutexLocker l(&m_mutex);
        return m_pedidos;
    }

protected:
    void run() override
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        m_porta = servidor.serverPort();
        m_pronto.release();
        while (!m_parar) {
            if (!servidor.waitForNewConnection(20))
                continue;
            QTcpSocket* s = servidor.nextPendingConnection();
            atende(*s);
            delete s;
        }
    }

private:
    void atende(QTcpSocket& s)
    {
        const Resposta r = m_resposta;
        if (r == Resposta::FechaLogo) {
            s.abort();
            return;
        }
        QByteArray pedido;
        while (!m_parar && !pedido.endsWith('$') && s.state() == QAbstractSocket::ConnectedState)
            if (s.waitForReadyRead(20))
                pedido += s.readAll();
        Resposta resposta = r;
        {
            QMutexLocker l(&m_mutex);
            m_pedidos.append(pedido);
            resposta = m_porCodigo.value(pedido.chopped(pedido.endsWith('$') ? 1 : 0), r);
        }
        switch (resposta) {
        case Resposta::Sim:
            s.write("Sim - 2 exemplares em atraso");
            break;
        case Resposta::SIM:
            s.write("SIM");
            break;
        case Resposta::Nao:
            s.write(QStringLiteral("Não").toUtf8());
            break;
        case Resposta::Curta:
            s.write("Si");
            break;
        case Resposta::Interrompida:
            for (const char* parte : {"S", "i"}) {
                s.write(parte);
                s.waitForBytesWritten(1000);
                QThread::msleep(20);
            }
            [[fallthrough]];
        case Resposta::Silencio:
            while (!m_parar && s.state() == QAbstractSocket::ConnectedState)
                s.waitForReadyRead(20);
            return;
        case Resposta::FechaLogo:
            break;
        }
        s.waitForBytesWritten(1000);
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(1000);
    }

    std::atomic<Resposta> m_resposta;
    std::atomic<bool> m_parar{false};
    std::atomic<quint16> m_porta{0};
    std::binary_semaphore m_pronto{0};
    mutable QMutex m_mutex;
    QList<QByteArray> m_pedidos;
    QHash<QByteArray, Resposta> m_porCodigo;
};

} // namespace testsupport
