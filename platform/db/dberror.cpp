#include "platform/db/dberror.h"

#include "platform/db/connection.h"
#include "platform/db/driverhandle.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace db {

namespace {

// What the classification knows of the connection the error came from.
struct ErrorContext
{
    int statementTimeoutS = 0;  // 0: not known
    bool inTransaction = false; // the program's transaction was running
    bool canceled = false;      // a QueryCanceller asked the statement to stop
};

// The program's own words for the errors a person can act on by waiting or
// trying again; the engine's text for the rest.
QString wording(DbError::Kind kind, Engine engine, const QString& engineText,
                const ErrorContext& context)
{
    switch (kind) {
    case DbError::Kind::DuplicateKey:
        // The engines' texts name the constraint in English.
        return QStringLiteral("Outro registro já tem a mesma chave; a gravação foi recusada.");
    case DbError::Kind::Busy:
        if (engine == Engine::Sqlite)
            return QStringLiteral("O banco de dados está em uso por outra estação (bloqueado); "
                                  "tente novamente em instantes.");
        return QStringLiteral(
            "O registro está em uso por outra estação (bloqueado); tente novamente em instantes.");
    case DbError::Kind::Timeout:
        if (context.statementTimeoutS > 0)
            return QStringLiteral("A operação excedeu o tempo limite de %1 s.")
                .arg(context.statementTimeoutS);
        return QStringLiteral("A operação excedeu o tempo limite do servidor.");
    case DbError::Kind::ConnectionLost:
        // Only a program fault closes a SQLite connection; nothing reopens it.
        if (engine == Engine::Sqlite)
            return QStringLiteral("A conexão com o banco de dados foi fechada. Feche e abra o "
                                  "programa.");
        if (context.inTransaction)
            return QStringLiteral(
                "A conexão com o servidor foi perdida durante a gravação; nada do que estava "
                "sendo gravado foi salvo. Tente novamente: a conexão será refeita. Se o problema "
                "continuar, feche e abra o programa.");
        return QStringLiteral(
            "A conexão com o servidor foi perdida. Tente novamente: a conexão será refeita. Se o "
            "problema continuar, feche e abra o programa.");
    default:
        return engineText;
    }
}

// Engines and drivers sometimes fail without a word (a statement on a closed
// connection); the person still gets a sentence that says what happened.
QString emptyTextWording(DbError::Kind kind, const QString& code)
{
    switch (kind) {
    case DbError::Kind::Connection:
        return QStringLiteral("Não foi possível conectar ao banco de dados. Verifique se o "
                              "servidor está em funcionamento e tente novamente.");
    case DbError::Kind::ConnectionLost:
    case DbError::Kind::Busy:
    case DbError::Kind::Timeout:
        return wording(kind, Engine::Postgres, {}, {});
    case DbError::Kind::Canceled:
        return QStringLiteral("A consulta foi interrompida.");
    default:
        break;
    }
    // No final stop: the windows' wording of other errors adds one.
    if (code.isEmpty())
        return QStringLiteral("O banco de dados recusou a operação sem informar o motivo");
    return QStringLiteral("O banco de dados recusou a operação sem informar o motivo (código %1)")
        .arg(code);
}

} // namespace

