#include "schema/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUuid>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "schema/routines.h"

static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace schema {

namespace {

QString readResource(const QString& fileName)
{
    initSchemaResources();
    QFile f(QStringLiteral(":/schema/sql/") + fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Arquivo de esquema ausente: %1").arg(fileName));
    return QString::fromUtf8(f.readAll());
}

QString applyPlaceholders(QString sql, db::Engine engine)
{
    const bool pg = engine == db::Engine::Postgres;
    sql.replace(QStringLiteral("${PTBR}"),
                pg ? QStringLiteral("COLLATE \"pt-BR-x-icu\"") : QStringLiteral("COLLATE PTBR"));
    sql.replace(QStringLiteral("${BLOB}"), pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    sql.replace(QStringLiteral("${TEMP}"), pg ? QString() : QStringLiteral("TEMP"));
    return sql;
}

} // namespace

QStringList parseStatements(const QString& text, db::Engine engine)
{
    QStringList out;
    QString current;
    bool active = true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line == QLatin1String("-- @sqlite")) {
            active = engine == db::Engine::Sqlite;
            continue;
        }
        if (line == QLatin1String("-- @postgres")) {
            active = engine == db::Engine::Postgres;
            continue;
        }
        if (line == QLatin1String("-- @both")) {
            active = true;
            continue;
        }
        if (!active || line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            out.append(applyPlaceholders(stmt, engine));
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(applyPlaceholders(current.trimmed(), engine));
    return out;
}

QStringList statements(const QString& fileName, db::Engine engine)
{
    return parseStatements(readResource(fileName), engine);
}

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerServerRoutines();
    db::setSqliteConnectionStatements(statements(QStringLiteral("temp_views.sql"), db::Engine::Sqlite));
}

bool databasesExist(const db::ServerEntry& entry)
{
    if (entry.engine == db::Engine::Sqlite) {
        return QFileInfo::exists(db::sqliteMainFile(entry.folder)) &&
               QFileInfo::exists(db::sqliteAdminiFile(entry.folder)) &&
               QFileInfo::exists(db::sqliteBolsasFile(entry.folder));
    }
    const QString name = QStringLiteral("schema_probe_") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        bool exists = false;
        {
            const QSqlDatabase c = db::openConnection(entry, name, {db::CredentialSet::Admini});
            exists = db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                                       "WHERE schema_name = 'ensinopesquisa'"))
                         .toInt() > 0;
        }
        db::closeConnection(name);
        return exists;
    } catch (const db::DbError&) {
        db::closeConnection(name);
        return false;
    }
}

namespace {

void createPostgresDatabaseIfMissing(const db::ServerEntry& entry)
{
    db::ServerEntry maintenance = entry;
    maintenance.database = QStringLiteral("postgres");
    const QString name = QStringLiteral("schema_admin_") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        const QSqlDatabase c = db::openConnection(maintenance, name, {db::CredentialSet::Admini});
        const bool exists =
            db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :Nome"),
                            {{QStringLiteral("Nome"), entry.database}})
                .toInt() > 0;
        if (!exists) {
            // CREATE DATABASE takes no parameters: the name is checked and quoted.
            const QString quoted = c.driver()->escapeIdentifier(entry.database, QSqlDriver::TableName);
            db::exec(c, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quoted));
        }
    } catch (...) {
        db::closeConnection(name);
        throw;
    }
    db::closeConnection(name);
}

void runAll(const QSqlDatabase& c, const QStringList& stmts)
{
    for (const QString& s : stmts)
        db::exec(c, s);
}

} // namespace

void createDatabases(const db::ServerEntry& entry)
{
    registerAll();
    const db::Engine engine = entry.engine;
    const QString name = QStringLiteral("schema_build_") + QUuid::createUuid().toString(QUuid::Id128);

    if (engine == db::Engine::Sqlite) {
        const QString files[3] = {db::sqliteMainFile(entry.folder), db::sqliteAdminiFile(entry.folder),
                                  db::sqliteBolsasFile(entry.folder)};
        for (const QString& f : files)
            if (QFileInfo::exists(f))
                throw db::DbError(db::DbError::Kind::Other, QString(),
                                  QStringLiteral("O banco de dados já existe: %1").arg(f));
        try {
            {
                db::ConnectionOptions opts;
                opts.createMissing = true;
                const QSqlDatabase c = db::openConnection(entry, name, opts);
                db::TransactionGuard tx(c);
                runAll(c, statements(QStringLiteral("admini.sql"), engine));
                runAll(c, statements(QStringLiteral("bolsasnovo.sql"), engine));
                runAll(c, statements(QStringLiteral("ensinopesquisa.sql"), engine));
                tx.commit();
            }
            db::closeConnection(name);
        } catch (...) {
            db::closeConnection(name);
            for (const QString& f : files) {
                QFile::remove(f);
                QFile::remove(f + QStringLiteral("-wal"));
                QFile::remove(f + QStringLiteral("-shm"));
            }
            throw;
        }
        return;
    }

    createPostgresDatabaseIfMissing(entry);
    try {
        const QSqlDatabase c = db::openConnection(entry, name, {db::CredentialSet::Admini});
        db::TransactionGuard tx(c);
        // Each file runs with its own schema on the path, so that references
        // inside one database need no prefix, as on SQLite.
        for (const char* s : {"admini", "bolsasnovo", "ensinopesquisa"}) {
            const QString schemaName = QLatin1String(s);
            db::exec(c, QStringLiteral("CREATE SCHEMA %1").arg(schemaName));
            db::exec(c, QStringLiteral("SET LOCAL search_path TO %1").arg(schemaName));
            runAll(c, statements(schemaName + QStringLiteral(".sql"), engine));
        }
        runAll(c, statements(QStringLiteral("temp_views.sql"), engine));
        tx.commit();
    } catch (...) {
        db::closeConnection(name);
        throw;
    }
    db::closeConnection(name);
}

} // namespace schema
