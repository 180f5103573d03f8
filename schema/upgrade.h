#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>

namespace schema {

// Brings databases an older program wrote up to the schema version, once,
// on a connection just opened to them; nothing happens to current ones or to
// databases whose creation did not end. Version 2 keeps a midnight of a
// date-time column on SQLite as its bare date: every midnight an older file
// keeps with a time ("2024-03-10 00:00:00.000") is rewritten so, for every
// date-time column of the three files (read from their declared types), in
// one transaction, with a copy of each file beside it (suffix below) until
// that transaction has committed. PostgreSQL keeps time stamps typed: only the
// version is written. Throws db::DbError (kind Connection) naming the file
// when it cannot be done; then nothing of it was written.
void upgradeDatabases(const QSqlDatabase& database, const db::ServerEntry& entry);

// The copy of an SQLite file kept while it is converted.
QString copyBeforeConversion(const QString& file);

} // namespace schema
