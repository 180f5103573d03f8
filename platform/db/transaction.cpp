#include "platform/db/transaction.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <atomic>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"

namespace db {

namespace {

void execRaw(const QSqlDatabase& database, const QString& sql)
{
    QSqlQuery q(database);
    if (!q.exec(sql))
        throw DbError::fromSqlError(database, q.lastError(), sql);
}

} // namespace

bool Transaction::isRunning() const
{
    if (!m_db.isOpen())
        return false;
    const QVariant h = m_db.driver()->handle();
    if (!h.isValid())
        return false;
    if (qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
        return handle && sqlite3_get_autocommit(handle) == 0;
    }
    // libpq declares PGconn as a typedef of struct pg_conn, which is the name Qt records.
    if (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0) {
        PGconn* conn = *static_cast<PGconn* const*>(h.constData());
        if (!conn)
            return false;
        const PGTransactionStatusType s = PQtransactionStatus(conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    return false;
}

bool Transaction::start()
{
    if (isRunning())
        return false;
    execRaw(m_db, Dialect::of(m_db).beginTransaction());
    return true;
}

void Transaction::commit()
{
    if (!isRunning())
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const DbError e = DbError::fromSqlError(m_db, q.lastError(), QStringLiteral("COMMIT"));
        // A failed commit leaves SQLite's transaction open; end it so the
        // connection is usable again.
        if (isRunning())
            rollback();
        throw e;
    }
    detail::closeDeferredCursors(m_db);
}

void Transaction::rollback()
{
    if (!isRunning())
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
    execRaw(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback()
{
    m_done = true;
    if (!Transaction(m_db).isRunning())
        return;
    execRaw(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    execRaw(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

} // namespace db
