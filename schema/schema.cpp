/*
 * Builds the three databases of a server entry (admini, bolsasnovo, ensinopesquisa) from SQL files
 * compiled into the program, and tells whether an entry's databases are absent, incomplete or
 * complete. The SQL text is cut into statements for one engine, which then run inside a single
 * transaction that ends by writing a row in VERSAOESQUEMA; that row is what later tells a finished
 * creation from a broken one. On SQLite the files are built in a hidden subfolder under a folder
 * lock and then moved into place. On Postgres the database and its time zone come first, then the
 * schemas under an advisory lock.
 */
#include "schema/schema.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/paths.h"
#include "platform/util/walltime.h"
#include "schema/routines.h"
#include "schema/upgrade.h"
#include "schema/zone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// Stands outside namespace schema because Q_INIT_RESOURCE declares and calls a function of the
// global namespace; inside the namespace the name would not link.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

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

// Plain text replacement, so a placeholder is changed wherever it stands, even inside a quoted SQL
// string. Some become nothing on one engine: ${TEMP} is TEMP on SQLite and empty on Postgres,
// while ${BINARY} is empty on SQLite.
QString applyPlaceholders(QString sql, db::Engine engine)
{
    const bool pg = engine == db::Engine::Postgres;
    sql.replace(QStringLiteral("${PTBR}"),
                pg ? QStringLiteral("COLLATE \"pt-BR-x-icu\"") : QStringLiteral("COLLATE PTBR"));
    sql.replace(QStringLiteral("${BINARY}"), pg ? QStringLiteral("COLLATE \"C\"") : QString());
    sql.replace(QStringLiteral("${BLOB}"), pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    sql.replace(QStringLiteral("${TEMP}"), pg ? QString() : QStringLiteral("TEMP"));
    return sql;
}

} // namespace

// Works line by line, not with an SQL parser. A statement ends only where a line ends in a
// semicolon, so two statements on one line come out as one, and a semicolon followed by a comment
// ends nothing. An engine marker holds until the next marker: after "-- @sqlite", lines are
// dropped for Postgres until "-- @postgres" or "-- @both".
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
        // Only whole-line comments go. Empty lines are dropped too, even in the middle of a
        // statement or of a quoted text that spans lines.
        if (!active || line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        // The line break is kept so that the last word of one line does not join the first of the
        // next, and so that a comment at the end of a line stops there.
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            out.append(applyPlaceholders(stmt, engine));
            current.clear();
        }
    }
    // Text after the last semicolon still counts as a statement, so a file may end without one.
    if (!current.trimmed().isEmpty())
        out.append(applyPlaceholders(current.trimmed(), engine));
    return out;
}

QStringList statements(const QString& fileName, db::Engine engine)
{
    return parseStatements(readResource(fileName), engine);
}

// Both public entry points, databaseStatus and createDatabases, call this before they open a
// connection, since it hands the database layer the routines, the upgrade step and the SQLite view
// statements. Calls after the first do nothing.
void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    registerServerRoutines();
    db::setOpenStep(
        [](const QSqlDatabase& c, const db::ServerEntry& entry) { upgradeDatabases(c, entry); });
    db::setSqliteConnectionStatements(
        statements(QStringLiteral("temp_views.sql"), db::Engine::Sqlite));
}

QString location(const db::ServerEntry& entry)
{
    if (entry.engine == db::Engine::Sqlite)
        return entry.folder;
    return QStringLiteral("%1:%2/%3").arg(entry.host).arg(entry.port).arg(entry.database);
}

QString createDemoCommands()
{
    return QStringLiteral("    export TRELMO_ADMIN_PASSWORD=<senha>\n"
                          "    trelmo --create-demo");
}

