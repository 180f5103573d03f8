#pragma once

#include <QSqlDatabase>
#include <functional>

namespace db {

class DbError;

// One save: the way every window and component writes its work.
//
// With no transaction running, the save starts one, commits it when the work
// ends and rolls it back when the work throws. Inside a caller's transaction it
// runs the work under a savepoint instead: released when the work ends, rolled
// back to when it throws, and the caller's transaction is never committed nor
// rolled back here; its owner ends it.
//
// Keys "largest plus one" read inside the work may be taken by another station
// before the insert: with retryOnDuplicateKey, a save that started its own
// transaction runs the work once more in a new transaction when it fails on a
// duplicate key. A joined save never retries: the caller's earlier work would
// have to be done again too.
class Save
{
public:
    explicit Save(QSqlDatabase database);

    // Runs after the rollback of a failed attempt, before a retry or the
    // error leaves run(): where the work's own state is put back.
    Save& afterFailure(std::function<void()> undo);
    // allow, asked after the rollback with the error, may refuse the retry
    // (the work's own state may no longer fit another attempt).
    Save& retryOnDuplicateKey(std::function<bool(const DbError&)> allow = {});
    // Whether a duplicate key met now would start the work over: asked by the
    // work, so that it keeps back its own report of that error.
    bool mayRetry() const { return m_mayRetry; }
    // Whether this save started the transaction (false when it joined one).
    bool startedTransaction() const { return m_started; }
    // How many saves this thread committed in a transaction of their own (a
    // connection is used by the thread that opened it), leaving out what a
    // reconnection's steps commit (setReconnectStep): compared before and
    // after a step, it says whether that step stored anything for good.
    static unsigned long long commits();

    void run(const std::function<void()>& work);

private:
    QSqlDatabase m_db;
    bool m_retry = false;
    std::function<bool(const DbError&)> m_allow;
    std::function<void()> m_undo;
    bool m_mayRetry = false;
    bool m_started = false;
};

// A save without retry: run(work) through a Save of its own.
void save(const QSqlDatabase& database, const std::function<void()>& work);

} // namespace db
