// A desk opening databases that another desk is converting (an earlier
// build wrote them) waits for it, at most two minutes, before any window of
// its own: it says so at once, on standard error and in a small window that
// stays drawn while it waits, and goes on once the other desk is done.
#include "app/openingwait.h"
#include "app/startup.h"
#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "schema/schema.h"
#include "schema/upgrade.h"
#include "tests/app/postgressettings.h"
#include "tests/support/testdatabase.h"
#include "tests/support/testpaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Another desk converting the entry's databases, which an earlier build
// wrote, until release(): on SQLite it holds the files' write lock, on
// PostgreSQL the opening's lock.
class AnotherDeskConverting
{
public:
    explicit AnotherDeskConverting(const db::ServerEntry& entry)
        : m_holder(entry, QStringLiteral("segura"), {db::CredentialSet::Admini, QString(), true})
    {
        db::exec(m_holder, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = 1"));
        m_held.emplace(m_holder.database());
        if (entry.engine == db::Engine::Postgres)
            db::exec(m_holder, QStringLiteral("SELECT pg_advisory_xact_lock(:Chave)"),
                     {{QStringLiteral("Chave"), schema::kOpeningLockKey}});
    }
    ~AnotherDeskConverting() { release(); }
    AnotherDeskConverting(const AnotherDeskConverting&) = delete;
    AnotherDeskConverting& operator=(const AnotherDeskConverting&) = delete;

    void release()
    {
        if (m_held)
            QSqlDatabase(m_holder.database()).rollback();
        m_held.reset();
    }

private:
    db::ScopedConnection m_holder;
    std::optional<db::TransactionGuard> m_held;
};

// The production entry of the settings file, on each engine of the run:
// SQLite in the data folder, and a database of its own on the PostgreSQL
// server when there is one.
class OpeningWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        entries.append(app::loadStartSettings().servidores.production());
        db::ServerEntry server;
        const QString name = QStringLiteral("trelmo_ow_%1").arg(QCoreApplication::applicationPid());
        if (testsupport::postgresEntry(name, &server)) {
            server.name = QStringLiteral("producao");
            entries.append(server);
        }
        for (const db::ServerEntry& e : entries)
            schema::createDatabases(e);
    }

    void TearDown() override
    {
        schema::setOpeningWait({});
        for (const db::ServerEntry& e : entries) {
            if (e.engine != db::Engine::Postgres)
                continue;
            db::ServerEntry admin = e;
            admin.database = QStringLiteral("postgres");
            db::ScopedConnection c(admin, QStringLiteral("drop"));
            db::exec(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(e.database));
        }
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The settings file naming entry as the production one.
    void settingsFor(const db::ServerEntry& entry)
    {
        if (entry.engine != db::Engine::Postgres)
            return;
        QFile f(home.filePath(QStringLiteral("config/trelmo/settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(apptest::postgresProduction(entry, entry.database));
    }

    int storedVersion(const db::ServerEntry& entry) const
    {
        db::ScopedConnection c(entry, QStringLiteral("versao"),
                               {db::CredentialSet::Admini, QString(), true});
        return db::selectValue(c, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt();
    }

    static QWidget* waitWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormEsperaAbertura") && w->isVisible())
                return w;
        return nullptr;
    }

    QTemporaryDir home;
    QList<db::ServerEntry> entries;
};

const QString kWaits = QStringLiteral(
    "mas outro programa os mantém ocupados (outro computador pode estar %1). Aguardando que os "
    "libere, por no máximo 120 segundos.");

QString waitsFor(const db::ServerEntry& entry)
{
    return kWaits.arg(entry.engine == db::Engine::Sqlite
                          ? QStringLiteral("fazendo a mesma conversão")
                          : QStringLiteral("abrindo-os ao mesmo tempo"));
}

// The program as a person starts it, without options: standard error says
// that it waits, long before the wait's end.
TEST_F(OpeningWaitTest, TheProgramSaysOnStandardErrorThatItWaits)
{
    for (const db::ServerEntry& entry : entries) {
        SCOPED_TRACE(db::engineName(entry.engine).toStdString());
        ASSERT_NO_FATAL_FAILURE(settingsFor(entry));
        AnotherDeskConverting other(entry);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("TRELMO_ADMIN_PASSWORD"));
        program.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        program.start(testsupport::testPath("TRELMO_BINARY"), {});
        ASSERT_TRUE(program.waitForStarted());
        QString said;
        while (!said.contains(QStringLiteral("Aguardando")) &&
               program.state() == QProcess::Running && clock.elapsed() < 20000) {
            program.waitForReadyRead(200);
            said += QString::fromUtf8(program.readAllStandardError());
        }
        const qint64 after = clock.elapsed();
        other.release();
        program.kill();
        program.waitForFinished();
        EXPECT_TRUE(said.contains(waitsFor(entry))) << said.toStdString();
        EXPECT_LT(after, 20000) << said.toStdString();
    }
}

// In the program's own process: the window shows what the opening waits for
// while it waits, and goes with the wait; the opening then finds the other
// desk's work done, or does it.
TEST_F(OpeningWaitTest, ADeskThatWaitsShowsAWindowUntilTheWaitEnds)
{
    app::sayOpeningWaits(true);
    for (const db::ServerEntry& entry : entries) {
        SCOPED_TRACE(db::engineName(entry.engine).toStdString());
        AnotherDeskConverting other(entry);
        QString shown;
        qint64 after = -1;
        QElapsedTimer clock;
        clock.start();
        QTimer look;
        look.setInterval(50);
        QObject::connect(&look, &QTimer::timeout, [&] {
            QWidget* w = waitWindow();
            if (!w || after >= 0)
                return;
            after = clock.elapsed();
            shown = w->findChild<QLabel*>(QStringLiteral("LabelEspera"))->text();
            other.release();
        });
        look.start();
        EXPECT_EQ(schema::databaseStatus(entry).state, schema::DatabaseStatus::Complete);
        look.stop();
        EXPECT_GE(after, 0) << "no window while the opening waited";
        EXPECT_LT(after, 20000);
        EXPECT_TRUE(shown.startsWith(
            QStringLiteral("Os bancos de dados do servidor \"%1\"").arg(entry.name)))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(waitsFor(entry))) << shown.toStdString();
        EXPECT_EQ(waitWindow(), nullptr);
        EXPECT_EQ(storedVersion(entry), schema::kSchemaVersion);
    }
}

} // namespace
