#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

struct sqlite3;
struct pg_conn;
typedef struct pg_conn PGconn;

namespace db {

// The engine's own handle behind a Qt connection: null when the connection
// is of the other engine (or closed).
sqlite3* sqliteHandle(const QSqlDatabase& database);
PGconn* pgHandle(const QSqlDatabase& database);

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

namespace detail {

// A PostgreSQL cursor to close once the connection's transaction has ended
// (inside a failed transaction nothing else can run).
void deferCursorClose(const QSqlDatabase& database, const QString& cursor);
// Closes the deferred cursors when no transaction is running.
void closeDeferredCursors(const QSqlDatabase& database);

} // namespace detail

} // namespace db
