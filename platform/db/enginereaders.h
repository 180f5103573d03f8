#pragma once

#include "platform/db/field.h"
#include "platform/db/rowset.h"
#include "platform/db/rowstore.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Readers of a query's rows straight from the engines' C interfaces: each
// value is decoded once, by the column's declared type, into the compact
// cells of a new row (text is kept as the engine's UTF-8).

struct sqlite3;
struct sqlite3_stmt;

namespace db::detail {

// Gives the cells of a new row (one per column, at least, all null) to fill
// and the arena its text is kept in.
using RowSink = std::function<RowCells()>;

class RowReader
{
public:
    virtual ~RowReader() = default;
    virtual const std::vector<FieldDef>& columns() const = 0;
    // Reads up to max rows (every row for a negative max); the number read.
    virtual int fetch(int max, const RowSink& sink) = 0;
    virtual bool hasMore() const = 0;
    // Ends the reading and frees the engine's statement or cursor.
    virtual void close() = 0;
};

// SQLite: steps the statement as rows are asked for.
std::unique_ptr<RowReader> sqliteReader(const QSqlDatabase& database, const QString& sql,
                                        const QVariantMap& params);
// PostgreSQL: runs the statement and holds every row of its result.
std::unique_ptr<RowReader> pgReader(const QSqlDatabase& database, const QString& sql,
                                    const QVariantMap& params);
// PostgreSQL: a WITH HOLD cursor read in packets of FETCH; the first packet
// is read at once. Never outlives the connection's transaction.
std::unique_ptr<RowReader> pgCursorReader(const QSqlDatabase& database, const QString& sql,
                                          const QVariantMap& params, int packetRows);

// PostgreSQL, in one round trip (no statement prepared and freed on the
// server): a statement with its values bound, every row read, each value as
// Qt's driver would give it.
RowSet pgSelect(const QSqlDatabase& database, const QString& sql, const QVariantMap& params);
// The same for a statement that writes: the rows it changed.
int pgCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params);
// The same for a write with a RETURNING of the values it sent: the first
// row's values, each an invalid QVariant where the server stored the text
// sent, else as pgSelect reads it (a column padded, rounded, rewritten).
int pgCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
              const QVariantList& sent, QVariantList* stored);

// PostgreSQL: one statement of an apply, run once per row; from its second
// run on it is prepared on the server, and freed with the object.
class PgStatement
{
public:
    PgStatement(QSqlDatabase database, const QString& sql);
    ~PgStatement();
    PgStatement(const PgStatement&) = delete;
    PgStatement& operator=(const PgStatement&) = delete;
    // pgCommand's two forms: without sent, the rows changed.
    int command(const QVariantMap& params, const QVariantList* sent = nullptr,
                QVariantList* stored = nullptr);

private:
    QSqlDatabase m_db;
    QString m_sql;
    QByteArray m_name;
    QStringList m_names;
    int m_runs = 0;
};

// SQLite, on the engine's own interface (Qt's driver adds its own binding
// and caching to every statement): the same, values as Qt's driver gives
// them. False, with nothing run, for a text of several statements.
bool sqliteSelect(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
                  RowSet* out);
bool sqliteCommand(const QSqlDatabase& database, const QString& sql, const QVariantMap& params,
                   int* changed);
// One column of a stepped statement's row as Qt's driver gives it: by the
// value's own storage class.
QVariant sqliteVariant(sqlite3_stmt* st, int i);
// The statements kept for the connection are let go (before it closes).
void sqliteForgetStatements(const QSqlDatabase& database);
// A statement other code prepared itself, kept the same way under its own
// key: taken out (null when none is kept) and put back (reset, its values
// cleared).
sqlite3_stmt* sqliteTakeKept(sqlite3* h, const QString& key);
void sqliteGiveBackKept(sqlite3* h, const QString& key, sqlite3_stmt* st);
// An answer about a schema kept with the connection's statements (and
// forgotten with them), valid only for the schema version it was kept with.
std::optional<qint64> sqliteKeptAnswer(sqlite3* h, const QString& key, qint64 version);
void sqliteKeepAnswer(sqlite3* h, const QString& key, qint64 version, qint64 value);

} // namespace db::detail