namespace {

// Other names on a server share the database (and its lock space): the key only
// has to be one no other program of the server uses.
constexpr qlonglong kCreationLockKey = 0x7472656c6d6f; // "trelmo"

// The five texts go in through one arg() call, which replaces them all at once; with chained
// calls, a "%1" inside a path or server name would be taken for a placeholder.
QString incompleteMessage(const db::ServerEntry& entry, const QString& detail)
{
    const QString remove =
        entry.engine == db::Engine::Sqlite
            ? QStringLiteral(
                  "remova os arquivos ensinopesquisa.db, admini.db e bolsasnovo.db da pasta")
            : QStringLiteral("remova os esquemas admini, bolsasnovo e ensinopesquisa do banco");
    // The place to empty stands whole on a line of its own, as the commands
    // do: a box breaks a long path inside a sentence.
    return QStringLiteral("Os bancos de dados do servidor \"%1\" estão incompletos: %2.\n\n"
                          "Se a criação foi interrompida, %3\n    %4\ne crie-os novamente com "
                          "estes dois comandos, com a senha do administrador no lugar de "
                          "<senha>:\n%5\nSe não, restaure-os de uma cópia de segurança.")
        .arg(entry.name, detail, remove, location(entry), createDemoCommands());
}

// The row counted here is the one markComplete writes as the last step of a creation, so an empty
// table means the creation did not reach its end.
bool completed(const QSqlDatabase& c)
{
    return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM VERSAOESQUEMA")).toInt() > 0;
}

DatabaseStatus statusOfOpen(const db::ServerEntry& entry, const QSqlDatabase& c)
{
    if (completed(c))
        return {DatabaseStatus::Complete, {}};
    return {DatabaseStatus::Incomplete,
            incompleteMessage(entry, QStringLiteral("a criação não terminou"))};
}

// One schema stands for the three, because buildInto creates them in the same transaction: they
// appear together or not at all.
bool postgresSchemaExists(const QSqlDatabase& c)
{
    return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata "
                                             "WHERE schema_name = 'ensinopesquisa'"))
               .toInt() > 0;
}

} // namespace

// On SQLite the files are counted before anything is opened: three missing is Absent, one or two
// missing is Incomplete, and only with all three present is the version row read. A folder problem
// or a failed connection is thrown, not turned into a status.
DatabaseStatus databaseStatus(const db::ServerEntry& entry)
{
    registerAll();
    if (entry.engine == db::Engine::Sqlite) {
        if (const QString problema = db::sqliteFolderProblem(entry); !problema.isEmpty())
            throw db::DbError(db::DbError::Kind::Connection, QStringLiteral("folder"), problema);
        const QString files[3] = {db::sqliteMainFile(entry.folder),
                                  db::sqliteAdminiFile(entry.folder),
                                  db::sqliteBolsasFile(entry.folder)};
        QStringList missing;
        for (const QString& f : files)
            if (!QFileInfo::exists(f))
                missing.append(QFileInfo(f).fileName());
        if (missing.size() == 3)
            return {DatabaseStatus::Absent, {}};
        if (!missing.isEmpty())
            return {DatabaseStatus::Incomplete,
                    incompleteMessage(
                        entry, QStringLiteral("falta %1").arg(missing.join(QStringLiteral(", "))))};
        db::ScopedConnection c(entry, QStringLiteral("schema_probe"), {db::CredentialSet::Admini});
        return statusOfOpen(entry, c);
    }
    try {
        db::ScopedConnection c(entry, QStringLiteral("schema_probe"), {db::CredentialSet::Admini});
        if (!postgresSchemaExists(c))
            return {DatabaseStatus::Absent, {}};
        return statusOfOpen(entry, c);
    } catch (const db::DbError& e) {
        // 3D000 is the PostgreSQL code for a database that does not exist. Other errors, such as a
        // refused password, go on to the caller, as reading them as Absent would invite a
        // creation.
        if (e.code() == QLatin1String("3D000"))
            return {DatabaseStatus::Absent, {}};
        throw;
    }
}

