/*
 * Runs SQL with named parameters and turns driver failures into DbError. In select() and exec(),
 * statements with values go to the engines' own interfaces; the rest, and what the SQLite path
 * declines, goes through a QSqlQuery by way of prepared() and runOn(). selectValue(), maxValue()
 * and execOneRow() build on those two. The batch functions keep one QSqlQuery for the whole run
 * and work under a savepoint when a transaction is already running, else in a transaction of their
 * own.
 */
#include "platform/db/sql.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/enginereaders.h"
#include "platform/db/placeholders.h"
#include "platform/db/sqltrace.h"
#include "platform/db/statementrecorder.h"
#include "platform/db/transaction.h"
#include "platform/db/updatesql.h"

#include <QSqlError>
#include <QSqlRecord>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace db {

namespace {

// Runs one statement on q, which keeps it prepared until q is reused or goes.
void runOn(QSqlQuery& q, const QSqlDatabase& database, const QString& sql, const Params& params)
{
    reconnectIfLost(database);
    StatementRecorder::note(sql, params);
    const detail::StatementTrace trace(sql, params);
    // Has to be set before the statement runs; the driver then need not keep rows already passed.
    q.setForwardOnly(true);
    // Numbers that a double could not hold exactly come as text, unrounded.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (params.isEmpty() && placeholderNames(sql).isEmpty()) {
        if (!q.exec(sql))
            throw DbError::fromStatement(database, q.lastError(), sql);
        return;
    }
    if (!q.prepare(sql))
        throw DbError::fromStatement(database, q.lastError(), sql);
    bindParams(q, params);
    if (!q.exec())
        throw DbError::fromStatement(database, q.lastError(), sql);
}

QSqlQuery prepared(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    QSqlQuery q(database);
    runOn(q, database, sql, params);
    return q;
}

// Statements with values go by the engines' own interfaces: on PostgreSQL
// in one round trip (Qt's driver would prepare, execute and free each one:
// three), on SQLite without Qt's binding and caching.
std::optional<Engine> direct(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    if (params.isEmpty() && placeholderNames(sql).isEmpty())
        return std::nullopt;
    return Dialect::of(database).engine();
}

} // namespace

QStringList placeholderNames(const QString& sql)
{
    QStringList names;
    for (const Placeholder& p : scanPlaceholders(sql))
        names.append(p.name);
    return names;
}

namespace {

// The statement's placeholder names, each once, as bindValue takes them.
QStringList distinctPlaceholders(const QString& sql)
{
    // Keeps the order of first appearance, which execMany's value lists rely on: "a = :x OR b = :y
    // OR c = :x" gives ":x", ":y".
    QStringList seen;
    for (const QString& name : placeholderNames(sql))
        if (!seen.contains(QLatin1Char(':') + name))
            seen.append(QLatin1Char(':') + name);
    return seen;
}

void bindNamed(QSqlQuery& query, const Params& params, const QStringList& placeholders)
{
    // The loop follows the statement, not the map, so parameters it does not name are never bound.
    // mid(1) drops the colon: ":Codigo" is looked up as "Codigo".
    for (const QString& placeholder : placeholders)
        query.bindValue(placeholder, Dialect::bindValue(requiredParam(params, placeholder.mid(1))));
}

} // namespace

void bindParams(QSqlQuery& query, const Params& params)
{
    // The placeholders are read from the query's own text, so the query must be prepared before
    // this call.
    bindNamed(query, params, distinctPlaceholders(query.lastQuery()));
}

QSqlQuery execQuery(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    return prepared(database, sql, params);
}

RowSet select(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    std::optional<Engine> e = direct(database, sql, params);
    // SQLite reads without values too: their statements stay prepared.
    if (!e && Dialect::of(database).engine() == Engine::Sqlite)
        e = Engine::Sqlite;
    if (e) {
        StatementRecorder::note(sql, params);
        if (*e == Engine::Postgres)
            return detail::pgSelect(database, sql, params);
        RowSet rows;
        // A false return means the SQLite path did not take the statement; it then runs through
        // QSqlQuery below. The PostgreSQL path has no such way back.
        if (detail::sqliteSelect(database, sql, params, &rows))
            return rows;
    }
    QSqlQuery q = prepared(database, sql, params);
    // The names come from the record, not from a row, so an empty result still has its columns.
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        columns.append(rec.fieldName(i));
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(q.value(i));
        rows.append(std::move(row));
    }
    // next() returns false at the end and also on an error met while reading. Without this check a
    // result cut short would pass for a complete one.
    if (q.lastError().isValid())
        throw DbError::fromStatement(database, q.lastError(), sql);
    return RowSet(std::move(columns), std::move(rows));
}

QVariant selectValue(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    const RowSet rs = select(database, sql, params);
    if (rs.isEmpty() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0, 0);
}

int exec(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    if (const std::optional<Engine> e = direct(database, sql, params)) {
        StatementRecorder::note(sql, params);
        if (*e == Engine::Postgres)
            return detail::pgCommand(database, sql, params);
        int changed = 0;
        if (detail::sqliteCommand(database, sql, params, &changed))
            return changed;
    }
    return prepared(database, sql, params).numRowsAffected();
}

