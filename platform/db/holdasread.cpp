/*
 * Ends a save's row with an UPDATE or, when nothing differs, with a locking read. Both put the
 * row's as-read condition in the WHERE, so a row another desk has changed since is no longer
 * found.
 */
#include "platform/db/holdasread.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace db {

void holdAsRead(const QSqlDatabase& database, const QString& table, const RowAsRead& row,
                UpdateKind kind)
{
    const QString sql = QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") +
                        row.asRead + Dialect::of(database).forUpdate();
    const int found = int(select(database, sql, row.params).size());
    // Zero means the row changed or went; more than one means the condition does not single out a
    // row.
    if (found != 1)
        throw rowChangedByAnotherUser(kind, found, sql);
}

void writeOrHold(const QSqlDatabase& database, const QString& table, const RowWrite& write,
                 const QString& also, const QVariantMap& alsoParams, UpdateKind kind)
{
    QVariantMap params = write.params;
    // On a shared name the value from alsoParams replaces the row's, so the names must differ.
    params.insert(alsoParams);
    const QString where = also.isEmpty() ? QString() : also + QStringLiteral(" AND ");
    if (!write.changes()) {
        holdAsRead(database, table, {where + write.asRead, params}, kind);
        return;
    }
    execOneRow(database,
               QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + write.set +
                   QStringLiteral(" WHERE ") + where + write.asRead,
               params);
}

} // namespace db
