#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "schema/zone.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Fill = std::function<void(const QSqlDatabase&)>;

void addPerson(const QSqlDatabase& c, int code)
{
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)"),
             {{QStringLiteral("C"), code},
              {QStringLiteral("N"), QStringLiteral("Pessoa %1").arg(code)}});
}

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
    void SetUp() override
    {
        schema::registerAll();
        if (testsupport::testEngine() == db::Engine::Sqlite) {
            entry.engine = db::Engine::Sqlite;
            entry.folder = home.filePath(QStringLiteral("dados/producao"));
        } else {
            static std::atomic<int> counter{0};
            const QString name = QStringLiteral("trelmo_c_%1_%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(++counter);
            if (!testsupport::postgresEntry(name, &entry))
                GTEST_SKIP() << "no PostgreSQL server";
        }
        entry.name = QStringLiteral("producao");
    }

    void TearDown() override
    {
        util::setOfficeZone(util::deskZone());
        if (entry.engine != db::Engine::Postgres || entry.database.isEmpty())
            return;
        db::ServerEntry admin = entry;
        admin.database = QStringLiteral("postgres");
        db::ScopedConnection c(admin, QStringLiteral("drop"));
        db::exec(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(entry.database));
    }

    bool sqlite() const { return entry.engine == db::Engine::Sqlite; }
    // The zone a new connection of the entry's runs in, and the database keeps.
    QString sessionZone() const
    {
        db::ScopedConnection c(entry, QStringLiteral("zone"));
        return db::selectValue(c, QStringLiteral("SELECT current_setting('TimeZone')")).toString();
    }
    QString keptZone() const
    {
        db::ScopedConnection c(entry, QStringLiteral("kept"));
        return schema::keptZone(c, entry.database);
    }
    // Runs a statement on the server's maintenance database.
    void onServer(const QString& sql) const
    {
        db::ServerEntry admin = entry;
        admin.database = QStringLiteral("postgres");
        db::ScopedConnection c(admin, QStringLiteral("server"));
        db::exec(c, sql);
    }
    schema::DatabaseStatus::State state() const { return schema::databaseStatus(entry).state; }
    int persons() const
    {
        db::ScopedConnection c(entry, QStringLiteral("count"));
        return db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt();
    }
    // What the folder holds besides the lock file.
    QStringList folderContents() const
    {
        QStringList l =
            QDir(entry.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral(".trelmo-criacao.lock"));
        return l;
    }

    QTemporaryDir home;
    db::ServerEntry entry;
};

struct FailedCreation
{
    const char* what;
    Fill fill;
    const char* mustSay;
};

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
                 for (int i = 1; i < 100000; ++i)
                     addPerson(c, i);
             }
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
            if (sqlite() && QLatin1String(c.what) == QLatin1String("disk full")) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("cheio"))) << e.text().toStdString();
            }
        }
        EXPECT_EQ(state(), schema::DatabaseStatus::Absent);
        if (sqlite()) {
            EXPECT_TRUE(folderContents().isEmpty())
                << folderContents().join(QLatin1Char(' ')).toStdString();
        }
    }
    schema::createDatabases(entry, [](const QSqlDatabase& c) { addPerson(c, 7); });
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_EQ(persons(), 1);
}