namespace {

// Says the zone the entry's database keeps, keeping the installation's first
// when it keeps none (it was made by another program).
QString createPostgresDatabaseIfMissing(const db::ServerEntry& entry)
{
    // The entry's own database may not exist yet, so the connection goes to the server's
    // "postgres" database with the rest of the entry unchanged.
    db::ServerEntry maintenance = entry;
    maintenance.database = QStringLiteral("postgres");
    db::ScopedConnection c(maintenance, QStringLiteral("schema_admin"),
                           {db::CredentialSet::Admini});
    auto exists = [&] {
        return db::selectValue(
                   c, QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :Nome"),
                   {{QStringLiteral("Nome"), entry.database}})
                   .toInt() > 0;
    };
    const QString zone = installationZoneName(entry);
    const QString kept = QStringLiteral("O banco de dados %1 guarda o fuso horário %2.");
    // For a database already there, a zone it keeps wins over the installation's. Without one, the
    // installation's is checked and kept if this user may do so.
    if (exists()) {
        const QString already = db::keptZone(c, entry.database);
        if (!already.isEmpty())
            return kept.arg(entry.database, already);
        // This is returned, not thrown: createDatabases goes on to build the schemas, and the
        // caller gets the text to show.
        if (!mayKeepZone(c, entry.database))
            return QStringLiteral("O banco de dados %1 não guarda um fuso horário, e o usuário da "
                                  "entrada não pode guardá-lo: peça ao dono do banco que guarde o "
                                  "fuso %2 com:\n    trelmo --timezone %2")
                .arg(entry.database, zone);
        checkZone(c, entry, zone, entry.timezone.isEmpty() ? ZoneFrom::Desk : ZoneFrom::Entry);
        keepZone(c, entry, zone);
        return kept.arg(entry.database, zone);
    }
    // CREATE DATABASE takes no parameters: the name is checked and quoted.
    const QString quoted =
        c.database().driver()->escapeIdentifier(entry.database, QSqlDriver::TableName);
    // A name the server would refuse is refused before anything is made.
    checkZone(c, entry, zone, entry.timezone.isEmpty() ? ZoneFrom::Desk : ZoneFrom::Entry);
    try {
        // template0 is the template that lets a new database take an encoding other than the
        // server's default.
        db::exec(
            c, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(quoted));
    } catch (const db::DbError&) {
        // Another program created it in the meantime (the server then reports
        // either "already exists" or a duplicate catalog key): that one is as
        // good, and keeps the zone it chose.
        if (!exists())
            throw;
        // The other program may have created the database and not yet kept its zone, so an empty
        // answer is possible here.
        const QString theirs = db::keptZone(c, entry.database);
        if (theirs.isEmpty())
            return QStringLiteral("O banco de dados %1 foi criado por outro programa ao mesmo "
                                  "tempo; o fuso que ele guarda se vê com:\n    trelmo --timezone")
                .arg(entry.database);
        return kept.arg(entry.database, theirs);
    }
    // The installation's zone is kept with its database, so that "now" is
    // one wall time for every desk whatever the server's own zone.
    try {
        keepZone(c, entry, zone);
    } catch (const db::DbError& e) {
        // The database this run made is empty: it goes, when the server lets it.
        QString left = QStringLiteral("o banco vazio foi removido");
        // A failed DROP, for instance while another session is connected, must not hide the first
        // error: it changes only the end of the message, and the kind and code thrown below are
        // those of the zone failure.
        try {
            db::exec(c, QStringLiteral("DROP DATABASE %1").arg(quoted));
        } catch (const db::DbError&) {
            left = QStringLiteral("o banco vazio ficou no servidor, e uma nova criação guarda nele "
                                  "o fuso");
        }
        throw db::DbError(e.kind(), e.code(),
                          QStringLiteral("%1. Nada mais foi criado; %2.").arg(e.text(), left));
    }
    return kept.arg(entry.database, zone);
}

void runAll(const QSqlDatabase& c, const QStringList& stmts)
{
    for (const QString& s : stmts)
        db::exec(c, s);
}

// Must stay the last write before the commit, since completed() takes this row as proof that the
// tables and the fill are all there.
void markComplete(const QSqlDatabase& c)
{
    db::exec(c, QStringLiteral("INSERT INTO VERSAOESQUEMA (Versao) VALUES (:Versao)"),
             {{QStringLiteral("Versao"), kSchemaVersion}});
}

// Call it only once something is known to exist: any state but Incomplete, Absent included, is
// reported as already existing.
[[noreturn]] void refuseExisting(const db::ServerEntry& entry, const DatabaseStatus& status)
{
    if (status.state == DatabaseStatus::Incomplete)
        throw CreationRefused(CreationRefused::Incomplete, status.message);
    throw CreationRefused(
        CreationRefused::Exists,
        QStringLiteral("Os bancos de dados do servidor \"%1\" já existem; nada foi alterado.")
            .arg(entry.name));
}

CreationRefused busy(const db::ServerEntry& entry)
{
    return CreationRefused(
        CreationRefused::Busy,
        QStringLiteral("Os bancos de dados do servidor \"%1\" (%2) estão sendo criados por outro "
                       "programa neste momento; nada foi alterado. Aguarde o fim dessa criação.")
            .arg(entry.name, location(entry)));
}

// An exclusive lock on the folder's lock file, held while the object lives.
// The kernel drops it when the process ends, so a killed creation leaves no
// stale lock; the file itself stays, since removing it would race.
class FolderLock
{
public:
    // Failing to open the lock file throws, but a lock held by someone else does not: the caller
    // must ask locked() before going on.
    explicit FolderLock(const QString& folder)
    {
        const QByteArray path =
            QFile::encodeName(QDir(folder).filePath(QStringLiteral(".trelmo-criacao.lock")));
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile; an flock lasts until
        // every copy of its descriptor is closed, so a child could hold it past this object.
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw db::DbError(
                db::DbError::Kind::Other, QString(),
                QStringLiteral("Não foi possível criar o arquivo de trava na pasta %1: %2")
                    .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        // LOCK_NB returns at once instead of waiting, so a second creation is told that the folder
        // is busy.
        m_locked = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~FolderLock() { ::close(m_fd); }
    // A copy would close the same descriptor twice and drop the lock while the other object still
    // counts on it.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool locked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// Shared by the build folder's name and the search for leftovers, which must agree. The leading
// dot hides the folder, hence QDir::Hidden in that search.
const QString kBuildPrefix = QStringLiteral(".criacao-");

// Schemas, views, fill and the version row share one transaction, committed only at the end; an
// exception on the way skips the commit. The guard is declared after the connection, so it is
// destroyed first, while the connection is still open.
void buildInto(const db::ServerEntry& entry, const std::function<void(const QSqlDatabase&)>& fill)
{
    const db::Engine engine = entry.engine;
    db::ConnectionOptions opts;
    opts.credentials = db::CredentialSet::Admini;
    opts.createMissing = true;
    db::ScopedConnection c(entry, QStringLiteral("schema_build"), opts);
    db::TransactionGuard tx(c);
    if (engine == db::Engine::Sqlite) {
        runAll(c, statements(QStringLiteral("admini.sql"), engine));
        runAll(c, statements(QStringLiteral("bolsasnovo.sql"), engine));
        runAll(c, statements(QStringLiteral("ensinopesquisa.sql"), engine));
    } else {
        // The advisory lock belongs to the transaction, so commit or rollback releases it and no
        // unlock call is needed. The try form answers false at once when another creation holds
        // it.
        if (!db::selectValue(c, QStringLiteral("SELECT pg_try_advisory_xact_lock(:Chave)"),
                             {{QStringLiteral("Chave"), kCreationLockKey}})
                 .toBool())
            throw busy(entry);
        // Looked up only after the lock is held, so that a creation which ended just before is
        // seen here.
        if (postgresSchemaExists(c))
            refuseExisting(entry, statusOfOpen(entry, c));
        // Each file runs with its own schema on the path, so that references
        // inside one database need no prefix, as on SQLite.
        for (const char* s : {"admini", "bolsasnovo", "ensinopesquisa"}) {
            const QString schemaName = QLatin1String(s);
            db::exec(c, QStringLiteral("CREATE SCHEMA %1").arg(schemaName));
            // SET LOCAL ends with the transaction, so the path does not stay on the connection.
            db::exec(c, QStringLiteral("SET LOCAL search_path TO %1").arg(schemaName));
            runAll(c, statements(schemaName + QStringLiteral(".sql"), engine));
        }
        // Unqualified names from here on, such as VERSAOESQUEMA in markComplete, are looked up in
        // ensinopesquisa.
        db::exec(c, QStringLiteral("SET LOCAL search_path TO ensinopesquisa"));
    }
    runAll(c, statements(QStringLiteral("temp_views.sql"), engine));
    // The fill is optional, and calling an empty std::function would throw. It runs before the
    // version row, so a fill that fails leaves no database marked complete.
    if (fill)
        fill(c);
    markComplete(c);
    tx.commit();
}

// The order matters: the folder must exist to hold the lock file, and the lock must be held before
// the status is read or leftovers are removed. The lock lives until the function returns, so it
// covers the build, the moves and the cleanup.
void createSqlite(const db::ServerEntry& entry,
                  const std::function<void(const QSqlDatabase&)>& fill)
{
    const QString folder = entry.folder;
    if (const QString problema = db::sqliteFolderProblem(entry); !problema.isEmpty())
        throw db::DbError(db::DbError::Kind::Connection, QStringLiteral("folder"), problema);
    if (!util::makePrivateDir(folder))
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
    const FolderLock lock(folder);
    if (!lock.locked())
        throw busy(entry);
    // Read under the lock, so that files put in place by a creation that has just ended are
    // noticed.
    const DatabaseStatus status = databaseStatus(entry);
    if (status.state != DatabaseStatus::Absent)
        refuseExisting(entry, status);

    // Under the lock, a build folder left here belongs to a run that died.
    const QStringList stale = QDir(folder).entryList(
        {kBuildPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& d : stale)
        QDir(QDir(folder).filePath(d)).removeRecursively();

    // The build folder lies inside the target folder, so the later moves are normally renames
    // within one file system and not copies. The random name keeps it apart from a leftover that
    // could not be removed.
    const QString build =
        QDir(folder).filePath(kBuildPrefix + QUuid::createUuid().toString(QUuid::Id128));
    if (!util::makePrivateDir(build))
        throw db::DbError(db::DbError::Kind::Other, QString(),
                          QStringLiteral("Não foi possível criar a pasta %1.").arg(build));
    // The three files, the main one last: its presence is what a start looks for.
    const QString names[3] = {QFileInfo(db::sqliteBolsasFile(folder)).fileName(),
                              QFileInfo(db::sqliteAdminiFile(folder)).fileName(),
                              QFileInfo(db::sqliteMainFile(folder)).fileName()};
    QStringList moved;
    try {
        // Only the folder differs in this copy, so buildInto works on files in the build folder
        // and the real one stays untouched until the moves.
        db::ServerEntry building = entry;
        building.folder = build;
        buildInto(building, fill);
        for (const QString& n : names) {
            const QString f = QDir(build).filePath(n);
            // buildInto has closed its connection by now, and SQLite removes the -wal file when
            // the last connection closes cleanly. One still there may hold committed data that
            // moving the .db file alone would leave behind.
            if (QFileInfo::exists(f + QStringLiteral("-wal")))
                throw db::DbError(
                    db::DbError::Kind::Other, QString(),
                    QStringLiteral("O arquivo %1 não foi fechado por completo.").arg(f));
            QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // If the process dies between moves, the main file is still missing: after two of three,
        // databaseStatus finds one missing and answers Incomplete.
        for (const QString& n : names) {
            // QFile::rename never replaces an existing file.
            if (!QFile::rename(QDir(build).filePath(n), QDir(folder).filePath(n)))
                throw db::DbError(
                    db::DbError::Kind::Other, QString(),
                    QStringLiteral("Não foi possível mover o banco de dados %1 para a pasta %2.")
                        .arg(n, folder));
            // Noted only after the rename worked, so the undo below never touches a file that was
            // in the folder before.
            moved.append(n);
        }
    } catch (...) {
        // Only what this run made goes: its build folder and the files it moved.
        for (const QString& n : moved)
            QFile::rename(QDir(folder).filePath(n), QDir(build).filePath(n));
        // The files moved back go with the folder, which leaves the target without databases, and
        // a new creation can start.
        QDir(build).removeRecursively();
        throw;
    }
    QDir(build).removeRecursively();
}

} // namespace

// Returns the message about the database's time zone on Postgres and an empty text on SQLite. If
// buildInto fails on Postgres, the database made just before stays, without the schemas; a new run
// finds it, reads its zone and builds into it.
QString createDatabases(const db::ServerEntry& entry,
                        const std::function<void(const QSqlDatabase&)>& fill)
{
    registerAll();
    if (entry.engine == db::Engine::Sqlite) {
        createSqlite(entry, fill);
        return {};
    }
    const QString zone = createPostgresDatabaseIfMissing(entry);
    buildInto(entry, fill);
    return zone;
}

} // namespace schema
