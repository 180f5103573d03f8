/*
 * Exercises, on SQLite files or a PostgreSQL server, the creation of the program's databases and
 * the time zone they keep. SetUp fills a server entry; a test then edits that entry, calls
 * schema::createDatabases and reads the outcome back over further connections. Several tests loop
 * over a table of cases and drop the database or folder between them, so one entry serves many
 * creations. The zone tests lean on process-wide state, the office zone and the pending zone
 * notice. Taking the notice also clears it, so they take it once to discard what the setup left
 * and again after the step under test.
 */
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "schema/zone.h"
#include "tests/support/atdesk.h"
#include "tests/support/registrofuso.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Fill = std::function<void(const QSqlDatabase&)>;

// The name is derived from the code, so 7 is stored as "Pessoa 7". A failed insert has to leave
// here as a DbError: that is what ends the filling loop of the disk-full case.
void addPerson(const QSqlDatabase& c, int code)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)"),
             {{QStringLiteral("C"), code},
              {QStringLiteral("N"), QStringLiteral("Pessoa %1").arg(code)}});
}

// Returns the permission bits alone: the mask drops the file type, so a regular file of mode
// 0100600 gives 0600. A path that cannot be read gives 0, which matches neither 0700 nor 0600 and
// so fails the comparison instead of passing unnoticed.
mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// A server entry of the engine under test whose databases do not exist yet.
class CreationTest : public ::testing::Test
{
protected:
    // Prepares the entry without creating anything; the tests call createDatabases themselves.
    // gtest runs TearDown even after a skip in here.
    void SetUp() override
    {
        schema::registerAll();
        if (testsupport::testEngine() == db::Engine::Sqlite) {
            entry.engine = db::Engine::Sqlite;
            // Two folder levels, neither of which exists yet, so the creation has to make both.
            // The permission test looks at the outer one as well.
            entry.folder = home.filePath(QStringLiteral("dados/producao"));
        } else {
            // The process id keeps test processes running side by side apart, and the counter
            // keeps the tests of one process apart: process 4321 gets trelmo_c_4321_1, then
            // trelmo_c_4321_2. The name is plain lower case with digits and underscores, so the
            // SQL here can use it unquoted.
            static std::atomic<int> counter{0};
            const QString name = QStringLiteral("trelmo_c_%1_%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(++counter);
            if (!testsupport::postgresEntry(name, &entry))
                GTEST_SKIP() << "no PostgreSQL server";
        }
        // The expected messages spell this name out, both as "producao" and inside
        // [Servidor_producao], so changing it means changing those texts too.
        entry.name = QStringLiteral("producao");
    }

    // Also called by tests in the middle of a loop, to drop the PostgreSQL database before the
    // next case creates it again. It leaves the entry itself unchanged, so the same name can be
    // used at once. For SQLite it removes no files; the temporary folder goes with the fixture.
    void TearDown() override
    {
        // Opening a connection sets the office zone for the whole process, so it is put back to
        // the desk's or the next test would start in this one's zone.
        util::setOfficeZone(util::deskZone());
        if (entry.engine != db::Engine::Postgres || entry.database.isEmpty())
            return;
        // PostgreSQL refuses to drop the database a session is connected to, so the statement goes
        // through the maintenance database, with the same credentials.
        db::ServerEntry admin = entry;
        admin.database = QStringLiteral("postgres");
        db::ScopedConnection c(admin, QStringLiteral("drop"));
        // IF EXISTS covers a test whose creation failed, or a first loop pass with nothing made
        // yet. FORCE ends sessions still connected, which would otherwise make the drop fail.
        db::exec(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(entry.database));
    }

    bool sqlite() const { return entry.engine == db::Engine::Sqlite; }
    // The zone a new connection of the entry's runs in, and the database keeps.
    QString sessionZone() const
    {
        // Defaults set with ALTER DATABASE or ALTER ROLE reach only sessions started after them,
        // so the value is read on a connection opened here and not on one a test already holds.
        db::ScopedConnection c(entry, QStringLiteral("zone"));
        return db::selectValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString();
    }
    // Reads what is stored for the database, which can differ from sessionZone: a zone set for the
    // role, or sent by the client, wins in the session but does not change this one. Empty when
    // the database keeps none.
    QString keptZone() const
    {
        db::ScopedConnection c(entry, QStringLiteral("kept"));
        return db::keptZone(c, entry.database);
    }
    // Runs a statement on the server's maintenance database.
    void onServer(const QString& sql) const
    {
        // The entry's own database may not exist at this point, as where a test makes it by hand
        // from template0, so the copy points at one that does.
        db::ServerEntry admin = entry;
        admin.database = QStringLiteral("postgres");
        db::ScopedConnection c(admin, QStringLiteral("server"));
        db::exec(c, sql);
    }
    // Stands for a program start in the zone tests, and is more than a read there: on PostgreSQL
    // it can convert an earlier version, make the database keep the zone the entry names, and
    // leave a notice for takeZoneNotice.
    schema::DatabaseStatus::State state() const { return schema::databaseStatus(entry).state; }
    void forgetZone(bool olderVersion) const;
    void expectNowIn(const QString& zone) const;
    // Shows whose fill was stored: the fills insert known rows, so a count of 1 after two attempts
    // means that one of them left nothing.
    int persons() const
    {
        db::ScopedConnection c(entry, QStringLiteral("count"));
        return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt();
    }
    // What the folder holds besides the lock file.
    QStringList folderContents() const
    {
        // Hidden entries are listed because a build folder's name begins with a dot, like
        // .criacao-morta below; without the flag a leftover one would go unseen. A folder that
        // does not exist gives an empty list.
        QStringList l =
            QDir(entry.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral(".trelmo-criacao.lock"));
        return l;
    }

    // Deleted with its contents when the fixture is destroyed. gtest makes a new fixture for each
    // test, so files do not carry over.
    QTemporaryDir home;
    // Tests change its timezone and lock timeout freely; the changes end with the fixture.
    // TearDown and onServer copy it, so it has to stay fit for connecting.
    db::ServerEntry entry;
};

// One way for a creation to fail: the fill runs inside createDatabases, and the exception it
// throws must come out again with mustSay in its text.
struct FailedCreation
{
    const char* what;
    Fill fill;
    const char* mustSay;
};

// The cases run one after another on the same entry with no cleaning between them, so a case that
// left something behind would also spoil the next one.
TEST_F(CreationTest, AFailedCreationLeavesNothingAndCanBeRepeated)
{
    const FailedCreation cases[] = {
        {"write failure before any row",
         [](const QSqlDatabase&) {
             throw db::DbError(db::DbError::Kind::Other, QStringLiteral("10"),
                               QStringLiteral("falha simulada"));
         },
         "falha simulada"},
        {"write failure after some rows",
         [](const QSqlDatabase& c) {
             // These rows are written before the failure, so they would show up in the final count
             // if the creation kept part of its work.
             addPerson(c, 1);
             addPerson(c, 2);
             throw db::DbError(db::DbError::Kind::Other, QStringLiteral("10"),
                               QStringLiteral("falha simulada"));
         },
         "falha simulada"},
        {"disk full",
         [](const QSqlDatabase& c) {
             // SQLite: a page limit just above the file's size fills the "disk".
             if (db::engineOf(c) == db::Engine::Sqlite) {
                 const int pages =
                     db::selectValue(c, QStringLiteral("PRAGMA ADMINI.page_count")).toInt();
                 db::selectValue(
                     c, QStringLiteral("PRAGMA ADMINI.max_page_count = %1").arg(pages + 2));
                 // The count is far more than two pages can hold. The loop is meant to end by the
                 // exception of a failed insert; if it ran out, the English text thrown below
                 // would fail the check for "cheio".
                 for (int i = 1; i < 100000; ++i)
                     addPerson(c, i);
             }
             // A test cannot fill a PostgreSQL server's disk, so the error such a server gives is
             // thrown by hand.
             throw db::DbError(db::DbError::Kind::Other, QStringLiteral("53100"),
                               QStringLiteral("could not extend file: No space left on device"));
         },
         ""},
    };
    for (const FailedCreation& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            schema::createDatabases(entry, c.fill);
            ADD_FAILURE() << "the creation did not fail";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(c.mustSay))) << e.text().toStdString();
            // On SQLite this message comes from a real failed insert and not from a simulated
            // throw, so its translated wording is checked too.
            if (sqlite() && QLatin1String(c.what) == QLatin1String("disk full")) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("cheio"))) << e.text().toStdString();
            }
        }
        // Absent, not Incomplete: a failed creation must clear away what it had begun, or the next
        // attempt would be refused.
        EXPECT_EQ(state(), schema::DatabaseStatus::Absent);
        if (sqlite()) {
            EXPECT_TRUE(folderContents().isEmpty())
                << folderContents().join(QLatin1Char(' ')).toStdString();
        }
    }
    // Runs on the entry that has just failed three times. A count of 1 means person 7 alone:
    // persons 1 and 2 of the second case are gone.
    schema::createDatabases(entry, [](const QSqlDatabase& c) { addPerson(c, 7); });
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_EQ(persons(), 1);
}

