#pragma once

#include "platform/db/rowset.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

namespace db {

// Named parameters (":Codigo" binds Params{{"Codigo", 5}}); names are ASCII.
using Params = QVariantMap;

struct Statement
{
    QString sql;
    Params params;
};

// The statement runner. Every function throws DbError on failure. Values reach
// the engine only as bound parameters.

// Runs a query and reads every row.
RowSet select(const QSqlDatabase& database, const QString& sql, const Params& params = {});
// The first column of the first row, or an invalid QVariant when there is no row.
QVariant selectValue(const QSqlDatabase& database, const QString& sql, const Params& params = {});
// Runs a command; returns the number of rows it touched.
int exec(const QSqlDatabase& database, const QString& sql, const Params& params = {});
// Runs an UPDATE or DELETE meant for one stored row, found by its key (and,
// where the caller has them, the values it read): touching none means
// another desk changed or deleted the row since; touching several, that the
// condition was not one row's. Either throws DbError NoRowAffected
// (rowChangedByAnotherUser) and leaves nothing of the statement written: the
// caller's save rolls back, and outside one its own transaction does.
void execOneRow(const QSqlDatabase& database, const QString& sql, const Params& params = {});

// Runs the statements in order inside one transaction: a new one when none is
// running (committed at the end, rolled back on error), else a savepoint of the
// running one, released at the end or rolled back to on error. A batch that
// fails leaves nothing of its own written.
void runBatch(const QSqlDatabase& database, const QList<Statement>& batch);

// Runs one statement once per parameter set, prepared once, with the
// transaction rules of runBatch (all or nothing).
void execMany(const QSqlDatabase& database, const QString& sql, const QList<Params>& rows);
// The same with each row's values in the order the statement first names its
// placeholders: no map per row, for long runs of one statement.
void execMany(const QSqlDatabase& database, const QString& sql, const QList<QVariantList>& rows);

// Runs a command that may fail on purpose (the caller ignores the failure);
// inside a transaction it runs under a savepoint, because PostgreSQL would
// otherwise abort the whole transaction. Returns false when it failed.
bool execIgnoringError(const QSqlDatabase& database, const QString& sql, const Params& params = {});

// The largest value of an integer column, 0 for an empty table. Table and
// column must be plain identifiers (names from the code, never from users).
qlonglong maxValue(const QSqlDatabase& database, const QString& table, const QString& column,
                   const QString& where = {}, const Params& params = {});

// Prepares a forward-only query with bound parameters and runs it; the caller
// reads it. On PostgreSQL the caller must read it to the end before running
// anything else on the connection.
QSqlQuery execQuery(const QSqlDatabase& database, const QString& sql, const Params& params = {});

// The placeholder names of a statement, in order of appearance (repeats kept),
// outside quoted text, comments and PostgreSQL's "::" casts.
QStringList placeholderNames(const QString& sql);

// Binds the parameters the statement names; values go through Dialect::bindValue.
void bindParams(QSqlQuery& query, const Params& params);

} // namespace db
