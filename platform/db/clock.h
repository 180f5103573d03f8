#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <memory>

namespace db {

// "Now" for the whole program: the database server's local time, replaced by a
// fixed clock in tests.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() = 0;
    QDate today() { return now().date(); }

    // The program's clock; by default the server's clock of the default connection.
    static Clock& instance();
    // Replaces the program's clock and returns the previous one; nullptr
    // restores the default.
    static std::unique_ptr<Clock> setInstance(std::unique_ptr<Clock> clock);
    // "Now" for work running on a connection (server routines): the server's
    // time of that connection, unless the program's clock was replaced by one
    // that does not read a server (tests).
    static QDateTime nowOn(const QSqlDatabase& database);
};

// The local time of the server behind a connection (LOCALTIMESTAMP / SQLite's
// localtime), read at each call. A connection that is not open or does not
// answer is a DbError: the machine's clock may differ from the server's.
class DatabaseClock : public Clock
{
public:
    explicit DatabaseClock(
        QString connectionName = QString::fromLatin1(QSqlDatabase::defaultConnection))
        : m_connection(std::move(connectionName))
    {
    }
    QDateTime now() override;
    // The local time of the server behind an open connection.
    static QDateTime read(const QSqlDatabase& database);

private:
    QString m_connection;
};

} // namespace db