DbError::DbError(Kind kind, QString code, QString text, QString statement)
    : m_kind(kind), m_code(std::move(code)), m_text(std::move(text)),
      m_statement(std::move(statement))
{
    if (m_text.trimmed().isEmpty())
        m_text = emptyTextWording(m_kind, m_code);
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

DbError::Kind classifyPostgres(const QString& state, const QString& text)
{
    if (state == QLatin1String("23505"))
        return DbError::Kind::DuplicateKey;
    if (state == QLatin1String("23502"))
        return DbError::Kind::MissingValue;
    if (state == QLatin1String("23503"))
        return DbError::Kind::StillReferenced; // refined by foreignKeyKind
    if (state == QLatin1String("22001"))
        return DbError::Kind::ValueTooLong;
    // 55P03 is lock_timeout's (and NOWAIT's) code.
    if (state == QLatin1String("40P01") || state == QLatin1String("40001") ||
        state == QLatin1String("55P03"))
        return DbError::Kind::Busy;
    if (state == QLatin1String("57014")) // statement_timeout, or a cancel (told apart later)
        return DbError::Kind::Timeout;
    // An established session ended: admin_shutdown, crash_shutdown,
    // cannot_connect_now, and the connection exceptions of class 08.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return DbError::Kind::ConnectionLost;
    if (state.startsWith(QLatin1String("28")) || state == QLatin1String("3D000"))
        return DbError::Kind::Connection;
    // libpq's own reports of a dropped session carry no SQLSTATE.
    if (state.isEmpty() && (text.contains(QLatin1String("server closed the connection")) ||
                            text.contains(QLatin1String("no connection to the server")) ||
                            text.contains(QLatin1String("terminating connection")) ||
                            text.contains(QLatin1String("connection to server was lost"))))
        return DbError::Kind::ConnectionLost;
    return DbError::Kind::Other;
}

DbError classified(Engine engine, const QSqlError& error, const QString& statement,
                   const ErrorContext& context, bool connectionBroken)
{
    const QString code = error.nativeErrorCode();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    DbError::Kind kind;
    if (engine == Engine::Sqlite)
        kind = classifySqlite(code.toInt(), text);
    else
        kind = classifyPostgres(code, text);
    // A connection that is gone explains whatever the statement reported.
    if (connectionBroken && kind != DbError::Kind::Timeout)
        kind = DbError::Kind::ConnectionLost;
    if (kind == DbError::Kind::Timeout && context.canceled)
        return DbError(DbError::Kind::Canceled, code, text, statement);
    // Qt's SQLite driver files a failed step under ConnectionError too; there
    // only SQLite's own code tells a connection problem.
    if (kind == DbError::Kind::Other && error.type() == QSqlError::ConnectionError &&
        engine == Engine::Postgres)
        kind = DbError::Kind::Connection;
    if (kind == DbError::Kind::StillReferenced)
        kind = foreignKeyKind(statement, text);
    return DbError(kind, code, wording(kind, engine, text, context), statement);
}

} // namespace

DbError DbError::fromSqlError(Engine engine, const QSqlError& error, const QString& statement)
{
    return classified(engine, error, statement, {}, false);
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
    ErrorContext context;
    // A statement on a closed connection leaves Qt's error empty: the closed
    // connection is the cause.
    bool broken = !database.isOpen();
    if (engine == Engine::Postgres) {
        broken = broken || pgConnectionBroken(database);
        context.inTransaction = Transaction(database).isRunning();
        context.canceled = error.nativeErrorCode() == QLatin1String("57014") &&
                           takeCancelRequest(pgHandle(database));
        ServerEntry entry;
        if (connectionEntry(database.connectionName(), &entry))
            context.statementTimeoutS = entry.statementTimeoutS;
    }
    const DbError e = classified(engine, error, statement, context, broken);
    return engine == Engine::Sqlite ? withSqliteFileAdvice(sqliteHandle(database), e) : e;
}

DbError lostDuringSave(const QString& statement)
{
    ErrorContext context;
    context.inTransaction = true;
    return DbError(DbError::Kind::ConnectionLost, QStringLiteral("08006"),
                   wording(DbError::Kind::ConnectionLost, Engine::Postgres, {}, context),
                   statement);
}

DbError commitOutcomeUnknown()
{
    return DbError(
        DbError::Kind::ConnectionLost, QStringLiteral("08006"),
        QStringLiteral("A conexão com o servidor foi perdida enquanto a gravação era confirmada, "
                       "e não foi possível saber se os dados foram salvos. Antes de salvar de "
                       "novo, feche e abra a janela e procure o registro: se ele "
                       "estiver lá, os dados foram salvos e não devem ser salvos de novo. Se a "
                       "conexão não voltar, feche e abra o programa."),
        QStringLiteral("COMMIT"));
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
    case DbError::Kind::Timeout:
        return QStringLiteral("timeout");
    case DbError::Kind::NoRowAffected:
        return QStringLiteral("no row affected");
    case DbError::Kind::Connection:
        return QStringLiteral("connection");
    case DbError::Kind::ConnectionLost:
        return QStringLiteral("connection lost");
    case DbError::Kind::Canceled:
        return QStringLiteral("canceled");
    case DbError::Kind::Other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace db
