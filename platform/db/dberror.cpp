#include "platform/db/dberror.h"

#include "platform/db/driverhandle.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

DbError::DbError(Kind kind, QString code, QString text, QString statement)
    : m_kind(kind), m_code(std::move(code)), m_text(std::move(text)),
      m_statement(std::move(statement))
{
    m_what =
        (kindName(m_kind) + QStringLiteral(" [") + m_code + QStringLiteral("] ") + m_text).toUtf8();
}

namespace {

// A foreign key fails for the child (insert or update pointing at a missing
// row) or for the parent (delete or update of a row still referred to).
// SQLite reports both with one code, so the statement's verb decides; an
// UPDATE stays "still referenced" there.
DbError::Kind foreignKeyKind(const QString& statement, const QString& text)
{
    if (text.contains(QLatin1String("insert or update on table")))
        return DbError::Kind::MissingParent;
    if (text.contains(QLatin1String("update or delete on table")))
        return DbError::Kind::StillReferenced;
    const QString verb = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("REPLACE"))
        return DbError::Kind::MissingParent;
    return DbError::Kind::StillReferenced;
}

DbError::Kind classifySqlite(int code, const QString& text)
{
    // Extended result codes are switched on for every connection; the primary
    // code is the low byte.
    switch (code) {
    case 2067: // SQLITE_CONSTRAINT_UNIQUE
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
        return DbError::Kind::DuplicateKey;
    case 1299: // SQLITE_CONSTRAINT_NOTNULL
        return DbError::Kind::MissingValue;
    case 787: // SQLITE_CONSTRAINT_FOREIGNKEY
        return DbError::Kind::StillReferenced;
    default:
        break;
    }
    const int primary = code & 0xff;
    if (primary == 5 || primary == 6) // SQLITE_BUSY, SQLITE_LOCKED
        return DbError::Kind::Busy;
    if (primary == 14) // SQLITE_CANTOPEN
        return DbError::Kind::Connection;
    // Fall back on the message when the code was not extended.
    if (text.contains(QLatin1String("UNIQUE constraint failed")))
        return DbError::Kind::DuplicateKey;
    if (text.contains(QLatin1String("NOT NULL constraint failed")))
        return DbError::Kind::MissingValue;
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return DbError::Kind::StillReferenced;
    if (text.contains(QLatin1String("database is locked")))
        return DbError::Kind::Busy;
    return DbError::Kind::Other;
}

DbError::Kind classifyPostgres(const QString& state)
{
    if (state == QLatin1String("23505"))
        return DbError::Kind::DuplicateKey;
    if (state == QLatin1String("23502"))
        return DbError::Kind::MissingValue;
    if (state == QLatin1String("23503"))
        return DbError::Kind::StillReferenced; // refined by foreignKeyKind
    if (state == QLatin1String("22001"))
        return DbError::Kind::ValueTooLong;
    if (state == QLatin1String("40P01") || state == QLatin1String("40001") ||
        state == QLatin1String("55P03"))
        return DbError::Kind::Busy;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("28")) ||
        state == QLatin1String("3D000"))
        return DbError::Kind::Connection;
    return DbError::Kind::Other;
}

} // namespace

DbError DbError::fromSqlError(Engine engine, const QSqlError& error, const QString& statement)
{
    const QString code = error.nativeErrorCode();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    Kind kind;
    if (engine == Engine::Sqlite)
        kind = classifySqlite(code.toInt(), text);
    else
        kind = classifyPostgres(code);
    // Qt's SQLite driver files a failed step under ConnectionError too; there
    // only SQLite's own code tells a connection problem.
    if (kind == Kind::Other && error.type() == QSqlError::ConnectionError &&
        engine == Engine::Postgres)
        kind = Kind::Connection;
    if (kind == Kind::StillReferenced)
        kind = foreignKeyKind(statement, text);
    return DbError(kind, code, text, statement);
}

namespace {

// SQLite's messages for a read-only, damaged or failing file name no file; the
// person needs the file and what to do.
QString sqliteFileAdvice(sqlite3* handle, int code)
{
    if (!handle)
        return {};
    const char* const schemas[3] = {"main", "ADMINI", "BOLSASNOVO"};
    QStringList files;
    QString readOnly;
    for (const char* schema : schemas) {
        const char* name = sqlite3_db_filename(handle, schema);
        if (!name || !*name)
            continue;
        files.append(QString::fromUtf8(name));
        if (sqlite3_db_readonly(handle, schema) == 1 && readOnly.isEmpty())
            readOnly = files.last();
    }
    if (files.isEmpty())
        return {};
    const QString folder = QFileInfo(files.first()).absolutePath();
    switch (code & 0xff) {
    case SQLITE_READONLY:
        return QStringLiteral("O programa não pode gravar em %1. Verifique as permissões do "
                              "arquivo e da pasta e "
                              "se o disco não está montado só para leitura.")
            .arg(readOnly.isEmpty() ? QStringLiteral("um dos arquivos da pasta %1").arg(folder)
                                    : readOnly);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Um dos arquivos de banco de dados está danificado: %1. Feche o "
                              "programa, verifique-os "
                              "(sqlite3 ARQUIVO \"PRAGMA integrity_check\") e restaure o "
                              "danificado de uma cópia "
                              "de segurança.")
            .arg(files.join(QStringLiteral(", ")));
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return QStringLiteral("Falha de leitura ou gravação no disco da pasta %1: o disco pode "
                              "estar cheio ou com "
                              "defeito. O que estava sendo gravado não foi salvo; libere espaço ou "
                              "verifique o "
                              "disco e tente novamente.")
            .arg(folder);
    default:
        return {};
    }
}

} // namespace

DbError withSqliteFileAdvice(sqlite3* handle, const DbError& error)
{
    const QString advice = sqliteFileAdvice(handle, error.code().toInt());
    if (advice.isEmpty())
        return error;
    return DbError(error.kind(), error.code(), error.text() + QStringLiteral("\n\n") + advice,
                   error.statement());
}

DbError DbError::fromSqlError(const QSqlDatabase& database, const QSqlError& error,
                              const QString& statement)
{
    const Engine engine = engineOf(database);
    const DbError e = fromSqlError(engine, error, statement);
    return engine == Engine::Sqlite ? withSqliteFileAdvice(sqliteHandle(database), e) : e;
}

DbError DbError::fromStatement(const QSqlDatabase& database, const QSqlError& error,
                               const QString& statement)
{
    DbError e = fromSqlError(database, error, statement);
    markStatementFailed(database, e);
    return e;
}

QString kindName(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::DuplicateKey:
        return QStringLiteral("duplicate key");
    case DbError::Kind::MissingValue:
        return QStringLiteral("missing required value");
    case DbError::Kind::StillReferenced:
        return QStringLiteral("row still referenced");
    case DbError::Kind::MissingParent:
        return QStringLiteral("missing parent row");
    case DbError::Kind::ValueTooLong:
        return QStringLiteral("value too long");
    case DbError::Kind::Busy:
        return QStringLiteral("busy");
    case DbError::Kind::NoRowAffected:
        return QStringLiteral("no row affected");
    case DbError::Kind::Connection:
        return QStringLiteral("connection");
    case DbError::Kind::Canceled:
        return QStringLiteral("canceled");
    case DbError::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace db