// Each case makes a complete set, damages it, and then expects both the status and a new creation
// to call it incomplete while the data stays as it was.
TEST_F(CreationTest, IncompleteDatabasesAreReportedAndKept)
{
    struct Case
    {
        const char* what;
        // Set where the damage is to a single file, which has no counterpart on PostgreSQL, where
        // one database holds the three schemas.
        bool sqliteOnly;
        std::function<void(const db::ServerEntry&)> damage;
        const char* mustSay;
    };
    const Case cases[] = {
        {"the last step never written", false,
         [](const db::ServerEntry& e) {
             db::ScopedConnection c(e, QStringLiteral("unmark"));
             // With the version row gone the tables and their data are still there, which is how a
             // creation stopped just before its last step looks.
             db::exec(c, QStringLiteral("DELETE FROM VERSAOESQUEMA"));
         },
         "a criação não terminou"},
        {"one file of the three missing", true,
         [](const db::ServerEntry& e) { QFile::remove(db::sqliteAdminiFile(e.folder)); },
         "falta admini.db"},
    };
    for (const Case& c : cases) {
        if (c.sqliteOnly && !sqlite())
            continue;
        SCOPED_TRACE(c.what);
        // The previous case left a damaged set on purpose, and createDatabases would refuse to run
        // over it, so it is removed first.
        if (sqlite())
            QDir(entry.folder).removeRecursively();
        else
            TearDown();
        schema::createDatabases(entry, [](const QSqlDatabase& d) { addPerson(d, 1); });
        c.damage(entry);
        // Taken after the damage, so that it lists what the refused creation must leave untouched.
        const QStringList before = sqlite() ? folderContents() : QStringList();

        // Called directly and not through state(), because the message is checked as well.
        const schema::DatabaseStatus s = schema::databaseStatus(entry);
        EXPECT_EQ(s.state, schema::DatabaseStatus::Incomplete);
        // The message has to name the fault, the place and the command to run afterwards. The
        // case's text goes through fromUtf8 because it holds accented letters.
        for (const QString& part : {QString::fromUtf8(c.mustSay), schema::location(entry),
                                    QStringLiteral("trelmo --create-demo")})
            EXPECT_TRUE(s.message.contains(part)) << s.message.toStdString();
        // What to empty stands whole on a line of its own, for a box to show.
        EXPECT_TRUE(
            s.message.split(u'\n').contains(QStringLiteral("    ") + schema::location(entry)))
            << s.message.toStdString();
        try {
            schema::createDatabases(entry);
            ADD_FAILURE() << "created over incomplete databases";
        } catch (const schema::CreationRefused& e) {
            EXPECT_EQ(e.reason(), schema::CreationRefused::Incomplete);
        }
        // On SQLite the file with the persons may be the one removed, so the folder listing is
        // compared. On PostgreSQL the row is still readable, since the damage took only the
        // version.
        if (sqlite())
            EXPECT_EQ(folderContents(), before); // nothing deleted
        else
            EXPECT_EQ(persons(), 1);
    }
}

// The two fills insert different persons, so a second creation that ran its fill over the first
// would show as a count of 2.
TEST_F(CreationTest, ExistingDatabasesAreLeftAlone)
{
    schema::createDatabases(entry, [](const QSqlDatabase& c) { addPerson(c, 1); });
    try {
        schema::createDatabases(entry, [](const QSqlDatabase& c) { addPerson(c, 2); });
        ADD_FAILURE() << "created twice";
    } catch (const schema::CreationRefused& e) {
        EXPECT_EQ(e.reason(), schema::CreationRefused::Exists);
        EXPECT_TRUE(e.message().contains(QStringLiteral("já existem; nada foi alterado")));
    }
    EXPECT_EQ(persons(), 1);
}

