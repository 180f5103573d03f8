/*
 * Identifies the engine by Qt driver name or by written name.
 */
#include "platform/db/engine.h"

namespace db {

Engine engineOf(const QSqlDatabase& database)
{
    // Every driver but QPSQL counts as SQLite.
    return database.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite;
}

QString engineName(Engine engine)
{
    return engine == Engine::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

bool parseEngineName(const QString& name, Engine* engine)
{
    // Case and outer spaces are ignored: " PostgreSQL " gives Postgres. On an unknown name *engine
    // keeps its value.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("sqlite")) {
        *engine = Engine::Sqlite;
        return true;
    }
    if (n == QLatin1String("postgres") || n == QLatin1String("postgresql")) {
        *engine = Engine::Postgres;
        return true;
    }
    return false;
}

} // namespace db
