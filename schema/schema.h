#pragma once

#include "platform/db/engine.h"
#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace schema {

// Registers what every connection of the program needs from the schema: the
// server routines and the TEMP views of SQLite connections. Call once at start.
void registerAll();

// The statements of one schema file for an engine (engine blocks chosen,
// collation and type placeholders filled in).
QStringList statements(const QString& fileName, db::Engine engine);
// Splits a schema text into statements; exposed for tests.
QStringList parseStatements(const QString& text, db::Engine engine);

// What a start finds on a server entry. Absent: none of the entry's
// databases exist. Complete: all exist and their creation ended (its last
// step, the schema version, was written). Incomplete: anything else; message
// says so, names the folder or database and tells how to create them again.
struct DatabaseStatus
{
    enum State { Absent, Complete, Incomplete } state = Absent;
    QString message;
};
// Throws db::DbError when the databases cannot be reached or read.
DatabaseStatus databaseStatus(const db::ServerEntry& entry);

// Where the entry's databases live: the folder, or host:port/database.
QString location(const db::ServerEntry& entry);

// The two commands that create the demonstration databases, each on a line of
// its own, indented: a box never breaks one of them, and each is copied whole.
QString createDemoCommands();

// A creation that did not start: the databases exist, are incomplete, or
// another program is creating them. Nothing was changed.
class CreationRefused : public std::runtime_error
{
public:
    enum Reason { Exists, Incomplete, Busy };
    CreationRefused(Reason reason, const QString& message)
        : std::runtime_error(message.toStdString()), m_reason(reason), m_message(message)
    {
    }
    Reason reason() const { return m_reason; }
    QString message() const { return m_message; }

private:
    Reason m_reason;
    QString m_message;
};

// Creates the entry's three databases with every table, then runs fill on the
// building connection inside the same transaction, and writes the schema
// version last: a database without it is incomplete. Exclusive and all or
// nothing. SQLite: built in a private folder beside the files and moved into
// place only when complete, under a lock file of the folder. PostgreSQL: the
// database when it is missing (from template0, UTF8), then the schemas in one
// transaction under an advisory lock. Throws CreationRefused, or db::DbError
// when the creation failed (then nothing of it is left). On PostgreSQL the new
// database keeps the installation's zone (the entry's, else the desk's; a
// database that exists and keeps none is given it); returns that in a
// sentence for the person, empty on SQLite.
QString createDatabases(const db::ServerEntry& entry,
                        const std::function<void(const QSqlDatabase&)>& fill = {});

// The schema version the program expects. 2: on SQLite a midnight of a
// date-time column is kept as its bare date (1 kept it with its time; see
// upgrade.h).
constexpr int kSchemaVersion = 2;

} // namespace schema
