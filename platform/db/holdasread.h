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

// The one way a save ends with a row it read and may have changed: the
// UPDATE of `table` setting what `write` changes (DataSet::writeAsRead) where
// the row is still as read, else, nothing differing, the row held as read.
// `also`: conditions joined before the row's (columns of the row's key the
// dataset did not read), with their parameters in `alsoParams`. Another
// desk's change or delete since the read throws rowChangedByAnotherUser.
void writeOrHold(const QSqlDatabase& database, const QString& table, const RowWrite& write,
                 const QString& also = {}, const QVariantMap& alsoParams = {},
                 UpdateKind kind = UpdateKind::Modify);

} // namespace db
