#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "schema/schema.h"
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
        if (entry.engine != db::Engine::Postgres || entry.database.isEmpty())
            return;
        db::ServerEntry admin = entry;
        admin.database = QStringLiteral("postgres");
        db::ScopedConnection c(admin, QStringLiteral("drop"));
        db::exec(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(entry.database));
    }

    bool sqlite() const { return entry.engine == db::Engine::Sqlite; }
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

} // namespace
