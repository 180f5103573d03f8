#include "tests/support/testdatabase.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>

namespace testsupport {

namespace {

std::atomic<int> g_counter{0};

QString uniqueSuffix()
{
    return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++g_counter);
}

void copySqliteTemplate(const QString& to)
{
    QDir().mkpath(to);
    const QString from = templateSqliteFolder();
    for (const QString& f :
         {db::sqliteMainFile(from), db::sqliteAdminiFile(from), db::sqliteBolsasFile(from)}) {
        const QString target = QDir(to).filePath(QFileInfo(f).fileName());
        if (!QFile::copy(f, target))
            throw std::runtime_error(("cannot copy schema template " + f).toStdString());
    }
}

} // namespace

db::Engine testEngine()
{
    db::Engine e = db::Engine::Sqlite;
    db::parseEngineName(qEnvironmentVariable("TRELMO_TEST_ENGINE", QStringLiteral("sqlite")), &e);
    return e;
}

bool postgresEntry(const QString& database, db::ServerEntry* entry)
{
    const QString host = qEnvironmentVariable("TRELMO_TEST_PGHOST");
    if (host.isEmpty())
        return false;
    entry->name = QStringLiteral("teste");
    entry->displayName = QStringLiteral("PostgreSQL de teste");
    entry->engine = db::Engine::Postgres;
    entry->host = host;
    entry->port = qEnvironmentVariableIntValue("TRELMO_TEST_PGPORT");
    entry->database = database;
    entry->admini.user = qEnvironmentVariable("TRELMO_TEST_PGUSER", QStringLiteral("postgres"));
    entry->ensino.user = entry->admini.user;
    return true;
}

QString templateSqliteFolder()
{
    return qEnvironmentVariable("TRELMO_TEST_TEMPLATE_DIR") + QStringLiteral("/sqlite");
}

TestDatabase::TestDatabase()
{
    const QString suffix = uniqueSuffix();
    m_connectionName = QStringLiteral("test_") + suffix;
    if (testEngine() == db::Engine::Sqlite) {
        m_tempFolder = QDir::tempPath() + QStringLiteral("/trelmo_test_") + suffix +
                       QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(8);
        copySqliteTemplate(m_tempFolder);
        m_entry.name = QStringLiteral("teste");
        m_entry.displayName = QStringLiteral("SQLite de teste");
        m_entry.engine = db::Engine::Sqlite;
        m_entry.folder = m_tempFolder;
    } else {
        db::ServerEntry admin;
        if (!postgresEntry(QStringLiteral("postgres"), &admin))
            throw std::runtime_error("no PostgreSQL server configured for the tests");
        const QString name = QStringLiteral("trelmo_t_") + suffix;
        const QString adminName = QStringLiteral("admin_") + suffix;
        {
            const QSqlDatabase a = db::openConnection(admin, adminName);
            // A file copy of the small template takes half the time of the
            // server's default since version 15, which writes it all to the log.
            const bool fileCopy =
                db::selectValue(a, QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
            db::exec(a, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                            .arg(name, QLatin1String(kTemplateDatabase),
                                 fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
        }
        db::closeConnection(adminName);
        postgresEntry(name, &m_entry);
    }
    db::openConnection(m_entry, m_connectionName);
}

TestDatabase::~TestDatabase()
{
    for (const QString& c : m_extraConnections)
        db::closeConnection(c);
    db::closeConnection(m_connectionName);
    if (m_entry.engine == db::Engine::Sqlite) {
        QDir(m_tempFolder).removeRecursively();
        return;
    }
    db::ServerEntry admin;
    postgresEntry(QStringLiteral("postgres"), &admin);
    const QString adminName = QStringLiteral("drop_") + m_connectionName;
    try {
        const QSqlDatabase a = db::openConnection(admin, adminName);
        db::exec(a,
                 QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_entry.database));
    } catch (const db::DbError&) {
        // A database left behind goes with the throw-away server.
    }
    db::closeConnection(adminName);
}

QSqlDatabase TestDatabase::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlDatabase TestDatabase::openConnection(const QString& suffix)
{
    const QString name = m_connectionName + QLatin1Char('_') + suffix;
    m_extraConnections.append(name);
    return db::openConnection(m_entry, name);
}

void DatabaseTest::SetUp()
{
    tdb = std::make_unique<TestDatabase>();
    db = tdb->connection();
}

void DatabaseTest::TearDown()
{
    db = QSqlDatabase();
    tdb.reset();
}

} // namespace testsupport