TEST_F(CreationTest, TwoCreationsAtOnceMakeOneCompleteSetAndDeleteNothing)
{
    // Atomic because both threads add to them; they are read after the joins.
    std::atomic<int> created{0};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    // Runs on each thread and sorts the outcome. Busy means the other run was still at work,
    // Exists that it had already finished; which one the loser meets depends on timing, so both
    // count as refused. Incomplete would mean it saw the winner's half-made set, and counts as
    // other.
    auto create = [&](int code) {
        try {
            schema::createDatabases(entry, [code](const QSqlDatabase& c) {
                addPerson(c, code);
                // The pause is inside the fill, so the winner is still creating when the second
                // thread makes its attempt.
                QThread::msleep(300); // both runs overlap
            });
            ++created;
        } catch (const schema::CreationRefused& e) {
            (e.reason() == schema::CreationRefused::Busy ||
                     e.reason() == schema::CreationRefused::Exists
                 ? refused
                 : other)++;
        } catch (const db::DbError& e) {
            ADD_FAILURE() << e.what();
            ++other;
        }
    };
    std::thread a(create, 1);
    std::thread b(create, 2);
    a.join();
    b.join();
    EXPECT_EQ(created, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    // One row, whichever thread won: the loser's person must not have been added to the winner's
    // set.
    EXPECT_EQ(persons(), 1);
}

TEST_F(CreationTest, SqliteFilesArePrivateAndEachStandsAlone)
{
    if (!sqlite())
        GTEST_SKIP() << "SQLite files only";
    schema::createDatabases(entry);
    // The outer folder did not exist either, so the creation made it and has to close it to other
    // users as well.
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("dados"))), 0700u);
    EXPECT_EQ(modeOf(entry.folder), 0700u);
    {
        db::ScopedConnection open(entry, QStringLiteral("modes")); // makes the -wal and -shm files
        db::exec(open, QStringLiteral(
                           "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
        // Runs while the connection is open, since SQLite normally removes the -wal and -shm files
        // when the last connection closes. A file that was not written to may have neither, so
        // missing ones are passed over.
        for (const QString& f :
             {db::sqliteMainFile(entry.folder), db::sqliteAdminiFile(entry.folder),
              db::sqliteBolsasFile(entry.folder)})
            for (const QString& suffix :
                 {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (QFileInfo::exists(f + suffix)) {
                    EXPECT_EQ(modeOf(f + suffix), 0600u) << (f + suffix).toStdString();
                }
        // Guards the loop above against passing for lack of files: the insert went to admini.db,
        // so at least its -wal file must have been there to check.
        EXPECT_TRUE(QFileInfo::exists(db::sqliteAdminiFile(entry.folder) + QStringLiteral("-wal")));
    }
    // Each file is checked by itself, as a backup of one file would be.
    for (const QString& f : {db::sqliteMainFile(entry.folder), db::sqliteAdminiFile(entry.folder),
                             db::sqliteBolsasFile(entry.folder)}) {
        // Used again for each file, which works because the connection is removed at the end of
        // each pass.
        const QString name = QStringLiteral("alone");
        {
            // The connection and its query live in an inner block: Qt wants every copy gone before
            // removeDatabase, and warns that the connection is still in use otherwise.
            QSqlDatabase alone = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            alone.setDatabaseName(f);
            ASSERT_TRUE(alone.open());
            QSqlQuery q(alone);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                << f.toStdString();
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << f.toStdString();
            // Reading sqlite_master makes SQLite parse the file's schema without the other two
            // attached. It is enough that the query runs; the count is not used.
            ASSERT_TRUE(
                q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'view'")));
        }
        QSqlDatabase::removeDatabase(name);
    }
}

TEST_F(CreationTest, WhatAKilledSqliteRunLeftIsClearedUnderTheLock)
{
    if (!sqlite())
        GTEST_SKIP() << "SQLite files only";
    // A build folder and a lock file left by a run that was killed.
    ASSERT_TRUE(QDir().mkpath(entry.folder + QStringLiteral("/.criacao-morta")));
    // A half-written file inside the build folder, so that clearing it means removing a folder
    // that is not empty.
    QFile junk(entry.folder + QStringLiteral("/.criacao-morta/admini.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("meio arquivo");
    junk.close();
    // The temporary QFile creates the file and closes it at once. A lock file that merely exists,
    // held by nobody, must not make the creation report Busy.
    QFile(entry.folder + QStringLiteral("/.trelmo-criacao.lock")).open(QIODevice::WriteOnly);
    // Leftovers of a killed run do not count as databases: the state is Absent and not Incomplete,
    // so the creation below may go ahead.
    EXPECT_EQ(state(), schema::DatabaseStatus::Absent);

    schema::createDatabases(entry);
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_FALSE(QFileInfo::exists(entry.folder + QStringLiteral("/.criacao-morta")));
}

struct ZoneCase
{
    const char* what;
    const char* named; // the entry's timezone; empty: none
    // The PostgreSQL database already exists, empty, when createDatabases is called. It has to be
    // filled and not refused as existing. SQLite has no such case and passes over it.
    bool madeByAnotherTool;
};

TEST_F(CreationTest, TheInstallationsZoneIsKeptAndSaid)
{
    // Qt gives a zone's id as bytes, so it is turned into a QString before it is compared with
    // names.
    const QString desk = QString::fromUtf8(util::deskZone().id());
    const ZoneCase cases[] = {
        {"a named zone", "Asia/Tokyo", false},
        {"none named: the desk's", "", false},
        {"a database another tool made, keeping none", "America/Manaus", true},
        {"a link of the zone database", "Brazil/East", false},
        {"an Etc/ name, as a console without TZ gives", "Etc/UTC", false},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (sqlite()) {
            QDir(entry.folder).removeRecursively();
            if (c.madeByAnotherTool)
                continue;
        } else {
            TearDown();
            if (c.madeByAnotherTool)
                onServer(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                             .arg(entry.database));
        }
        // Set after the cleaning above, so TearDown and onServer still connect with the zone of
        // the previous case.
        entry.timezone = QLatin1String(c.named);
        // The zone expected is compared by its spelling: an entry naming Brazil/East must give
        // Brazil/East back, not the zone that link points to.
        const QString zone = entry.timezone.isEmpty() ? desk : entry.timezone;
        const QString said = schema::createDatabases(entry);
        if (sqlite()) {
            // The files keep none: a connection takes the entry's for the office.
            EXPECT_TRUE(said.isEmpty());
            db::ScopedConnection open(entry, QStringLiteral("open"));
            // Opening the connection is what sets the office zone, so it must come before this
            // check.
            EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), zone);
            continue;
        }
        EXPECT_TRUE(said.contains(QStringLiteral("guarda o fuso horário %1").arg(zone)))
            << said.toStdString();
        // What is stored and what a new session gets are checked apart, since a zone could be set
        // in the session alone without being kept.
        EXPECT_EQ(keptZone(), zone);
        EXPECT_EQ(sessionZone(), zone);
    }
}

// Names Qt reads as some zone (often UTC) or a server reads otherwise.
const char* const kNotZoneNames[] = {"BRT",       "EST",          "EST5EDT",
                                     "UTC-3",     "<-03>3",       "localtime",
                                     "UTC-03:00", "Marte/Olimpo", "posix/America/Sao_Paulo"};

// Runs on both engines: the name is checked before anything is made, so after each refusal the
// state is still Absent and the next name starts from the same point.
TEST_F(CreationTest, AZoneNameThatIsNotOneOfTheZoneDatabasesIsRefused)
{
    for (const char* zone : kNotZoneNames) {
        SCOPED_TRACE(zone);
        entry.timezone = QLatin1String(zone);
        try {
            schema::createDatabases(entry);
            ADD_FAILURE() << "created with a zone that is not a name";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(),
                      QStringLiteral("O fuso horário \"%1\" da chave timezone da entrada "
                                     "[Servidor_producao] do arquivo de configuração não é um nome "
                                     "da base de fusos horários; use um nome como "
                                     "America/Sao_Paulo (abreviações como BRT, deslocamentos como "
                                     "UTC-3 e localtime não valem).")
                          .arg(entry.timezone));
        }
        EXPECT_EQ(state(), schema::DatabaseStatus::Absent);
    }
    // Takes the refused name off the entry before TearDown copies it for its own connection.
    entry.timezone.clear();
}

TEST_F(CreationTest, AFailedKeepingOfTheZoneIsNotTakenForAnotherCreation)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    // Another session holds the catalogue of kept settings: the zone cannot be
    // written within the entry's wait for a lock.
    db::ServerEntry admin = entry;
    admin.database = QStringLiteral("postgres");
    // Connected to the maintenance database, since the entry's does not exist yet. It must stay
    // open until the rollback, because the lock lasts as long as its transaction.
    db::ScopedConnection holder(admin, QStringLiteral("holder"));
    QSqlDatabase h = holder.database();
    ASSERT_TRUE(h.transaction());
    // SHARE mode lets other sessions read the catalogue but blocks those that write it, so the
    // creation gets as far as keeping the zone and waits there.
    db::exec(h, QStringLiteral("LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE MODE"));
    // Makes the wait end in an error after 0.3 seconds; without a limit the creation would wait
    // for a lock that this same thread releases only afterwards.
    entry.lockTimeoutMs = 300;
    try {
        schema::createDatabases(entry);
        ADD_FAILURE() << "the creation went on without the zone";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(
            QStringLiteral("não pôde guardar o fuso horário %1").arg(util::deskZone().id())))
            << e.text().toStdString();
    }
    // Lets the catalogue go, so that the creation further down can write the zone.
    h.rollback();
    // The failed creation took its database away again, although the failure came from keeping the
    // zone and not from the fill.
    EXPECT_EQ(state(), schema::DatabaseStatus::Absent);

    // Created again, the database keeps the zone.
    schema::createDatabases(entry);
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_EQ(keptZone(), QString::fromUtf8(util::deskZone().id()));
}

using testsupport::logged;
using testsupport::loggedLock;
using testsupport::ZoneLog;

// The database as an earlier build left it: no zone kept.
void CreationTest::forgetZone(bool olderVersion) const
{
    // Opened with the Admini credentials, because ALTER DATABASE takes the database's owner, and
    // that is the user the notices name as such.
    db::ScopedConnection raw(entry, QStringLiteral("raw"),
                             {db::CredentialSet::Admini, QString(), true});
    // Removes only the setting stored for the database; a zone set for a role stays. Sessions
    // already open keep the zone they started with.
    db::exec(raw, QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(entry.database));
    // Marks the schema as version 1, so that the next opening has to convert it as well as deal
    // with the zone.
    if (olderVersion)
        db::exec(raw, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = 1"));
}

// "Now" on a new connection of the entry's is the wall time of zone.
void CreationTest::expectNowIn(const QString& zone) const
{
    db::ScopedConnection c(entry, QStringLiteral("agora"));
    // Worked out from UTC and the named zone, so it does not depend on the zone of the machine
    // that runs the test.
    const QDateTime expected =
        util::wallTimeIn(QDateTime::currentDateTimeUtc(), QTimeZone(zone.toUtf8()));
    // Two minutes allow for a slow server and for clocks slightly apart, yet are far less than the
    // gap between the zones used: Asia/Tokyo and America/Manaus are 13 hours apart.
    EXPECT_LT(std::abs(db::DatabaseClock::read(c).secsTo(expected)), 120) << zone.toStdString();
    EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), zone);
}

