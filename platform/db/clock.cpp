#include "platform/db/clock.h"

#include "platform/db/dialect.h"
#include "platform/db/sql.h"

namespace db {

namespace {
std::unique_ptr<Clock>& current()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}
} // namespace

Clock& Clock::instance()
{
    if (!current())
        current() = std::make_unique<DatabaseClock>(QString::fromLatin1(QSqlDatabase::defaultConnection));
    return *current();
}

void Clock::setInstance(std::unique_ptr<Clock> clock)
{
    current() = std::move(clock);
}

QDateTime DatabaseClock::now()
{
    const QSqlDatabase database = QSqlDatabase::database(m_connection, false);
    if (!database.isOpen())
        return QDateTime::currentDateTime();
    const QVariant v = selectValue(database, QStringLiteral("SELECT ") + Dialect::of(database).currentTimestamp());
    const QDateTime dt = Dialect::toDateTime(v);
    return dt.isValid() ? dt : QDateTime::currentDateTime();
}

} // namespace db
