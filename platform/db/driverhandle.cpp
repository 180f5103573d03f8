/*
 * Reaches through a Qt connection to the sqlite3 or libpq handle beneath it and builds on that
 * handle. A canceller takes its handles when constructed, so cancel() never touches the
 * QSqlDatabase; for PostgreSQL it also leaves a mark that takeCancelRequest reads and clears. The
 * marks and the deferred cursors are shared by all threads, each under its own mutex, while the
 * wait hook is per thread and needs no lock.
 */
#include "platform/db/driverhandle.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    if (!database.driver())
        return nullptr;
    const QVariant h = database.driver()->handle();
    // The type name is checked before the cast, since constData() is untyped and another driver's
    // handle would be read as the wrong pointer.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

PGconn* pgHandle(const QSqlDatabase& database)
{
    if (!database.driver())
        return nullptr;
    const QVariant h = database.driver()->handle();
    if (h.isValid() &&
        (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0))
        return *static_cast<PGconn* const*>(h.constData());
    return nullptr;
}

bool pgConnectionBroken(const QSqlDatabase& database)
{
    if (database.driverName() != QLatin1String("QPSQL"))
        return false;
    PGconn* conn = pgHandle(database);
    return !database.isOpen() || !conn || PQstatus(conn) != CONNECTION_OK;
}

namespace {

QMutex g_cancelMutex;
QSet<PGconn*> g_cancelRequests;

} // namespace

void noteCancelRequest(PGconn* conn)
{
    QMutexLocker lock(&g_cancelMutex);
    g_cancelRequests.insert(conn);
}

bool takeCancelRequest(PGconn* conn)
{
    if (!conn)
        return false;
    QMutexLocker lock(&g_cancelMutex);
    // The marks form a set, so two cancels before one take count as one; remove() tests and clears
    // under the same lock.
    return g_cancelRequests.remove(conn);
}

struct QueryCanceller::State
{
    sqlite3* sqlite = nullptr;
    PGconn* conn = nullptr;
    PGcancel* pg = nullptr;
    ~State()
    {
        // Copies of a canceller share this state, so the cancel object is freed once, with the
        // last copy.
        if (pg)
            PQfreeCancel(pg);
    }
};

QueryCanceller::QueryCanceller(const QSqlDatabase& database) : m_state(std::make_shared<State>())
{
    m_state->sqlite = sqliteHandle(database);
    if (PGconn* conn = pgHandle(database)) {
        m_state->conn = conn;
        m_state->pg = PQgetCancel(conn);
    }
}

void QueryCanceller::cancel() const
{
    if (!m_state)
        return;
    // Both calls are documented as safe from another thread.
    if (m_state->sqlite)
        sqlite3_interrupt(m_state->sqlite);
    if (m_state->pg) {
        // Noted before the request goes out, so that the reading thread finds the mark when its
        // statement fails.
        noteCancelRequest(m_state->conn);
        char error[256];
        PQcancel(m_state->pg, error, sizeof error);
    }
}

namespace {
thread_local WaitHook* g_waitHook = nullptr;
}

WaitHook::WaitHook(std::function<void()> tick) : m_tick(std::move(tick)), m_outer(g_waitHook)
{
    g_waitHook = this;
}

WaitHook::~WaitHook()
{
    // Hooks must end in the reverse order of their making, on the same thread, or a dead one could
    // become current.
    g_waitHook = m_outer;
}

WaitHook* WaitHook::current()
{
    return g_waitHook;
}

namespace detail {

namespace {

QMutex g_mutex;
QHash<QString, QStringList> g_deferred; // connection name -> cursors

} // namespace

void deferCursorClose(const QSqlDatabase& database, const QString& cursor)
{
    QMutexLocker lock(&g_mutex);
    g_deferred[database.connectionName()].append(cursor);
}

void closeDeferredCursors(const QSqlDatabase& database)
{
    PGconn* conn = pgHandle(database);
    // Outside the idle state the names stay listed for a later call.
    if (!conn || PQtransactionStatus(conn) != PQTRANS_IDLE)
        return;
    QStringList cursors;
    {
        QMutexLocker lock(&g_mutex);
        const auto it = g_deferred.find(database.connectionName());
        if (it == g_deferred.end())
            return;
        // Moved out under the lock, so that the round trips to the server below run without
        // holding it.
        cursors = std::move(*it);
        g_deferred.erase(it);
    }
    // The names are the layer's own ("trelmo_cursor_N"); a cursor already
    // gone with its session makes CLOSE fail harmlessly outside a transaction.
    for (const QString& c : cursors)
        PQclear(PQexec(conn, ("CLOSE " + c).toLatin1().constData()));
}

} // namespace detail

} // namespace db
