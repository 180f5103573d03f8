#pragma once

#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// The number of rows the statement returns, counted by the engine over the
// statement as a sub-select (so DISTINCT, UNION and GROUP BY count right).
// Parameters the statement does not name are skipped. Throws DbError.
qlonglong ContaRegistros(const QSqlDatabase& database, const QString& sql,
                         const Params& params = {});

} // namespace db
