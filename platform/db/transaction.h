#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace db {

class DbError;

// A statement failed inside the connection's running transaction: the
// transaction is marked failed, so that its commit rolls back and throws
// instead of keeping half the work (SQLite) or reporting success for work the
// engine already discarded (PostgreSQL). Every path that runs statements calls
// it when a statement fails; a savepoint that is rolled back to takes the mark
// back. Does nothing when no transaction is running.
void markStatementFailed(const QSqlDatabase& database, const DbError& error);
void markStatementFailed(const QSqlDatabase& database);
// Whether the running transaction of the connection is marked failed.
bool transactionFailed(const QSqlDatabase& database);

// The transaction of one connection. It keeps no state of its own: whether a
// transaction is running is asked of the engine, so that work started through
// any path of the connection is seen. start() joins a running transaction
// (starting none), and whoever commits or rolls back ends the transaction,
// also one it joined: saves therefore go through db::Save (save.h), which
// works under a savepoint inside a caller's transaction and never ends it.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase database) : m_db(std::move(database)) {}

    bool isRunning() const;
    // Starts a transaction unless one is running; true when it started one.
    bool start();
    // Commits; a transaction marked failed is rolled back instead and the
    // failure is thrown (DbError with the failed statement's kind and code).
    // On PostgreSQL a COMMIT whose answer is lost with the session is asked
    // of the server again, by the transaction's id, on a new session: stored,
    // it returns as any commit (and committedAfterLostAnswer() goes up);
    // not stored, the loss is thrown as for any statement of the save; not
    // known, a ConnectionLost saying so and how to look (commitOutcomeUnknown).
    void commit();
    void rollback(); // does nothing when none is running

    // How many commits of this thread lost the server's answer and were found
    // stored (per thread, like Save::commits): compared before and after a
    // save, it says that the person must be told the save was stored.
    static unsigned long long committedAfterLostAnswer();

private:
    void ended(); // the transaction is over for the program: marks cleared
    QSqlDatabase m_db;
};

// Scoped convenience over Transaction: starts one unless running and, when it
// leaves scope without commit(), rolls back what is running.
class TransactionGuard
{
public:
    explicit TransactionGuard(QSqlDatabase database);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();
    bool startedHere() const { return m_started; }

private:
    Transaction m_tx;
    bool m_started = false;
    bool m_done = false;
};

// A savepoint inside the running transaction: released by release(), rolled
// back to when it leaves scope unreleased. Needs a running transaction.
class Savepoint
{
public:
    explicit Savepoint(QSqlDatabase database);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();
    void rollback();

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_done = false;
    bool m_failedBefore = false; // the transaction's mark when the savepoint was set
};

namespace detail {

// Tests only: run on this thread right after a COMMIT returned. When it
// returns true it has ended the session, and the commit goes on as one whose
// answer was lost after the server had committed.
using CommitAnswerHook = std::function<bool(const QSqlDatabase&)>;
// Installs hook (an empty one removes it) and returns the one it replaces.
CommitAnswerHook setCommitAnswerHook(CommitAnswerHook hook);

} // namespace detail

} // namespace db