// What a desk in another zone than the one database keeps is told; where the
// entry names that zone, that nothing needs doing.
QString deskNotice(const QString& database, const QString& zone, bool named = false)
{
    // The four texts go in with one arg() call, which fills all places in a single pass. A caller
    // may therefore pass "%1" as the database and find it still there, to be replaced later.
    return QStringLiteral("Esta estação está no fuso horário %1, e o banco de dados %2 do "
                          "servidor \"producao\" guarda o fuso %3: o programa mostra a hora de "
                          "%3, que difere do relógio desta estação.%4")
        .arg(QString::fromUtf8(util::deskZone().id()), database, zone,
             named ? QStringLiteral(" %1 é o fuso do escritório, o da entrada [Servidor_producao] "
                                    "do arquivo de configuração: só esta estação difere, e nada "
                                    "precisa ser feito.")
                         .arg(zone)
                   : QString());
}

// Who keeps zone with database and how, as a notice ends.
QString howToKeep(const db::ServerEntry& entry, const QString& zone)
{
    // %2 appears twice, once in the program's command and once in the SQL, so the two ways always
    // name the same zone. The statement is split over two lines, and the tests that copy it have
    // to match both.
    return QStringLiteral("o dono do banco, o usuário %1, o guarda com:\n"
                          "    trelmo --timezone %2\n"
                          "ou o administrador do servidor, com:\n"
                          "    ALTER DATABASE \"%3\"\n"
                          "    SET timezone = '%2';")
        .arg(entry.admini.user, zone, entry.database);
}

struct EarlierCase
{
    const char* what;
    const char* named; // the entry's timezone; empty: none
    bool olderVersion;
    bool byCommand; // trelmo --timezone, else a start
    // Not the message itself but a key, "none" or "kept", that picks one of the two expected texts
    // in the loop.
    const char* said;
};

