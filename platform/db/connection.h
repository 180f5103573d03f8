#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <functional>

namespace db {

struct ConnectionOptions
{
    CredentialSet credentials = CredentialSet::Ensino;
    // Shown to PostgreSQL as application_name (the login's host and application
    // names); SQLite ignores it.
    QString applicationName;
    // Only the schema builder creates missing SQLite files; every other
    // connection treats a missing file as an error.
    bool createMissing = false;
};

// Opens a connection named connectionName to the three databases of the entry
// and prepares it (attachments, pragmas, functions, collation, search path,
// temporary views). An existing connection of that name is closed first.
// Throws DbError (kind Connection) with a clear text when it cannot be opened.
QSqlDatabase openConnection(const ServerEntry& entry, const QString& connectionName,
                            const ConnectionOptions& options = {});

// Closes and removes the named connection; nothing happens for an unknown name.
void closeConnection(const QString& connectionName);

// The entry a connection was opened with by openConnection, by its name;
// false for a name it did not open (or that was closed since).
bool connectionEntry(const QString& connectionName, ServerEntry* entry);

// A PostgreSQL connection the server dropped (restart, terminated backend) is
// opened again in place, under its name, and prepared as a new one, followed
// by its reconnect steps. Nothing happens to a sound connection, a SQLite one
// or one openConnection did not make. While the program's transaction runs
// it reopens nothing and throws DbError (ConnectionLost): what the transaction
// did is gone, and it must be rolled back first. Throws ConnectionLost, with
// the reason, when the server cannot be reached again (the next call tries
// again). The statement runners call it before they run anything.
void reconnectIfLost(const QSqlDatabase& database);

// reconnectIfLost, for work that needs the connection open (the server's
// clock, a dataset's opening): a closed connection openConnection made is
// opened again the same way, and one still closed after it (SQLite, where
// only a program fault closes one) throws DbError (ConnectionLost) in the
// words of a lost connection, saying what to do.
void requireOpen(const QSqlDatabase& database);

// Work a reopening of the connection repeats after the factory's own
// preparation, e.g. a temporary table the login filled. A step of the same
// key replaces the earlier one; the steps go with closeConnection.
using ReconnectStep = std::function<void(const QSqlDatabase&)>;
void setReconnectStep(const QSqlDatabase& database, const QString& key, ReconnectStep step);

// A connection of its own, under a unique name that starts with prefix, open
// for the life of the object and closed and removed when it leaves scope,
// whether the work done on it succeeded or threw.
class ScopedConnection
{
public:
    ScopedConnection(const ServerEntry& entry, const QString& prefix,
                     const ConnectionOptions& options = {});
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    const QSqlDatabase& database() const { return m_database; }
    operator const QSqlDatabase&() const { return m_database; }

private:
    QString m_name;
    QSqlDatabase m_database;
};

// Statements run on every new SQLite connection after it is prepared: the
// TEMP views that read two databases (SQLite keeps no view across files).
// The schema layer registers them once at start.
void setSqliteConnectionStatements(const QStringList& statements);

// Work run on every connection openConnection opens to existing databases,
// once it is prepared: the schema layer's bringing of databases an older
// program wrote up to date. A DbError it throws refuses the connection (it
// is closed and the error passed on). The schema layer registers it at start.
using OpenStep = std::function<void(const QSqlDatabase&, const ServerEntry&)>;
void setOpenStep(OpenStep step);

// Where a PostgreSQL server keeps the zone it gives a role's sessions in a
// database, in the order it applies them: the role in the database, the
// role, the database (for all its roles), all roles in every database.
enum class ZoneLevel { None, RoleInDatabase, Role, Database, AllRoles };

struct KeptZone
{
    QString zone; // as the catalogue holds it; empty: none kept
    ZoneLevel level = ZoneLevel::None;
};

// The zone a new session of role (empty: the connection's) in database gets
// from the server, and where it is kept; from: the first level looked at
// (Database: what every role without a zone of its own gets). c: a connection
// to any database.
KeptZone keptZoneOf(const QSqlDatabase& c, const QString& database, const QString& role = {},
                    ZoneLevel from = ZoneLevel::RoleInDatabase);

// The zone a PostgreSQL server keeps for the connection's role in database, as
// the server applies it to a session opened there, or empty when it keeps
// none; never one the client sent. c: a connection to any of its databases.
QString keptZone(const QSqlDatabase& c, const QString& database);

// Sets the session c to the zone its database keeps (keptZone) and makes it
// the office's; gives it in the zone database's spelling, or empty, nothing
// set, where none is kept.
QString useKeptZone(const QSqlDatabase& c, const ServerEntry& entry);

// The installation's zone: the one the entry names, else the desk's. Invalid
// when the entry names one that is not a name of the zone database this desk
// lists (util::isZoneName).
QTimeZone installationZone(const ServerEntry& entry);

// Why the folder of an SQLite entry cannot be written, as the person needs it
// (the folder, the cause, what to do); empty when it can. SQLite keeps its
// journal beside the files, so a folder it cannot write fails even reading.
// A folder not made yet is judged by the nearest one that exists.
QString sqliteFolderProblem(const ServerEntry& entry);

// The three SQLite files of a folder.
QString sqliteMainFile(const QString& folder);
QString sqliteAdminiFile(const QString& folder);
QString sqliteBolsasFile(const QString& folder);

} // namespace db
