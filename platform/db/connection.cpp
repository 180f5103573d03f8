#include "platform/db/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

#include "platform/db/dberror.h"
#include "platform/db/sqlitesupport.h"

namespace db {

namespace {

QStringList& sqliteStatements()
{
    static QStringList list;
    return list;
}

[[noreturn]] void failConnection(const QString& name, const QString& text, const QString& code = {})
{
    closeConnection(name);
    throw DbError(DbError::Kind::Connection, code, text);
}

QString fileUri(const QString& path, bool create)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

void run(QSqlDatabase& db, const QString& name, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) {
        const DbError e = DbError::fromSqlError(engineOf(db), q.lastError(), sql);
        closeConnection(name);
        throw e;
    }
}

QSqlDatabase openSqlite(const ServerEntry& entry, const QString& name,
                        const ConnectionOptions& options)
{
    const QString files[3] = {sqliteMainFile(entry.folder), sqliteAdminiFile(entry.folder),
                              sqliteBolsasFile(entry.folder)};
    if (options.createMissing) {
        QDir().mkpath(entry.folder);
    } else {
        for (const QString& f : files) {
            const QFileInfo info(f);
            if (!info.exists())
                throw DbError(DbError::Kind::Connection, QString(),
                              QStringLiteral("Banco de dados não encontrado: %1").arg(f));
            if (!info.isReadable() || !info.isWritable())
                throw DbError(DbError::Kind::Connection, QString(),
                              QStringLiteral("Sem permissão de leitura e escrita no banco de dados: %1")
                                  .arg(f));
        }
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(fileUri(files[0], options.createMissing));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(entry.busyTimeoutMs));
    if (!db.open()) {
        const QString text = db.lastError().text();
        failConnection(name, QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                                 .arg(files[0], text));
    }

    sqlite3* handle = nullptr;
    const QVariant v = db.driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        handle = *static_cast<sqlite3* const*>(v.constData());
    if (!prepareSqliteHandle(handle, entry.busyTimeoutMs))
        failConnection(name, QStringLiteral("Não foi possível preparar a conexão SQLite."));

    run(db, name, QStringLiteral("ATTACH DATABASE ? AS ADMINI"),
        {fileUri(files[1], options.createMissing)});
    run(db, name, QStringLiteral("ATTACH DATABASE ? AS BOLSASNOVO"),
        {fileUri(files[2], options.createMissing)});
    for (const char* schema : {"main", "ADMINI", "BOLSASNOVO"}) {
        run(db, name, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(QLatin1String(schema)));
        run(db, name, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(QLatin1String(schema)));
    }
    run(db, name, QStringLiteral("PRAGMA foreign_keys=ON"));
    run(db, name, QStringLiteral("PRAGMA case_sensitive_like=ON"));
    if (!options.createMissing) {
        for (const QString& sql : sqliteStatements())
            run(db, name, sql);
    }
    return db;
}

QString sanitizedApplicationName(const QString& name)
{
    QString s = name;
    s.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._ :/-]")), QStringLiteral("_"));
    return s.left(60);
}

QSqlDatabase openPostgres(const ServerEntry& entry, const QString& name,
                          const ConnectionOptions& options)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(entry.host);
    db.setPort(entry.port);
    db.setDatabaseName(entry.database);
    const Credentials& c = entry.credentials(options.credentials);
    db.setUserName(c.user);
    db.setPassword(c.password);
    QString opts = QStringLiteral("connect_timeout=10");
    if (!options.applicationName.isEmpty())
        opts += QStringLiteral(";application_name='%1'")
                    .arg(sanitizedApplicationName(options.applicationName));
    db.setConnectOptions(opts);
    if (!db.open()) {
        const QSqlError err = db.lastError();
        failConnection(name,
                       QStringLiteral("Não foi possível conectar ao servidor %1 (%2:%3, banco %4): %5")
                           .arg(entry.displayName, entry.host)
                           .arg(entry.port)
                           .arg(entry.database, err.databaseText().trimmed()),
                       err.nativeErrorCode());
    }
    // Only the program's own schema is on the path, so that a table of the
    // other databases written without its prefix fails here as it should.
    run(db, name, QStringLiteral("SET search_path TO ensinopesquisa"));
    return db;
}

} // namespace

QString sqliteMainFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("ensinopesquisa.db")); }
QString sqliteAdminiFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("admini.db")); }
QString sqliteBolsasFile(const QString& folder) { return QDir(folder).filePath(QStringLiteral("bolsasnovo.db")); }

void setSqliteConnectionStatements(const QStringList& statements)
{
    sqliteStatements() = statements;
}

QSqlDatabase openConnection(const ServerEntry& entry, const QString& connectionName,
                            const ConnectionOptions& options)
{
    closeConnection(connectionName);
    if (entry.engine == Engine::Postgres)
        return openPostgres(entry, connectionName, options);
    return openSqlite(entry, connectionName, options);
}

void closeConnection(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace db