// Each case rebuilds the database, takes its zone away and lets either a start or the command meet
// it. A zone named in the entry is then kept; where none is named the desk's own is not stored in
// its place, and the user is told what to do.
TEST_F(CreationTest, AnEarlierBuildsDatabaseKeepsOnlyAZoneTheEntryNames)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    const QString none = QStringLiteral(
        "O banco de dados %1 do servidor \"producao\" não guarda um fuso horário: cada estação "
        "usa o seu próprio, e \"agora\" pode diferir de uma estação para outra. Para que todas "
        "usem o do escritório, nomeie-o na chave timezone da entrada [Servidor_producao] do "
        "arquivo de configuração (timezone=America/Sao_Paulo) ou guarde-o com:\n"
        "    trelmo --timezone America/Sao_Paulo");
    // A desk in another zone than the one kept is told so besides.
    const QString kept = QStringLiteral(
        "O banco de dados %1 do servidor \"producao\" não guardava um fuso horário; passa a "
        "guardar o da entrada [Servidor_producao] do arquivo de configuração, Asia/Tokyo, e "
        "\"agora\" é a hora desse fuso em todas as estações.\n%2");
    const EarlierCase cases[] = {
        {"none named, a start", "", false, false, "none"},
        {"none named, a start converting version 1", "", true, false, "none"},
        {"none named, trelmo --timezone", "", false, true, "none"},
        {"named, a start", "Asia/Tokyo", false, false, "kept"},
        {"named, a start converting version 1", "Asia/Tokyo", true, false, "kept"},
        {"named, trelmo --timezone", "Asia/Tokyo", false, true, "kept"},
    };
    const QString desk = QString::fromUtf8(util::deskZone().id());
    for (const EarlierCase& c : cases) {
        SCOPED_TRACE(c.what);
        // On the first pass there is nothing to drop yet, which IF EXISTS in TearDown allows.
        TearDown();
        entry.timezone = QLatin1String(c.named);
        schema::createDatabases(entry);
        forgetZone(c.olderVersion);
        // Throws away what the creation and forgetZone may have left, so that the text read below
        // comes from the start or the command alone.
        schema::takeZoneNotice();
        QString said;
        {
            // The block limits the log to the one opening under test and the connections that
            // follow it.
            const ZoneLog log;
            if (c.byCommand) {
                said = schema::zoneReport(entry);
            } else {
                EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
                said = schema::takeZoneNotice();
            }
            // Later connections say nothing again.
            expectNowIn(entry.timezone.isEmpty() ? desk : entry.timezone);
            EXPECT_TRUE(schema::takeZoneNotice().isEmpty());
            // The log must hold the same text, once: if the later connection had logged it again,
            // the joined lines would be longer than what was said.
            EXPECT_EQ(logged().join(QLatin1Char('\n')), said);
        }
        const QString expected =
            QLatin1String(c.said) == QLatin1String("none")
                ? none.arg(entry.database)
                : kept.arg(entry.database, deskNotice(entry.database, entry.timezone, true));
        EXPECT_EQ(said, expected);
        // Where the entry names no zone this expects none to be kept, although the desk's was
        // known and in use.
        EXPECT_EQ(keptZone(), entry.timezone);
    }
}

// The desk is in another zone than the ones sent and kept, wherever the
// tests run.
TEST_F(CreationTest, AZoneTheDeskSendsIsNeverTakenForTheKeptOne)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    // What follows needs a desk in America/Sao_Paulo, so it runs only where atDesk returns true.
    if (!testsupport::atDesk("America/Sao_Paulo"))
        return;
    entry.timezone = QStringLiteral("Asia/Tokyo");
    schema::createDatabases(entry);
    // The desk names none: the kept zone is its "now".
    entry.timezone.clear();
    // Two environment variables that libpq, PostgreSQL's client library, reads on connecting;
    // either one sets the session's zone from the client's side.
    const struct
    {
        const char* variable;
        const char* value;
    } cases[] = {{"PGTZ", "America/Manaus"}, {"PGOPTIONS", "-c timezone=America/Manaus"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        // Set before the connections are opened, since libpq reads it at that moment.
        qputenv(c.variable, c.value);
        schema::takeZoneNotice();
        EXPECT_EQ(sessionZone(), QStringLiteral("Asia/Tokyo"));
        expectNowIn(QStringLiteral("Asia/Tokyo"));
        // Removed before the kept zone is read and before the next case, so that one variable at a
        // time is tested.
        qunsetenv(c.variable);
        EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
        // A notice may still appear, since the desk and the database are in different zones, but
        // it must not give the zone that was sent as the one kept.
        EXPECT_FALSE(schema::takeZoneNotice().contains(QStringLiteral("America/Manaus")));
    }

    // A zone kept for the role in the database comes first, as the server
    // takes it; the catalogue holds it as typed, Qt reads the server's spelling.
    onServer(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET timezone TO "
                            "'america/manaus'")
                 .arg(entry.database));
    // The role's setting wins over the database's Asia/Tokyo, and comes back in the server's
    // spelling although it was typed in lower case.
    EXPECT_EQ(sessionZone(), QStringLiteral("America/Manaus"));
    expectNowIn(QStringLiteral("America/Manaus"));
}

TEST_F(CreationTest, AnEntryNamingAnotherZoneThanTheKeptOneIsSaid)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    entry.timezone = QStringLiteral("Asia/Tokyo");
    schema::createDatabases(entry);
    // Changed after the creation, so the database keeps Asia/Tokyo while the entry names another.
    // The kept zone must win and stay as it is, with the difference only reported.
    entry.timezone = QStringLiteral("America/Manaus");
    const QString expected =
        QStringLiteral("O banco de dados %1 do servidor \"producao\" guarda o fuso horário "
                       "Asia/Tokyo, e a entrada [Servidor_producao] do arquivo de configuração "
                       "nomeia America/Manaus: \"agora\" é a hora de Asia/Tokyo em todas as "
                       "estações. Para manter Asia/Tokyo, nomeie-o na chave timezone da entrada; "
                       "para guardar America/Manaus, %2\n%3")
            .arg(entry.database, howToKeep(entry, QStringLiteral("America/Manaus")),
                 deskNotice(entry.database, QStringLiteral("Asia/Tokyo")));
    schema::takeZoneNotice();
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_EQ(schema::takeZoneNotice(), expected);
    expectNowIn(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
    // The report on demand gives the same text as the notice at a start, so the two ways of asking
    // cannot disagree.
    EXPECT_EQ(schema::zoneReport(entry), expected);
}

