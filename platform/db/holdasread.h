#pragma once

#include "platform/db/updatesql.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// Holds the one row of `table` that `row`'s condition finds (on PostgreSQL
// until the transaction ends): a row the save relies on, or leaves as it is,
// still as read. None or several found throw rowChangedByAnotherUser of
// `kind`: another desk changed or deleted it since.
void holdAsRead(const QSqlDatabase& database, const QString& table, const RowAsRead& row,
                UpdateKind kind = UpdateKind::Modify);

} // namespace db
