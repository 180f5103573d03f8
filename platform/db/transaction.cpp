#include "platform/db/transaction.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/reconnection_p.h"
#include "platform/db/sql.h"
#include "platform/db/sqltrace.h"
#include "platform/db/statementrecorder.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <libpq-fe.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

enum class TxStatus { None, Running, Aborted };

// The connections whose transaction Transaction::start began and no commit or
// rollback has ended yet. Asked only when the session is gone and the server
// can no longer say.
struct StartedTransactions
{
    QMutex mutex;
    QSet<QString> names;

    static StartedTransactions& instance()
    {
        static StartedTransactions s;
        return s;
    }
    void set(const QString& name, bool started)
    {
        QMutexLocker lock(&mutex);
        if (started)
            names.insert(name);
        else
            names.remove(name);
    }
    bool contains(const QString& name)
    {
        QMutexLocker lock(&mutex);
        return names.contains(name);
    }
};

TxStatus transactionStatus(const QSqlDatabase& database)
{
    // A transaction of a lost session is over on the server, but the program
    // still has to end it: until then it counts as failed.
    if (pgConnectionBroken(database))
        return StartedTransactions::instance().contains(database.connectionName())
                   ? TxStatus::Aborted
                   : TxStatus::None;
    if (!database.isOpen())
        return TxStatus::None;
    if (sqlite3* handle = sqliteHandle(database))
        return sqlite3_get_autocommit(handle) == 0 ? TxStatus::Running : TxStatus::None;
    if (PGconn* conn = pgHandle(database)) {
        switch (PQtransactionStatus(conn)) {
        case PQTRANS_INTRANS:
        case PQTRANS_ACTIVE:
            return TxStatus::Running;
        case PQTRANS_INERROR:
            return TxStatus::Aborted;
        default:
            return TxStatus::None;
        }
    }
    return TxStatus::None;
}

// The failure marks, by connection name. A mark outlives its transaction only
// until the next start, commit or rollback clears it.
struct FailureMarks
{
    QMutex mutex;
    std::map<QString, DbError> marks;

    static FailureMarks& instance()
    {
        static FailureMarks m;
        return m;
    }
    void set(const QString& name, const DbError& error)
    {
        QMutexLocker lock(&mutex);
        marks.try_emplace(name, error); // the first failure is the cause
    }
    void clear(const QString& name)
    {
        QMutexLocker lock(&mutex);
        marks.erase(name);
    }
    std::optional<DbError> get(const QString& name)
    {
        QMutexLocker lock(&mutex);
        const auto it = marks.find(name);
        if (it == marks.end())
            return std::nullopt;
        return it->second;
    }
};

void execRaw(const QSqlDatabase& database, const QString& sql)
{
    const detail::StatementTrace trace(sql, {});
    QSqlQuery q(database);
    if (!q.exec(sql))
        throw DbError::fromStatement(database, q.lastError(), sql);
}

thread_local unsigned long long t_committedAfterLostAnswer = 0;
thread_local detail::CommitAnswerHook t_commitAnswerHook;

enum class Outcome { Committed, Aborted, Unknown };

// What the server did with the transaction whose COMMIT's answer was lost,
// asked on a new session. The old backend may still be ending it ('in
// progress'), and a server just back may refuse for a moment: asked again for
// a short while only, the person is waiting.
Outcome outcomeOf(const QSqlDatabase& database, qint64 id)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            reconnectIfLost(database);
            if (pgConnectionBroken(database))
                return Outcome::Unknown; // not a connection the layer can reopen
            const QVariant status = selectValue(database, QStringLiteral("SELECT txid_status(:I)"),
                                                {{QStringLiteral("I"), id}});
            if (status.toString() == QLatin1String("committed"))
                return Outcome::Committed;
            if (status.toString() == QLatin1String("aborted"))
                return Outcome::Aborted;
            if (status.isNull()) // too old for the server to know
                return Outcome::Unknown;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::ConnectionLost)
                return Outcome::Unknown;
        }
        if (waited.elapsed() >= 2000)
            return Outcome::Unknown;
        QThread::msleep(100);
    }
}

} // namespace

namespace detail {

CommitAnswerHook setCommitAnswerHook(CommitAnswerHook hook)
{
    return std::exchange(t_commitAnswerHook, std::move(hook));
}

} // namespace detail

void markStatementFailed(const QSqlDatabase& database, const DbError& error)
{
    if (transactionStatus(database) != TxStatus::None)
        FailureMarks::instance().set(database.connectionName(), error);
}

void markStatementFailed(const QSqlDatabase& database)
{
    markStatementFailed(database,
                        DbError(DbError::Kind::Other, QString(),
                                QStringLiteral("uma instrução falhou dentro da transação")));
}