// A desk in the office's zone on a database that keeps UTC (made from a
// server console, or an earlier build's guess) is told who keeps the
// office's zone and how: the owner's command and the administrator's
// statement, each whole on a line of its own; the statement does it. Where
// the entry names UTC, the office's, nothing needs doing; where it names
// another zone, its own notice says what to do.
TEST_F(CreationTest, ADeskOnADatabaseKeepingUtcIsToldWhatToDo)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    if (!testsupport::atDesk("America/Sao_Paulo"))
        return;
    const QString office = QStringLiteral("America/Sao_Paulo");
    const struct
    {
        const char* what;
        const char* named; // the entry's timezone
        // The expected text, with "%1" still standing for the database's name. It passes through
        // deskNotice unchanged and is filled in just before the comparison.
        QString said;
    } cases[] = {
        {"none named: the office's may be the desk's", "",
         deskNotice(QStringLiteral("%1"), QStringLiteral("UTC")) +
             QStringLiteral(" Se o fuso do escritório é %1, ").arg(office) +
             howToKeep(entry, office)},
        {"the entry names UTC: only this desk differs", "UTC",
         deskNotice(QStringLiteral("%1"), QStringLiteral("UTC"), true)},
        {"the entry names another zone: its notice says what to do", "America/Sao_Paulo",
         QStringLiteral("O banco de dados %1 do servidor \"producao\" guarda o fuso horário UTC, e "
                        "a entrada [Servidor_producao] do arquivo de configuração nomeia "
                        "America/Sao_Paulo: \"agora\" é a hora de UTC em todas as estações. Para "
                        "manter UTC, nomeie-o na chave timezone da entrada; para guardar "
                        "America/Sao_Paulo, ") +
             howToKeep(entry, office) + u'\n' +
             deskNotice(QStringLiteral("%1"), QStringLiteral("UTC"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // The database is created under UTC and the case's own zone is named afterwards, so it
        // keeps UTC in all three cases.
        entry.timezone = QStringLiteral("UTC");
        schema::createDatabases(entry);
        entry.timezone = QLatin1String(c.named);
        schema::takeZoneNotice();
        EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
        const QString said = schema::takeZoneNotice();
        // replace() changes the string it is called on, so it works on a copy of the case's text.
        EXPECT_EQ(said, QString(c.said).replace(QStringLiteral("%1"), entry.database));
        // This notice says nothing needs doing and so holds no statement to try.
        if (QLatin1String(c.named) == QLatin1String("UTC"))
            continue;
        // The statement, as the administrator copies its line.
        const QRegularExpressionMatch statement =
            QRegularExpression(
                QStringLiteral("\n    (ALTER DATABASE [^\n]*\n    SET timezone [^\n]*)"))
                .match(said);
        // The pattern spans two lines, from ALTER DATABASE to the end of the SET timezone line,
        // and leaves out the four spaces that indent the first.
        ASSERT_TRUE(statement.hasMatch()) << said.toStdString();
        // psql runs what is pasted only once a ";" ends it.
        EXPECT_TRUE(statement.captured(1).endsWith(u';')) << "psql would wait for more";
        // Run exactly as captured, so an error in the quoting or the line break of the notice
        // would show here as a failed statement.
        onServer(statement.captured(1));
        EXPECT_EQ(keptZone(), office);
        EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
        // The database, the entry (if it names a zone) and the desk now agree, so the second start
        // has nothing left to say.
        EXPECT_EQ(schema::takeZoneNotice(), QString());
    }
}

// A desk whose user keeps a zone of its own in the database, the entry
// naming none, is told what is set (the user's own zone, not one the
// database keeps) and the statement that removes it, never one already in
// force; run, the desk meets no more of it.
TEST_F(CreationTest, ADeskWhoseUserKeepsItsOwnZoneIsToldHowToRemoveIt)
{
    if (sqlite())
        GTEST_SKIP() << "only a PostgreSQL user keeps a zone of its own";
    if (!testsupport::atDesk("America/Sao_Paulo"))
        return;
    const QString office = QStringLiteral("America/Sao_Paulo");
    const struct
    {
        const char* what;
        bool databaseKeeps; // the office's zone; else none
    } cases[] = {
        {"the database keeps the office's zone", true},
        {"the database keeps none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        entry.timezone = office;
        schema::createDatabases(entry);
        // The database was just created keeping the office's zone; this takes it away again for
        // the second case.
        if (!c.databaseKeeps)
            forgetZone(false);
        // A setting for a role in one database comes before the database's own, so this user's
        // sessions run in UTC in both cases and the message expected is the same.
        onServer(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET timezone TO 'UTC'")
                     .arg(entry.database));
        entry.timezone.clear();
        schema::takeZoneNotice();
        EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
        const QString said = schema::takeZoneNotice();
        EXPECT_EQ(said,
                  QStringLiteral("Esta estação está no fuso horário %1, e o usuário %2 guarda "
                                 "para si o fuso UTC no banco de dados %3 do servidor "
                                 "\"producao\": o programa mostra a hora de UTC, que difere "
                                 "do relógio desta estação. Se o fuso do escritório é %1, o "
                                 "administrador do servidor apaga essa configuração com:\n"
                                 "    ALTER ROLE \"%2\" IN DATABASE \"%3\" RESET timezone;")
                      .arg(office, entry.admini.user, entry.database));
        // The pattern is tied to the end of the text, so the statement must be the last line of
        // the notice and end with its semicolon.
        const QRegularExpressionMatch statement =
            QRegularExpression(QStringLiteral("\n    (ALTER ROLE [^\n]*;)$")).match(said);
        ASSERT_TRUE(statement.hasMatch()) << said.toStdString();
        onServer(statement.captured(1));
        EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
        // The notice need not be empty: where the database keeps no zone, that may still be said.
        // Only the part about this station's clock must be gone.
        EXPECT_FALSE(schema::takeZoneNotice().contains(QStringLiteral("Esta estação")));
    }
}

TEST_F(CreationTest, ARoleThatDoesNotOwnTheDatabaseIsToldWhoMayKeepItsZone)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    schema::createDatabases(entry);
    forgetZone(false);
    // Takes the database's own suffix, so trelmo_c_4321_5 gives trelmo_r_4321_5. Roles belong to
    // the whole server, and the name has to be unique there too.
    const QString role =
        QStringLiteral("trelmo_r_%1").arg(entry.database.mid(QStringLiteral("trelmo_c_").size()));
    onServer(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    {
        db::ScopedConnection owner(entry, QStringLiteral("grant"), {db::CredentialSet::Admini});
        // Reading is all the role gets: enough to open the database and learn its status, but not
        // to change its settings, which takes the owner.
        for (const char* schemaName : {"ensinopesquisa", "admini", "bolsasnovo"}) {
            db::exec(owner, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2")
                                .arg(QLatin1String(schemaName), role));
            db::exec(owner, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2")
                                .arg(QLatin1String(schemaName), role));
        }
    }
    // Both users are replaced, so that neither set of credentials connects as the owner.
    db::ServerEntry other = entry;
    other.admini.user = role;
    other.ensino.user = role;
    const QString database =
        QStringLiteral("O banco de dados %1 do servidor \"producao\"").arg(entry.database);
    const QString owner = entry.admini.user;
    const struct
    {
        const char* named;
        QString said;
    } cases[] = {
        {"",
         QStringLiteral("%1 não guarda um fuso horário: cada estação usa o seu próprio, e "
                        "\"agora\" pode diferir de uma estação para outra. Só o dono do banco, o "
                        "usuário %2, pode guardá-lo: peça ao dono que guarde o fuso do escritório "
                        "com:\n    trelmo --timezone America/Sao_Paulo")
             .arg(database, owner)},
        // The desks of this entry all run in the zone it names: nothing to
        // warn about, the log alone keeps it.
        {"Asia/Tokyo", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        other.timezone = QLatin1String(c.named);
        // The notice is cleared and a new log begun in each pass, so the count of one line below
        // belongs to this case.
        schema::takeZoneNotice();
        const ZoneLog log;
        EXPECT_EQ(schema::databaseStatus(other).state, schema::DatabaseStatus::Complete);
        EXPECT_EQ(schema::takeZoneNotice(), c.said);
        // The log keeps it all the same.
        ASSERT_EQ(logged().size(), 1);
        EXPECT_TRUE(logged().first().contains(QStringLiteral("não guarda um fuso horário")));
        // Read through the owner's entry: the status check by the other role stored nothing, even
        // where that entry named a zone.
        EXPECT_EQ(keptZone(), QString());
    }
    try {
        schema::changeZone(other, QStringLiteral("Asia/Tokyo"));
        ADD_FAILURE() << "a role that does not own the database kept its zone";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("%1 não pôde guardar o fuso horário Asia/Tokyo: só o dono do "
                                 "banco, o usuário %2, pode guardá-lo; peça ao dono que guarde o "
                                 "fuso com:\n    trelmo --timezone Asia/Tokyo")
                      .arg(database, owner));
    }
    EXPECT_EQ(keptZone(), QString());
    // The database goes first, because the rights granted in it depend on the role and PostgreSQL
    // refuses to drop a role that still has any. The fixture's own TearDown then finds nothing to
    // drop.
    TearDown();
    onServer(QStringLiteral("DROP ROLE %1").arg(role));
}

// Desks opening at once a database that keeps no zone, of this build or an
// earlier one, held where they keep the zone or convert until all of them wait
// there: every desk opens, and the zone is kept and said by one of them. Each
// desk names its server in its own way, so that what each says is its own.
TEST_F(CreationTest, DesksOpeningAtOnceAllOpenAndKeepTheNamedZone)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    entry.timezone = QStringLiteral("Asia/Tokyo");
    schema::createDatabases(entry);
    db::ServerEntry admin = entry;
    admin.database = QStringLiteral("postgres");
    const struct
    {
        const char* what;
        const char* other; // a setting the database keeps besides; null: none
        bool olderVersion;
        // Where the desks are made to pile up: the version table stops them at the conversion, the
        // settings catalogue at the keeping of the zone.
        const char* held; // the table the writes wait for
    } cases[] = {
        {"the first setting the database keeps: a duplicate key", nullptr, false,
         "pg_catalog.pg_db_role_setting"},
        {"beside another: a tuple updated concurrently", "work_mem TO '8MB'", false,
         "pg_catalog.pg_db_role_setting"},
        {"an earlier build's, held where it is converted", nullptr, true, "VERSAOESQUEMA"},
        {"an earlier build's, held where the zone is kept", "work_mem TO '8MB'", true,
         "pg_catalog.pg_db_role_setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // PostgreSQL holds a database's settings together in one catalogue row. With all of them
        // reset there is no row, so the desks compete to insert it; with work_mem set beforehand
        // the row exists and they compete to update it. The two conflicts raise different errors.
        onServer(QStringLiteral("ALTER DATABASE %1 RESET ALL").arg(entry.database));
        forgetZone(c.olderVersion);
        if (c.other)
            onServer(QStringLiteral("ALTER DATABASE %1 SET %2")
                         .arg(entry.database, QLatin1String(c.other)));
        // The table is held until every desk waits to write: then they are
        // let go at once.
        db::ScopedConnection holder(entry, QStringLiteral("holder"),
                                    {db::CredentialSet::Admini, QString(), true});
        QSqlDatabase h = holder.database();
        ASSERT_TRUE(h.transaction());
        // SHARE mode blocks writers and not readers, so each desk can see that no zone is kept and
        // then stops at its write.
        db::exec(h, QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(QLatin1String(c.held)));
        constexpr int kDesks = 8;
        // Guards the list of failures, to which several desk threads may append at once.
        QMutex lock;
        QStringList failures;
        std::vector<std::thread> desks;
        const ZoneLog log;
        for (int i = 0; i < kDesks; ++i)
            desks.emplace_back([&, i] {
                // A copy for each thread, since the name is changed. With the case's index and the
                // desk's number, the sixth desk of the third case is mesa2_5.
                db::ServerEntry own = entry;
                // Named anew in each case: each name is said once.
                own.name = QStringLiteral("mesa%1_%2").arg(&c - cases).arg(i);
                // Opening the connection is the whole test: it converts the schema and keeps the
                // zone. The error is caught here because an exception leaving a thread would end
                // the program.
                try {
                    db::ScopedConnection desk(own, QStringLiteral("mesa"));
                } catch (const db::DbError& e) {
                    QMutexLocker locker(&lock);
                    failures.append(e.text());
                }
            });
        {
            // Watches from the maintenance database, so that it is not itself among the sessions
            // counted.
            db::ScopedConnection watch(admin, QStringLiteral("watch"));
            // Looks up to 1000 times, 10 ms apart, so for ten seconds or a little more. If not all
            // eight are waiting by then the test goes on, and still checks the result with less of
            // a crowd.
            for (int i = 0; i < 1000; ++i) {
                if (db::selectValue(watch,
                                    QStringLiteral("SELECT COUNT(DISTINCT l.pid) FROM pg_locks l "
                                                   "JOIN pg_stat_activity a ON a.pid = l.pid "
                                                   "WHERE NOT l.granted AND a.datname = :Banco"),
                                    {{QStringLiteral("Banco"), entry.database}})
                        .toInt() == kDesks)
                    break;
                QThread::msleep(10);
            }
        }
        // Ends the transaction and with it the lock, so the waiting desks all try to write at the
        // same moment.
        h.rollback();
        for (std::thread& t : desks)
            t.join();
        // Read without the mutex, as the threads have been joined.
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
        EXPECT_EQ(
            db::selectValue(holder, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
            schema::kSchemaVersion);
        QMutexLocker locker(&loggedLock());
        // Eight desks found no zone kept, but one stored it; the others must take it as already
        // kept and not announce it again.
        EXPECT_EQ(logged().filter(QStringLiteral("passa a guardar")).size(), 1)
            << logged().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(CreationTest, TheProgramShowsAndChangesTheKeptZone)
{
    schema::createDatabases(entry);
    const QString desk = QString::fromUtf8(util::deskZone().id());
    // The files keep no zone, so the report can only give the one in use, and a change is refused
    // with a pointer to the timezone key of the entry.
    if (sqlite()) {
        EXPECT_TRUE(schema::zoneReport(entry).contains(desk));
        try {
            schema::changeZone(entry, QStringLiteral("Asia/Tokyo"));
            ADD_FAILURE() << "SQLite files took a zone";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("chave timezone")))
                << e.text().toStdString();
        }
        return;
    }
    EXPECT_TRUE(
        schema::zoneReport(entry).contains(QStringLiteral("guarda o fuso horário %1").arg(desk)));
    const QString said = schema::changeZone(entry, QStringLiteral("Asia/Tokyo"));
    EXPECT_TRUE(said.contains(QStringLiteral("passa a guardar o fuso horário Asia/Tokyo")))
        << said.toStdString();
    EXPECT_EQ(sessionZone(), QStringLiteral("Asia/Tokyo"));
    // The change also moves the running program to the new zone.
    EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), QStringLiteral("Asia/Tokyo"));
    EXPECT_TRUE(schema::zoneReport(entry).contains(QStringLiteral("Asia/Tokyo")));
    // A refused name changes nothing, and the refusal names the option.
    EXPECT_THROW(schema::changeZone(entry, QStringLiteral("x' ; DROP DATABASE postgres; --")),
                 db::DbError);
    // The same names that the entry may not hold are refused here, but the message must blame the
    // --timezone option and not the configuration file.
    for (const char* bad : kNotZoneNames) {
        SCOPED_TRACE(bad);
        try {
            schema::changeZone(entry, QLatin1String(bad));
            ADD_FAILURE() << "kept a zone that is not a name";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().startsWith(
                QStringLiteral("O fuso horário \"%1\" da opção --timezone não é um nome da base "
                               "de fusos horários; use um nome como America/Sao_Paulo")
                    .arg(QLatin1String(bad))))
                << e.text().toStdString();
        }
        EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
    }
}

// Two names of one zone are one zone: an entry naming a link of the zone the
// database keeps raises no notice, and --timezone takes links and Etc/ names.
TEST_F(CreationTest, ALinkAndItsTargetAreOneZone)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    entry.timezone = QStringLiteral("America/Sao_Paulo");
    schema::createDatabases(entry);
    // Pairs of names for one zone. The first two hold the same pair both ways round, so neither
    // the link nor its target is favoured.
    const struct
    {
        const char* named;
        const char* kept;
    } cases[] = {
        {"Brazil/East", "America/Sao_Paulo"},
        {"America/Sao_Paulo", "Brazil/East"},
        {"Etc/UTC", "UTC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // The entry first names the zone about to be kept, so the change itself gives no cause for
        // a notice about a difference.
        entry.timezone = QLatin1String(c.kept);
        schema::takeZoneNotice();
        // The full stop after the name is part of the check: the zone is repeated as it was given,
        // with nothing added to it.
        EXPECT_TRUE(schema::changeZone(entry, QLatin1String(c.kept))
                        .contains(QStringLiteral("passa a guardar o fuso horário %1.")
                                      .arg(QLatin1String(c.kept))));
        EXPECT_EQ(keptZone(), QLatin1String(c.kept));
        entry.timezone = QLatin1String(c.named);
        const QString said = schema::zoneReport(entry);
        // "nomeia" is the word the notice uses when the entry and the database differ, so its
        // absence means the two names were taken for one zone.
        EXPECT_FALSE(said.contains(QStringLiteral("nomeia"))) << said.toStdString();
        EXPECT_TRUE(schema::takeZoneNotice().isEmpty());
    }
}

// Where a role keeps its own zone, --timezone says so and how it is changed,
// and a start says it where the entry names another; a zone kept for all
// roles is a kept zone, read in the server's order.
TEST_F(CreationTest, WhatARoleOrAllRolesKeepIsWhatASessionGets)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    entry.timezone = QStringLiteral("Asia/Tokyo");
    schema::createDatabases(entry);
    onServer(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 SET timezone TO "
                            "'America/Manaus'")
                 .arg(entry.database));
    // The change is stored for the database, yet this user's sessions do not get it, so the answer
    // has to carry both facts and the statement that removes the role's setting.
    const QString said = schema::changeZone(entry, QStringLiteral("Europe/Lisbon"));
    EXPECT_EQ(said, QStringLiteral("O banco de dados %1 do servidor \"producao\" passa a guardar o "
                                   "fuso horário Europe/Lisbon, mas o usuário %2 guarda para si o "
                                   "fuso horário America/Manaus neste banco, que vale nas conexões "
                                   "dele em lugar do fuso do banco; para que elas usem o do banco, "
                                   "o administrador do servidor apaga essa configuração com:\n"
                                   "    ALTER ROLE \"%2\" IN DATABASE \"%1\" RESET timezone;")
                        .arg(entry.database, entry.admini.user));
    EXPECT_EQ(sessionZone(), QStringLiteral("America/Manaus"));
    schema::takeZoneNotice();
    // The entry now agrees with the database, but the role's own zone still decides the session,
    // so a start has to mention it.
    entry.timezone = QStringLiteral("Europe/Lisbon");
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_TRUE(schema::takeZoneNotice().startsWith(
        QStringLiteral("A entrada [Servidor_producao] do arquivo de configuração nomeia o fuso "
                       "horário Europe/Lisbon, mas o usuário %1 guarda para si o fuso horário "
                       "America/Manaus neste banco")
            .arg(entry.admini.user)));
    // The entry names the role's own zone: the others get the database's.
    schema::takeZoneNotice();
    entry.timezone = QStringLiteral("America/Manaus");
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_TRUE(schema::takeZoneNotice().startsWith(
        QStringLiteral("O fuso horário America/Manaus que a entrada [Servidor_producao] do "
                       "arquivo de configuração nomeia é o que o usuário %1 guarda para si. O "
                       "banco de dados %2 do servidor \"producao\" guarda o fuso horário "
                       "Europe/Lisbon para os outros usuários.")
            .arg(entry.admini.user, entry.database)));
    // With the role's setting gone, the same change gives the plain answer, without the part about
    // the user.
    onServer(QStringLiteral("ALTER ROLE CURRENT_USER IN DATABASE %1 RESET timezone")
                 .arg(entry.database));
    EXPECT_EQ(schema::changeZone(entry, QStringLiteral("Europe/Lisbon")),
              QStringLiteral("O banco de dados %1 do servidor \"producao\" passa a guardar o fuso "
                             "horário Europe/Lisbon. Vale para as conexões abertas a partir de "
                             "agora: feche e abra o programa em cada estação.")
                  .arg(entry.database));

    // A setting for all roles of the server, seen by this session alone until
    // it is undone: the database's own comes before it, and it before none.
    forgetZone(false);
    entry.timezone.clear();
    db::ScopedConnection c(entry, QStringLiteral("todos"), {db::CredentialSet::Admini});
    QSqlDatabase t = c.database();
    // PostgreSQL lets these settings be changed inside a transaction, where other sessions do not
    // see them. Without it the setting would reach every role on the server.
    ASSERT_TRUE(t.transaction());
    db::exec(t, QStringLiteral("ALTER ROLE ALL SET timezone TO 'America/Manaus'"));
    // Read on the connection that holds the transaction; another one would not see the change yet.
    const db::KeptZone all = db::keptZoneOf(t, entry.database);
    EXPECT_EQ(all.zone, QStringLiteral("America/Manaus"));
    EXPECT_EQ(all.level, db::ZoneLevel::AllRoles);
    EXPECT_EQ(db::useKeptZone(t, entry), QStringLiteral("America/Manaus"));
    // Now both levels are set, and the database's Asia/Tokyo must be chosen over the
    // America/Manaus of all roles.
    db::exec(t,
             QStringLiteral("ALTER DATABASE %1 SET timezone TO 'Asia/Tokyo'").arg(entry.database));
    EXPECT_EQ(db::keptZone(t, entry.database), QStringLiteral("Asia/Tokyo"));
    t.rollback();
    // After the rollback neither setting remains, so the reading is empty again.
    EXPECT_EQ(db::keptZone(t, entry.database), QString());
}

} // namespace
