#include "platform/db/sql.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/enginereaders.h"
#include "platform/db/gravacomandos.h"
#include "platform/db/placeholders.h"
#include "platform/db/transaction.h"

#include <QSqlError>
#include <QSqlRecord>
#include <optional>

namespace db {

namespace {

QSqlQuery prepared(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    reconnectIfLost(database);
    GravaComandos::anota(sql, params);
    QSqlQuery q(database);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (params.isEmpty() && placeholderNames(sql).isEmpty()) {
        if (!q.exec(sql))
            throw DbError::fromStatement(database, q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DbError::fromStatement(database, q.lastError(), sql);
    bindParams(q, params);
    if (!q.exec())
        throw DbError::fromStatement(database, q.lastError(), sql);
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

void bindParams(QSqlQuery& query, const Params& params)
{
    const QStringList names = placeholderNames(query.lastQuery());
    QStringList seen;
    for (const QString& name : names) {
        if (seen.contains(name))
            continue;
        seen.append(name);
        query.bindValue(QLatin1Char(':') + name, Dialect::bindValue(requiredParam(params, name)));
    }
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
        GravaComandos::anota(sql, params);
        if (*e == Engine::Postgres)
            return detail::pgSelect(database, sql, params);
        RowSet rows;
        if (detail::sqliteSelect(database, sql, params, &rows))
            return rows;
    }
    QSqlQuery q = prepared(database, sql, params);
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
        GravaComandos::anota(sql, params);
        if (*e == Engine::Postgres)
            return detail::pgCommand(database, sql, params);
        int changed = 0;
        if (detail::sqliteCommand(database, sql, params, &changed))
            return changed;
    }
    return prepared(database, sql, params).numRowsAffected();
}

void runBatch(const QSqlDatabase& database, const QList<Statement>& batch)
{
    Transaction tx(database);
    if (tx.isRunning()) {
        Savepoint sp(database);
        for (const Statement& s : batch)
            prepared(database, s.sql, s.params);
        sp.release();
        return;
    }
    TransactionGuard guard(database);
    for (const Statement& s : batch)
        prepared(database, s.sql, s.params);
    guard.commit();
}

void execMany(const QSqlDatabase& database, const QString& sql, const QList<Params>& rows)
{
    if (rows.isEmpty())
        return;
    auto runAll = [&] {
        QSqlQuery q(database);
        if (!q.prepare(sql))
            throw DbError::fromStatement(database, q.lastError(), sql);
        for (const Params& p : rows) {
            bindParams(q, p);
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

bool execIgnoringError(const QSqlDatabase& database, const QString& sql, const Params& params)
{
    if (Transaction(database).isRunning()) {
        Savepoint sp(database);
        try {
            prepared(database, sql, params);
        } catch (const DbError&) {
            sp.rollback();
            return false;
        }
        sp.release();
        return true;
    }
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
    QString sql = QStringLiteral("SELECT MAX(%1) FROM %2")
                      .arg(d.quoteIdentifier(column), d.quoteIdentifier(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    const QVariant v = selectValue(database, sql, params);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return ok ? n : static_cast<qlonglong>(v.toString().toDouble());
}

} // namespace db
