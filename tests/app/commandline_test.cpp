#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/routines.h"
#include "platform/db/serverconfig.h"
#include "schema/demodata.h"

namespace {

// Runs the program with its data and settings in a private folder.
class CommandLineTest : public ::testing::Test
{
protected:
    struct Result {
        int exitCode;
        QString out;
        QString err;
    };

    Result run(const QStringList& args, const QString& password = {}, const QByteArray& input = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("TRELMO_ADMIN_PASSWORD"));
        if (!password.isEmpty())
            env.insert(QStringLiteral("TRELMO_ADMIN_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TRELMO_BINARY), args);
        p.write(input);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString dataFolder() const { return home.filePath(QStringLiteral("data/trelmo")); }

    int passwordStatus(qlonglong person, const QString& password)
    {
        db::ServerEntry e;
        e.engine = db::Engine::Sqlite;
        e.folder = dataFolder();
        int status = -1;
        {
            const QSqlDatabase c = db::openConnection(e, QStringLiteral("check"));
            status = int(db::callRoutine(c, QStringLiteral("pr_valida_senha_pessoa"), {person, password, QStringLiteral("N")})
                             .integer(0, QStringLiteral("status")));
        }
        db::closeConnection(QStringLiteral("check"));
        return status;
    }

    QTemporaryDir home;
};

TEST_F(CommandLineTest, HelpListsTheOptions)
{
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--create-demo", "--set-password", "TRELMO_ADMIN_PASSWORD"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
}

TEST_F(CommandLineTest, CreateDemoNeedsThePasswordVariable)
{
    const Result r = run({QStringLiteral("--create-demo")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("TRELMO_ADMIN_PASSWORD")));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/ensinopesquisa.db")));
}

TEST_F(CommandLineTest, CreateDemoThenSetPasswordFromStandardInput)
{
    Result r = run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::number(schema::kDemoAdminCode)));
    for (const char* f : {"ensinopesquisa.db", "admini.db", "bolsasnovo.db", "teste/admini.db"})
        EXPECT_TRUE(QFileInfo::exists(dataFolder() + QLatin1Char('/') + QLatin1String(f))) << f;
    // Settings are created for the user only.
    const QString settings = home.filePath(QStringLiteral("config/trelmo/settings.ini"));
    EXPECT_EQ(QFile::permissions(settings) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass")), 1);

    // A second run changes nothing.
    r = run({QStringLiteral("--create-demo")}, QStringLiteral("outra"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass")), 1);

    r = run({QStringLiteral("--set-password"), QStringLiteral("1003")}, {}, QByteArrayLiteral("nova senha\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("nova senha")));
    EXPECT_EQ(passwordStatus(1003, QStringLiteral("nova senha")), 1);

    r = run({QStringLiteral("--set-password"), QStringLiteral("999999")}, QStringLiteral("x"));
    EXPECT_EQ(r.exitCode, 1);
    r = run({QStringLiteral("--set-password"), QStringLiteral("abc")}, QStringLiteral("x"));
    EXPECT_EQ(r.exitCode, 2);
}

} // namespace