TEST_F(CreationTest, IncompleteDatabasesAreReportedAndKept)
{
    struct Case
    {
        const char* what;
        bool sqliteOnly;
        std::function<void(const db::ServerEntry&)> damage;
        const char* mustSay;
    };
    const Case cases[] = {
        {"the last step never written", false,
         [](const db::ServerEntry& e) {
             db::ScopedConnection c(e, QStringLiteral("unmark"));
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
        if (sqlite())
            QDir(entry.folder).removeRecursively();
        else
            TearDown();
        schema::createDatabases(entry, [](const QSqlDatabase& d) { addPerson(d, 1); });
        c.damage(entry);
        const QStringList before = sqlite() ? folderContents() : QStringList();

        const schema::DatabaseStatus s = schema::databaseStatus(entry);
        EXPECT_EQ(s.state, schema::DatabaseStatus::Incomplete);
        for (const QString& part : {QString::fromUtf8(c.mustSay), schema::location(entry),
                                    QStringLiteral("trelmo --create-demo")})
            EXPECT_TRUE(s.message.contains(part)) << s.message.toStdString();
        try {
            schema::createDatabases(entry);
            ADD_FAILURE() << "created over incomplete databases";
        } catch (const schema::CreationRefused& e) {
            EXPECT_EQ(e.reason(), schema::CreationRefused::Incomplete);
        }
        if (sqlite())
            EXPECT_EQ(folderContents(), before); // nothing deleted
        else
            EXPECT_EQ(persons(), 1);
    }
}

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
    std::atomic<int> created{0};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    auto create = [&](int code) {
        try {
            schema::createDatabases(entry, [code](const QSqlDatabase& c) {
                addPerson(c, code);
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
    EXPECT_EQ(persons(), 1);
}

TEST_F(CreationTest, SqliteFilesArePrivateAndEachStandsAlone)
{
    if (!sqlite())
        GTEST_SKIP() << "SQLite files only";
    schema::createDatabases(entry);
    EXPECT_EQ(modeOf(home.filePath(QStringLiteral("dados"))), 0700u);
    EXPECT_EQ(modeOf(entry.folder), 0700u);
    {
        db::ScopedConnection open(entry, QStringLiteral("modes")); // makes the -wal and -shm files
        db::exec(open, QStringLiteral(
                           "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
        for (const QString& f :
             {db::sqliteMainFile(entry.folder), db::sqliteAdminiFile(entry.folder),
              db::sqliteBolsasFile(entry.folder)})
            for (const QString& suffix :
                 {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (QFileInfo::exists(f + suffix)) {
                    EXPECT_EQ(modeOf(f + suffix), 0600u) << (f + suffix).toStdString();
                }
        EXPECT_TRUE(QFileInfo::exists(db::sqliteAdminiFile(entry.folder) + QStringLiteral("-wal")));
    }
    // Each file is checked by itself, as a backup of one file would be.
    for (const QString& f : {db::sqliteMainFile(entry.folder), db::sqliteAdminiFile(entry.folder),
                             db::sqliteBolsasFile(entry.folder)}) {
        const QString name = QStringLiteral("alone");
        {
            QSqlDatabase alone = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            alone.setDatabaseName(f);
            ASSERT_TRUE(alone.open());
            QSqlQuery q(alone);
            ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                << f.toStdString();
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << f.toStdString();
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
    QFile junk(entry.folder + QStringLiteral("/.criacao-morta/admini.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("meio arquivo");
    junk.close();
    QFile(entry.folder + QStringLiteral("/.trelmo-criacao.lock")).open(QIODevice::WriteOnly);
    EXPECT_EQ(state(), schema::DatabaseStatus::Absent);

    schema::createDatabases(entry);
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_FALSE(QFileInfo::exists(entry.folder + QStringLiteral("/.criacao-morta")));
}

struct ZoneCase
{
    const char* what;
    const char* named; // the entry's timezone; empty: none
    bool madeByAnotherTool;
};

TEST_F(CreationTest, TheInstallationsZoneIsKeptAndSaid)
{
    const QString desk = QString::fromUtf8(util::deskZone().id());
    const ZoneCase cases[] = {
        {"a named zone", "Asia/Tokyo", false},
        {"none named: the desk's", "", false},
        {"a database another tool made, keeping none", "America/Manaus", true},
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
        entry.timezone = QLatin1String(c.named);
        const QString zone = entry.timezone.isEmpty() ? desk : entry.timezone;
        const QString said = schema::createDatabases(entry);
        if (sqlite()) {
            // The files keep none: a connection takes the entry's for the office.
            EXPECT_TRUE(said.isEmpty());
            db::ScopedConnection open(entry, QStringLiteral("open"));
            EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), zone);
            continue;
        }
        EXPECT_TRUE(said.contains(QStringLiteral("guarda o fuso horário %1").arg(zone)))
            << said.toStdString();
        EXPECT_EQ(keptZone(), zone);
        EXPECT_EQ(sessionZone(), zone);
    }
}

TEST_F(CreationTest, AZoneTheDeskOrTheServerDoesNotKnowIsRefused)
{
    struct Case
    {
        const char* zone;
        bool postgresOnly; // this desk knows it; the server's list has no such name
        const char* mustSay;
    };
    const Case cases[] = {
        {"Marte/Olimpo", false, "não é conhecido nesta estação"},
        {"UTC-03:00", true, "não conhece o fuso horário \"UTC-03:00\""},
    };
    for (const Case& c : cases) {
        if (c.postgresOnly && sqlite())
            continue;
        SCOPED_TRACE(c.zone);
        entry.timezone = QLatin1String(c.zone);
        try {
            schema::createDatabases(entry);
            ADD_FAILURE() << "created with an unknown zone";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.mustSay))) << e.text().toStdString();
        }
        EXPECT_EQ(state(), schema::DatabaseStatus::Absent);
    }
}

TEST_F(CreationTest, AFailedKeepingOfTheZoneIsNotTakenForAnotherCreation)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    // Another session holds the catalogue of kept settings: the zone cannot be
    // written within the entry's wait for a lock.
    db::ServerEntry admin = entry;
    admin.database = QStringLiteral("postgres");
    db::ScopedConnection holder(admin, QStringLiteral("holder"));
    QSqlDatabase h = holder.database();
    ASSERT_TRUE(h.transaction());
    db::exec(h, QStringLiteral("LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE MODE"));
    entry.lockTimeoutMs = 300;
    try {
        schema::createDatabases(entry);
        ADD_FAILURE() << "the creation went on without the zone";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(
            QStringLiteral("não pôde guardar o fuso horário %1").arg(util::deskZone().id())))
            << e.text().toStdString();
    }
    h.rollback();
    EXPECT_EQ(state(), schema::DatabaseStatus::Absent);

    // Created again, the database keeps the zone.
    schema::createDatabases(entry);
    EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    EXPECT_EQ(keptZone(), QString::fromUtf8(util::deskZone().id()));
}

QStringList& logged()
{
    static QStringList lines;
    return lines;
}

TEST_F(CreationTest, ADatabaseKeepingNoZoneGetsTheInstallationsAtItsNextOpening)
{
    if (sqlite())
        GTEST_SKIP() << "PostgreSQL keeps the zone";
    struct Case
    {
        const char* what;
        bool olderVersion;
    };
    const Case cases[] = {{"opened by its owner", false}, {"converted from version 1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        entry.timezone = QStringLiteral("Asia/Tokyo");
        schema::createDatabases(entry);
        {
            db::ScopedConnection raw(entry, QStringLiteral("raw"),
                                     {db::CredentialSet::Admini, QString(), true});
            db::exec(raw, QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(entry.database));
            if (c.olderVersion)
                db::exec(raw, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = 1"));
        }
        logged().clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { logged().append(m); });
        const QString zone = sessionZone();
        qInstallMessageHandler(previous);
        EXPECT_EQ(zone, QStringLiteral("Asia/Tokyo"));
        EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
        EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), QStringLiteral("Asia/Tokyo"));
        ASSERT_EQ(logged().size(), 1);
        EXPECT_TRUE(logged().first().contains(
            QStringLiteral("não guardava um fuso horário; passa a guardar o da instalação, "
                           "Asia/Tokyo")))
            << logged().first().toStdString();
        EXPECT_EQ(state(), schema::DatabaseStatus::Complete);
    }
}

TEST_F(CreationTest, TheProgramShowsAndChangesTheKeptZone)
{
    schema::createDatabases(entry);
    const QString desk = QString::fromUtf8(util::deskZone().id());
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
    EXPECT_EQ(QString::fromUtf8(util::officeZone().id()), QStringLiteral("Asia/Tokyo"));
    EXPECT_TRUE(schema::zoneReport(entry).contains(QStringLiteral("Asia/Tokyo")));
    // A refused name changes nothing.
    for (const char* bad : {"Marte/Olimpo", "UTC-03:00", "x' ; DROP DATABASE postgres; --"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(schema::changeZone(entry, QLatin1String(bad)), db::DbError);
        EXPECT_EQ(keptZone(), QStringLiteral("Asia/Tokyo"));
    }
}

} // namespace
