#pragma once

#include "platform/db/sql.h"
#include "platform/db/transaction.h"

#include <QSqlDatabase>

namespace testsupport {

// From the next commit of this thread on, the `vez`-th one loses its answer
// once the server committed: its session is ended through `outra`
// (PostgreSQL). The hook it replaced is back when it leaves scope.
class PerdeARespostaDoCommit
{
public:
    explicit PerdeARespostaDoCommit(const QSqlDatabase& outra, int vez = 1)
    {
        m_anterior =
            db::detail::setCommitAnswerHook([outra, vez, n = 0](const QSqlDatabase& d) mutable {
                if (++n != vez)
                    return false;
                const QVariant pid = db::selectValue(d, QStringLiteral("SELECT pg_backend_pid()"));
                db::selectValue(outra, QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"),
                                {{QStringLiteral("P"), pid}});
                return true;
            });
    }
    ~PerdeARespostaDoCommit() { db::detail::setCommitAnswerHook(m_anterior); }
    PerdeARespostaDoCommit(const PerdeARespostaDoCommit&) = delete;
    PerdeARespostaDoCommit& operator=(const PerdeARespostaDoCommit&) = delete;

private:
    db::detail::CommitAnswerHook m_anterior;
};

} // namespace testsupport
