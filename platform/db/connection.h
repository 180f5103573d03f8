#pragma once

#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

// The three SQLite files of a folder.
QString sqliteMainFile(const QString& folder);
QString sqliteAdminiFile(const QString& folder);
QString sqliteBolsasFile(const QString& folder);

} // namespace db
