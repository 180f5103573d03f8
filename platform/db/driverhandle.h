#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

struct sqlite3;
struct pg_conn;
typedef struct pg_conn PGconn;

namespace db {

// The engine's own handle behind a Qt connection: null when the connection
// is of the other engine (or closed).
sqlite3* sqliteHandle(const QSqlDatabase& database);
PGconn* pgHandle(const QSqlDatabase& database);

// A PostgreSQL connection that was open and is no more: the server ended the
// session (restart, terminated backend) or the network dropped it. Only what
// libpq has already seen counts; a sound or a SQLite connection is false.
bool pgConnectionBroken(const QSqlDatabase& database);

// Notes that the connection was asked to stop its statement (QueryCanceller
// does so itself).
void noteCancelRequest(PGconn* conn);
// Whether a QueryCanceller asked the connection to stop since the last call;
// the answer is taken (cleared). The server words a cancel and its own time
// limit alike (57014), so this tells them apart.
bool takeCancelRequest(PGconn* conn);

// Stops the statement running on a connection, from any thread: the reading
// it interrupts throws DbError of kind Canceled. Made in the connection's
// thread before the query starts (a search dialog keeps one for its button).
class QueryCanceller
{
public:
    QueryCanceller() = default;
    explicit QueryCanceller(const QSqlDatabase& database);

    void cancel() const;
    bool isValid() const { return m_state != nullptr; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// While one lives, the reads of its thread call tick() every so often as the
// engine works on a statement (PostgreSQL: while the result is awaited;
// SQLite: between steps of the statement), so that a window can stay
// responsive and offer to stop the read through a QueryCanceller. tick must
// not use the connection being read. Hooks nest; the innermost one ticks.
class WaitHook
{
public:
    explicit WaitHook(std::function<void()> tick);
    ~WaitHook();
    WaitHook(const WaitHook&) = delete;
    WaitHook& operator=(const WaitHook&) = delete;

    // The innermost hook of this thread, or null.
    static WaitHook* current();
    void tick() { m_tick(); }

private:
    std::function<void()> m_tick;
    WaitHook* m_outer;
};

namespace detail {

// A PostgreSQL cursor to close once the connection's transaction has ended
// (inside a failed transaction nothing else can run).
void deferCursorClose(const QSqlDatabase& database, const QString& cursor);
// Closes the deferred cursors when no transaction is running.
void closeDeferredCursors(const QSqlDatabase& database);

} // namespace detail

} // namespace db
