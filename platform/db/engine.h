#pragma once

#include <QSqlDatabase>
#include <QString>

namespace db {

enum class Engine { Sqlite, Postgres };

// The engine behind an open connection (by its Qt driver).
Engine engineOf(const QSqlDatabase& database);
QString engineName(Engine engine);                         // "sqlite" / "postgres"
bool parseEngineName(const QString& name, Engine* engine); // false for an unknown name

} // namespace db
