#pragma once

#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QHostAddress>
#include <QSqlDatabase>
#include <QTcpServer>

namespace alunostest {

// While alive, the `vez`-th COMMIT of the connection (counting from 1) is
// answered by the server, then its session and the way back to the server
// are lost: the program cannot know whether it stored anything (PostgreSQL
// only). `admin` ends the session; the connection's port is put back at the
// end.
class CommitIncerto
{
public:
    CommitIncerto(QSqlDatabase conexao, QSqlDatabase admin, int vez = 1)
        : m_conexao(std::move(conexao)), m_porta(m_conexao.port())
    {
        QTcpServer fechada;
        fechada.listen(QHostAddress::LocalHost);
        const int portaFechada = fechada.serverPort();
        fechada.close();
        m_anterior = db::detail::setCommitAnswerHook([this, admin, vez,
                                                      portaFechada](const QSqlDatabase& base) {
            if (base.connectionName() != m_conexao.connectionName() || ++m_commits != vez)
                return false;
            const QVariant pid = db::selectValue(base, QStringLiteral("SELECT pg_backend_pid()"));
            m_conexao.setPort(portaFechada);
            db::selectValue(admin, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                            {{QStringLiteral("P"), pid}});
            return true;
        });
    }
    ~CommitIncerto()
    {
        db::detail::setCommitAnswerHook(m_anterior);
        m_conexao.setPort(m_porta);
    }
    CommitIncerto(const CommitIncerto&) = delete;
    CommitIncerto& operator=(const CommitIncerto&) = delete;

private:
    QSqlDatabase m_conexao;
    int m_porta;
    int m_commits = 0;
    db::detail::CommitAnswerHook m_anterior;
};

} // namespace alunostest