bool transactionFailed(const QSqlDatabase& database)
{
    const TxStatus status = transactionStatus(database);
    if (status == TxStatus::Aborted)
        return true;
    return status == TxStatus::Running &&
           FailureMarks::instance().get(database.connectionName()).has_value();
}

bool Transaction::isRunning() const
{
    return transactionStatus(m_db) != TxStatus::None;
}

bool Transaction::start()
{
    reconnectIfLost(m_db);
    if (isRunning())
        return false;
    FailureMarks::instance().clear(m_db.connectionName());
    execRaw(m_db, Dialect::of(m_db).beginTransaction());
    StartedTransactions::instance().set(m_db.connectionName(), true);
    return true;
}

void Transaction::commit()
{
    if (!isRunning()) {
        ended();
        return;
    }
    if (transactionFailed(m_db)) {
        const std::optional<DbError> cause = FailureMarks::instance().get(m_db.connectionName());
        rollback();
        throw DbError(cause ? cause->kind() : DbError::Kind::Other,
                      cause ? cause->code() : QString(),
                      QStringLiteral("A transação foi desfeita porque uma instrução falhou: %1")
                          .arg(cause ? cause->text() : QStringLiteral("o servidor a abortou")),
                      cause ? cause->statement() : QString());
    }
    // The transaction's id, to ask the server about it should the COMMIT's
    // answer be lost; none when it wrote nothing, so that nothing hangs on it.
    std::optional<qint64> id;
    std::optional<DbError> failure;
    if (pgHandle(m_db)) {
        QSqlQuery q(m_db);
        const QString idSql = QStringLiteral("SELECT txid_current_if_assigned()");
        const detail::StatementTrace trace(idSql, {});
        if (!q.exec(idSql))
            failure = DbError::fromSqlError(m_db, q.lastError(), idSql);
        else if (q.next() && !q.isNull(0))
            id = q.value(0).toLongLong();
    }
    if (!failure) {
        QSqlQuery q(m_db);
        const QString commitSql = QStringLiteral("COMMIT");
        const bool committed = [&] {
            const detail::StatementTrace trace(commitSql, {});
            return q.exec(commitSql);
        }();
        // Worded while the transaction still counts as the program's.
        if (!committed)
            failure = DbError::fromSqlError(m_db, q.lastError(), commitSql);
        else if (t_commitAnswerHook && t_commitAnswerHook(m_db))
            failure = lostDuringSave(commitSql);
    }
    ended();
    if (failure) {
        // A failed commit leaves SQLite's transaction open; end it so the
        // connection is usable again.
        if (isRunning())
            rollback();
        if (!id || failure->kind() != DbError::Kind::ConnectionLost)
            throw *failure;
        // The session went with the COMMIT's answer; the server kept the
        // transaction's outcome.
        switch (outcomeOf(m_db, *id)) {
        case Outcome::Committed:
            if (!detail::reconnecting())
                ++t_committedAfterLostAnswer;
            break;
        case Outcome::Aborted:
            throw *failure;
        case Outcome::Unknown:
            throw commitOutcomeUnknown();
        }
    }
    detail::closeDeferredCursors(m_db);
    StatementRecorder::committed();
}

unsigned long long Transaction::committedAfterLostAnswer()
{
    return t_committedAfterLostAnswer;
}

void Transaction::ended()
{
    FailureMarks::instance().clear(m_db.connectionName());
    StartedTransactions::instance().set(m_db.connectionName(), false);
}

void Transaction::rollback()
{
    ended();
    // A lost session took its transaction with it: nothing is left to undo.
    if (!isRunning() || pgConnectionBroken(m_db))
        return;
    execRaw(m_db, QStringLiteral("ROLLBACK"));
    detail::closeDeferredCursors(m_db);
}

TransactionGuard::TransactionGuard(QSqlDatabase database) : m_tx(std::move(database))
{
    m_started = m_tx.start();
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        m_tx.rollback();
    } catch (...) {
        // Nothing more can be done from a destructor; the error that brought us
        // here is the one the caller sees.
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    m_tx.commit();
}

Savepoint::Savepoint(QSqlDatabase database) : m_db(std::move(database))
{
    static std::atomic<int> counter{0};
    m_name = QStringLiteral("sp_%1").arg(++counter);
    m_failedBefore = transactionFailed(m_db);
    execRaw(m_db, QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done)
        return;
    try {
        rollback();
    } catch (...) {
    }
}

void Savepoint::release()
{
    m_done = true;
    // Work under the savepoint that ended the transaction took it along.
    if (!Transaction(m_db).isRunning())
        return;
    execRaw(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback()
{
    m_done = true;
    if (!Transaction(m_db).isRunning())
        return;
    execRaw(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    execRaw(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    // What failed under the savepoint is undone with it.
    if (!m_failedBefore)
        FailureMarks::instance().clear(m_db.connectionName());
}

} // namespace db
