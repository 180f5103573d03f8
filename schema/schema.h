#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "platform/db/engine.h"
#include "platform/db/serverconfig.h"

namespace schema {

// Registers what every connection of the program needs from the schema: the
// server routines and the TEMP views of SQLite connections. Call once at start.
void registerAll();

// The statements of one schema file for an engine (engine blocks chosen,
// collation and type placeholders filled in).
QStringList statements(const QString& fileName, db::Engine engine);
// Splits a schema text into statements; exposed for tests.
QStringList parseStatements(const QString& text, db::Engine engine);

// True when the entry's databases exist (the SQLite files, or on PostgreSQL the
// program's schema in the entry's database).
bool databasesExist(const db::ServerEntry& entry);

// Creates the entry's three databases with every table, all or nothing. SQLite:
// the three files in the entry's folder, which must not exist yet. PostgreSQL:
// the database when it is missing (from template0, UTF8), then the schemas.
// Throws db::DbError.
void createDatabases(const db::ServerEntry& entry);

// The schema version the program expects.
constexpr int kSchemaVersion = 1;

} // namespace schema
