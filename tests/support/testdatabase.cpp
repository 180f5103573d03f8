#include "tests/support/testdatabase.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <vector>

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

QString storedForm(const QSqlDatabase& database, const QString& expression, const QString& from)
{
    const QString sql = db::engineOf(database) == db::Engine::Sqlite
                            ? QStringLiteral("SELECT hex(CAST(%1 AS BLOB)) || ':' || typeof(%1) %2")
                            : QStringLiteral("SELECT '[' || CAST(%1 AS TEXT) || ']' %2");
    return db::selectValue(database, sql.arg(expression, from)).toString();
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

namespace {

// Runs an administrative statement as it stands: the program's statement
// layer would take the casts' "::" for placeholders.
QSqlQuery runPlain(const QSqlDatabase& database, const QString& sql)
{
    QSqlQuery q(database);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error(
            ("test database: " + sql.left(80) + ": " + q.lastError().text()).toStdString());
    return q;
}

QString createPostgresCopy(const QString& suffix)
{
    db::ServerEntry admin;
    if (!postgresEntry(QStringLiteral("postgres"), &admin))
        throw std::runtime_error("no PostgreSQL server configured for the tests");
    // Copies made by many test processes at once wait on each other for
    // longer than a desk waits for a row.
    admin.lockTimeoutMs = 120000;
    const QString name = QStringLiteral("trelmo_t_") + suffix;
    const QString adminName = QStringLiteral("admin_") + suffix;
    {
        const QSqlDatabase a = db::openConnection(admin, adminName);
        // A file copy of the small template takes half the time of the
        // server's default since version 15, which writes it all to the log.
        const bool fileCopy =
            db::selectValue(a, QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
        // A process killed before its teardown leaves its copies behind, and
        // a later process may get the same id (quietly: no copy is the rule).
        db::exec(a, QStringLiteral("SET client_min_messages TO warning"));
        db::exec(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        db::exec(a, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                        .arg(name, QLatin1String(kTemplateDatabase),
                             fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
        // A copy does not take the zone its template keeps: it keeps this
        // run's, as a database the program creates would.
        db::exec(
            a, QStringLiteral("ALTER DATABASE %1 SET timezone TO %2")
                   .arg(name, db::Dialect::of(a).quote(QString::fromUtf8(util::deskZone().id()))));
    }
    db::closeConnection(adminName);
    return name;
}

void dropPostgresCopy(const QString& name)
{
    db::ServerEntry admin;
    postgresEntry(QStringLiteral("postgres"), &admin);
    const QString adminName = QStringLiteral("drop_") + name;
    try {
        const QSqlDatabase a = db::openConnection(admin, adminName);
        db::exec(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const db::DbError&) {
        // A database left behind goes with the throw-away server.
    }
    db::closeConnection(adminName);
}

// Every object of the database outside the sessions' temporary schemas: a
// test that created, altered or dropped any of them leaves a different print.
const QString kSchemaPrint = QStringLiteral(R"(
WITH n AS (SELECT oid FROM pg_namespace WHERE nspname !~ '^pg_(toast_)?temp_'),
c AS (SELECT oid, xmin FROM pg_class WHERE relnamespace IN (SELECT oid FROM n))
SELECT concat_ws('|',
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM c),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_namespace
   WHERE oid IN (SELECT oid FROM n)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_attribute
   WHERE attrelid IN (SELECT oid FROM c)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_attrdef
   WHERE adrelid IN (SELECT oid FROM c)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_index
   WHERE indrelid IN (SELECT oid FROM c)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_constraint
   WHERE connamespace IN (SELECT oid FROM n)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_trigger
   WHERE tgrelid IN (SELECT oid FROM c)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_rewrite
   WHERE ev_class IN (SELECT oid FROM c)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_proc
   WHERE pronamespace IN (SELECT oid FROM n)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_type
   WHERE typnamespace IN (SELECT oid FROM n)),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_sequence),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_policy),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_event_trigger),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_extension),
 (SELECT count(*) || ':' || coalesce(sum(xmin::text::bigint), 0) FROM pg_largeobject_metadata))
)");

} // namespace

// What brings a copy of the template back to the template's rows: every
// copy of one template starts alike, so it is read once per process, from
// the first copy before its test runs.
struct ResetPlan
{
    QString print;
    QString statements;
};

