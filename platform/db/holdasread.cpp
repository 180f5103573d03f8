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
    if (found != 1)
        throw rowChangedByAnotherUser(kind, found, sql);
}

} // namespace db
