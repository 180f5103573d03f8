/*
 * Tells the time by the database server instead of the machine, through one replaceable clock kept
 * in a util::SeamSlot. With the default clock, both now and nowOn end in DatabaseClock::read,
 * which queries the server on each call and throws DbError rather than fall back to local time.
 */
#include "platform/db/clock.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/seam.h"

namespace db {

Clock& Clock::instance()
{
    return util::SeamSlot<Clock, DatabaseClock>::get();
}

std::unique_ptr<Clock> Clock::setInstance(std::unique_ptr<Clock> clock)
{
    return util::SeamSlot<Clock, DatabaseClock>::replace(std::move(clock));
}

QDateTime Clock::nowOn(const QSqlDatabase& database)
{
    Clock& clock = instance();
    // Tested by type, because DatabaseClock::now would read its own named connection and ignore
    // the one given here.
    if (dynamic_cast<DatabaseClock*>(&clock))
        return DatabaseClock::read(database);
    return clock.now();
}

QDateTime DatabaseClock::now()
{
    if (!QSqlDatabase::contains(m_connection))
        throw DbError(
            DbError::Kind::Connection, {},
            QStringLiteral("A conexão \"%1\" não existe: a hora do servidor não pode ser lida.")
                .arg(m_connection));
    // The false stops Qt from opening the connection here; read does that through requireOpen.
    return read(QSqlDatabase::database(m_connection, false));
}

QDateTime DatabaseClock::read(const QSqlDatabase& database)
{
    // A connection the server dropped, or that a failed reconnection left
    // closed, is opened again here as for any statement.
    requireOpen(database);
    const QString sql = QStringLiteral("SELECT ") + Dialect::of(database).currentTimestamp();
    const QDateTime dt = Dialect::toDateTime(selectValue(database, sql));
    if (!dt.isValid())
        throw DbError(DbError::Kind::Other, {},
                      QStringLiteral("O servidor não informou a hora atual."), sql);
    return dt;
}

} // namespace db