namespace {

ResetPlan readResetPlan(const db::ServerEntry& entry)
{
    const db::ScopedConnection c(entry, QStringLiteral("plan_"));
    ResetPlan plan;
    QSqlQuery tables =
        runPlain(c, QStringLiteral(
                        "SELECT c.oid::regclass::text, pg_relation_size(c.oid) > 0 FROM "
                        "pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                        "c.relkind IN ('r', 'p') AND n.nspname NOT IN ('pg_catalog', "
                        "'information_schema') AND n.nspname !~ '^pg_(toast_)?temp_' ORDER BY 1"));
    QStringList work{QStringLiteral("BEGIN"),
                     QStringLiteral("SET session_replication_role = replica")};
    QStringList refill;
    while (tables.next()) {
        const QString table = tables.value(0).toString();
        work << QStringLiteral("DELETE FROM %1").arg(table);
        if (!tables.value(1).toBool())
            continue;
        // The rows travel as their text, read back by the table's own type.
        QSqlQuery rows =
            runPlain(c, QStringLiteral("SELECT quote_literal(t::text) FROM %1 t").arg(table));
        QStringList literals;
        while (rows.next())
            literals << rows.value(0).toString();
        if (!literals.isEmpty())
            refill << QStringLiteral(
                          "INSERT INTO %1 SELECT (r::%1).* FROM unnest(ARRAY[%2]::text[]) r")
                          .arg(table, literals.join(QLatin1Char(',')));
    }
    work << refill << QStringLiteral("RESET session_replication_role") << QStringLiteral("COMMIT");
    plan.statements = work.join(QStringLiteral(";\n"));
    QSqlQuery print = runPlain(c, kSchemaPrint);
    plan.print = print.next() ? print.value(0).toString() : QString();
    return plan;
}

} // namespace

// A copy of the template kept for the next test of the process. Creating a
// database makes the server write a checkpoint, and dropping one another;
// under many test processes those queue on the server and became most of a
// test's time. A copy whose schema a test left alone is emptied and filled
// with the template's rows again instead; any other goes.
class KeptCopy
{
public:
    KeptCopy(QString database, std::shared_ptr<const ResetPlan> plan)
        : m_database(std::move(database)), m_keeper(QStringLiteral("keeper_") + m_database),
          m_plan(std::move(plan))
    {
    }

    ~KeptCopy()
    {
        db::closeConnection(m_keeper);
        dropPostgresCopy(m_database);
    }

    KeptCopy(const KeptCopy&) = delete;
    KeptCopy& operator=(const KeptCopy&) = delete;

    const QString& database() const { return m_database; }

    // Brings the copy back to the template's rows after a test; false when the
    // test changed more than rows or the copy cannot be trusted any more.
    bool reset()
    {
        try {
            QSqlDatabase k = QSqlDatabase::database(m_keeper, false);
            if (!k.isValid()) {
                db::ServerEntry entry;
                postgresEntry(m_database, &entry);
                k = db::openConnection(entry, m_keeper);
            }
            // Sessions a test left open would hold locks, and their
            // temporary objects go only when they end.
            runPlain(k, QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM "
                                       "pg_stat_activity WHERE datname = current_database() AND "
                                       "pid <> pg_backend_pid()"));
            QSqlQuery print = runPlain(k, kSchemaPrint);
            if (!print.next() || print.value(0).toString() != m_plan->print)
                return false;
            runPlain(k, m_plan->statements);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

private:
    QString m_database;
    QString m_keeper;
    std::shared_ptr<const ResetPlan> m_plan;
};

namespace {

// Copies waiting for the process's next test.
std::vector<std::unique_ptr<KeptCopy>>& idleCopies()
{
    static std::vector<std::unique_ptr<KeptCopy>> copies;
    return copies;
}

// Drops the kept copies once the tests have run, while the application and
// its connections still stand.
class DropKeptCopies : public ::testing::Environment
{
public:
    void TearDown() override { idleCopies().clear(); }
};

[[maybe_unused]] ::testing::Environment* const g_dropKeptCopies =
    ::testing::AddGlobalTestEnvironment(new DropKeptCopies);

} // namespace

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
        auto& idle = idleCopies();
        if (!idle.empty()) {
            m_copy = std::move(idle.back());
            idle.pop_back();
        } else {
            static std::shared_ptr<const ResetPlan> plan;
            const QString name = createPostgresCopy(suffix);
            if (!plan) {
                db::ServerEntry fresh;
                postgresEntry(name, &fresh);
                plan = std::make_shared<const ResetPlan>(readResetPlan(fresh));
            }
            m_copy = std::make_unique<KeptCopy>(name, plan);
        }
        postgresEntry(m_copy->database(), &m_entry);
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
    if (m_copy && m_copy->reset())
        idleCopies().push_back(std::move(m_copy));
    m_copy.reset();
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
