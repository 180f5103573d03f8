/*
 * Runs a piece of work all or nothing, either under a savepoint of a transaction already running
 * or in a transaction of its own. When the work fails, the rollback comes first, then the undo
 * callback, and then the error is thrown on or, for a permitted duplicate key, the loop goes round
 * once more. The options have to be set before run().
 */
#include "platform/db/save.h"

#include "platform/db/dberror.h"
#include "platform/db/reconnection_p.h"
#include "platform/db/transaction.h"

namespace db {

namespace {
thread_local unsigned long long t_commits = 0;
} // namespace

Save::Save(QSqlDatabase database) : m_db(std::move(database)) {}

unsigned long long Save::commits()
{
    return t_commits;
}

Save& Save::afterFailure(std::function<void()> undo)
{
    m_undo = std::move(undo);
    return *this;
}

Save& Save::retryOnDuplicateKey(std::function<bool(const DbError&)> allow)
{
    m_retry = true;
    m_allow = std::move(allow);
    return *this;
}

void Save::run(const std::function<void()>& work)
{
    Transaction tx(m_db);
    if (tx.isRunning()) {
        m_started = false;
        m_mayRetry = false;
        try {
            Savepoint sp(m_db);
            work();
            sp.release();
        } catch (...) {
            // The savepoint was rolled back to when it left scope.
            if (m_undo)
                m_undo();
            throw;
        }
        return;
    }
    m_started = true;
    // Ends a failed attempt; true when it may be tried again.
    const auto endAttempt = [&] {
        try {
            tx.rollback();
        } catch (...) {
            // The work's error is the one to report.
        }
        // Taken before it is cleared, so the undo callback already finds mayRetry() false.
        const bool mayRetry = m_mayRetry;
        m_mayRetry = false;
        if (m_undo)
            m_undo();
        return mayRetry;
    };
    for (bool first = true;; first = false) {
        tx.start();
        // True in the first attempt only: the work runs at most twice.
        m_mayRetry = m_retry && first;
        try {
            work();
            tx.commit();
            if (!detail::reconnecting())
                ++t_commits;
            m_mayRetry = false;
            return;
        } catch (const DbError& e) {
            // endAttempt() stands first so that the rollback and the undo happen for every
            // DbError; allow is asked only about a duplicate key that could still be retried.
            if (!endAttempt() || e.kind() != DbError::Kind::DuplicateKey ||
                (m_allow && !m_allow(e)))
                throw;
        } catch (...) {
            endAttempt();
            throw;
        }
    }
}

void save(const QSqlDatabase& database, const std::function<void()>& work)
{
    Save(database).run(work);
}

} // namespace db
