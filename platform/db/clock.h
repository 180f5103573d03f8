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
    // Replaces the program's clock (tests); nullptr restores the default.
    static void setInstance(std::unique_ptr<Clock> clock);
};

// The local time of the server behind a connection (LOCALTIMESTAMP / SQLite's
// localtime), read at each call.
class DatabaseClock : public Clock
{
public:
    explicit DatabaseClock(QString connectionName) : m_connection(std::move(connectionName)) {}
    QDateTime now() override;

private:
    QString m_connection;
};

class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};

} // namespace db