void execOneRow(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    Transaction tx(database);
    // Inside a caller's transaction the refusal ends in its rollback.
    const bool own = tx.start();
    // The count is checked before the commit: an UPDATE that touched 3 rows is undone here in a
    // transaction of its own, and in a caller's transaction by the caller's rollback.
    int touched = 0;
    try {
        touched = exec(database, sql, params);
    } catch (...) {
        if (own)
            tx.rollback();
        throw;
    }
    if (touched != 1) {
        if (own)
            tx.rollback();
        else
            markStatementFailed(database);
        // Only the leading word is looked at; a statement that does not start with DELETE is
        // reported as a modification.
        const bool deleting =
            sql.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
        throw rowChangedByAnotherUser(deleting ? UpdateKind::Delete : UpdateKind::Modify, touched,
                                      sql);
    }
    if (own)
        tx.commit();
}

void runBatch(const QSqlDatabase& database, const QList<Statement>& batch)
{
    // Made before the transaction's guard, so that the statement Qt's driver
    // prepared is freed after the rollback: the transaction a failure aborted
    // refuses even that.
    QSqlQuery q(database);
    Transaction tx(database);
    if (tx.isRunning()) {
        // Leaving this scope by an exception, before release(), rolls back to the savepoint: the
        // batch's earlier statements go, the caller's earlier work stays.
        Savepoint sp(database);
        for (const Statement& s : batch)
            runOn(q, database, s.sql, s.params);
        sp.release();
        return;
    }
    TransactionGuard guard(database);
    for (const Statement& s : batch)
        runOn(q, database, s.sql, s.params);
    guard.commit();
}

namespace {

// Runs bindRow's rows of one prepared statement with the transaction rules of
// runBatch.
void runPrepared(const QSqlDatabase& database, const QString& sql, qsizetype count,
                 const std::function<void(QSqlQuery&, qsizetype)>& bindRow)
{
    // With no rows nothing is prepared and no transaction is opened.
    if (count == 0)
        return;
    // Made before the transaction's guard, so freed after its rollback: a
    // statement run in the transaction a failure aborted would fail too.
    QSqlQuery q(database);
    // The prepare belongs inside the savepoint or transaction too: on PostgreSQL a statement
    // refused at that point aborts the running transaction, and only going back to the savepoint
    // makes it usable again.
    auto runAll = [&] {
        if (!q.prepare(sql))
            throw DbError::fromStatement(database, q.lastError(), sql);
        for (qsizetype i = 0; i < count; ++i) {
            bindRow(q, i);
            const detail::StatementTrace trace(sql, {});
            if (!q.exec())
                throw DbError::fromStatement(database, q.lastError(), sql);
        }
    };
    // Like runBatch: a savepoint inside a running transaction, else our own.
    if (Transaction(database).isRunning()) {
        Savepoint sp(database);
        runAll();
        sp.release();
        return;
    }
    TransactionGuard guard(database);
    runAll();
    guard.commit();
}

} // namespace

void execMany(const QSqlDatabase& database, const QString& sql, const QList<Params>& rows)
{
    // The statement is read for its placeholders once, not per row.
    const QStringList placeholders = distinctPlaceholders(sql);
    runPrepared(database, sql, rows.size(),
                [&](QSqlQuery& q, qsizetype i) { bindNamed(q, rows[i], placeholders); });
}

void execMany(const QSqlDatabase& database, const QString& sql, const QList<QVariantList>& rows)
{
    const QStringList placeholders = distinctPlaceholders(sql);
    runPrepared(database, sql, rows.size(), [&](QSqlQuery& q, qsizetype i) {
        const QVariantList& row = rows[i];
        // Values are matched by position with the distinct names, so "VALUES (:a, :b, :a)" takes 2
        // values, not 3. A wrong count throws std::invalid_argument, not DbError, and the rows
        // already run are rolled back with the rest.
        if (row.size() != placeholders.size())
            throw std::invalid_argument("execMany: " + std::to_string(row.size()) + " values for " +
                                        std::to_string(placeholders.size()) + " placeholders");
        for (qsizetype p = 0; p < placeholders.size(); ++p)
            q.bindValue(placeholders[p], Dialect::bindValue(row[p]));
    });
}

bool execIgnoringError(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    if (Transaction(database).isRunning()) {
        Savepoint sp(database);
        try {
            // The query is a temporary, gone before the savepoint is released or rolled back. Only
            // a DbError is swallowed; other exceptions leave the function.
            prepared(database, sql, params);
        } catch (const DbError&) {
            sp.rollback();
            return false;
        }
        sp.release();
        return true;
    }
    // With no transaction running there is nothing of the caller's to protect, so no savepoint is
    // made.
    try {
        exec(database, sql, params);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

qlonglong maxValue(const QSqlDatabase& database, const QString& table, const QString& column,
                   const QString& where, const Params& params)
{
    const Dialect d = Dialect::of(database);
    // Identifiers cannot be bound as parameters, so they are quoted into the text. The where
    // condition is added as it stands, its values bound from params.
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2")
                      .arg(d.quoteIdentifier(column), d.quoteIdentifier(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QVariant v = selectValue(database, sql, params);
    // MAX over no rows still returns one row, holding NULL; a column with only NULLs gives the
    // same. Both count as 0, so "largest plus one" starts at 1.
    if (v.isNull())
        return 0;
    // Text that is not a plain integer is read as a double and cut: "12.7" fails toLongLong() and
    // gives 12. Text that is no number at all gives 0.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : static_cast<qlonglong>(v.toString().toDouble());
}

} // namespace db
