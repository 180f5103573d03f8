#pragma once

#include "platform/db/engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <exception>

struct sqlite3;

namespace db {

// One typed error for everything the database layer refuses. Windows map the
// kind to the program's own messages; code and text are the engine's.
class DbError : public std::exception
{
public:
    enum class Kind {
        DuplicateKey,    // unique or primary key violated
        MissingValue,    // a required column left null
        StillReferenced, // a row another row still refers to (foreign key)
        MissingParent,   // a row refers to a row that does not exist (foreign key)
        ValueTooLong,    // a text longer than its column allows
        Busy,            // locked by another connection, deadlock, serialization
        Timeout,         // the statement ran past the entry's time limit
        NoRowAffected,   // an update statement touched no row: changed by another user
        Connection,      // the database could not be opened or reached
        ConnectionLost,  // an open connection broke (server restart, backend ended)
        Canceled,        // the query was stopped through a QueryCanceller
        Other
    };

    // An empty text becomes a Portuguese one by kind: no error reaches a
    // person as an empty box.
    DbError(Kind kind, QString code, QString text, QString statement = {});

    Kind kind() const { return m_kind; }
    // SQLSTATE, or SQLite's extended result code; a connection that could not be
    // made: "refused", "timeout" or "absent" (no database file at all).
    QString code() const { return m_code; }
    // The engine's message; for Busy, Timeout and ConnectionLost the
    // program's own words, saying what was waited for or what to do.
    QString text() const { return m_text; }
    QString statement() const { return m_statement; }
    const char* what() const noexcept override { return m_what.constData(); }

    // Classifies an error reported by Qt's driver for the given engine.
    static DbError fromSqlError(Engine engine, const QSqlError& error,
                                const QString& statement = {});
    // The same for a statement that failed on the connection; also marks the
    // connection's running transaction failed (markStatementFailed).
    static DbError fromStatement(const QSqlDatabase& database, const QSqlError& error,
                                 const QString& statement);
    // The same for an error on a connection; a SQLite file fault (read-only,
    // damaged, disk full or failing) also names the files and what to do.
    static DbError fromSqlError(const QSqlDatabase& database, const QSqlError& error,
                                const QString& statement = {});

private:
    Kind m_kind;
    QString m_code;
    QString m_text;
    QString m_statement;
    QByteArray m_what;
};

QString kindName(DbError::Kind kind);

// A PostgreSQL session lost while a save of the program's was running: nothing
// of the save was stored (ConnectionLost, in the words a statement of that
// save would have).
DbError lostDuringSave(const QString& statement);
// A COMMIT whose answer was lost with the session, and whose outcome the
// server could not be asked again (ConnectionLost): the person is told that
// it is not known whether the data were saved, and how to look before saving
// again.
DbError commitOutcomeUnknown();

// A SQLite error on a read-only, damaged or failing file (whose message names
// no file) with the files of the connection and what to do; others unchanged.
DbError withSqliteFileAdvice(sqlite3* handle, const DbError& error);

} // namespace db
