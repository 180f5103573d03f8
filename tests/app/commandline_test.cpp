/*
 * Runs the built program as a child process and checks its exit code, what it prints and what its
 * databases hold afterwards. The fixture gives each test a temporary home for data and settings.
 * Tests call run() for one command, start() and ended() where several programs must overlap, and
 * the free function runOnTerminal() where prompts need a real terminal. Steps within a test build
 * on each other through that home: --create-demo has to come before a password can be set or
 * checked, and the PostgreSQL tests write their settings file before it. Those two tests skip
 * themselves when TRELMO_TEST_PGHOST is unset.
 */
#include "platform/db/connection.h"
#include "platform/db/routines.h"
#include "platform/db/serverconfig.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/demodata.h"
#include "schema/schema.h"
#include "tests/support/testpaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the program with its data and settings in a private folder.
class CommandLineTest : public ::testing::Test
{
protected:
    // Output is decoded as UTF-8, since the expected messages contain Portuguese accents. For a
    // program started by the test itself, err holds only what was not already read from the
    // process.
    struct Result
    {
        int exitCode;
        QString out;
        QString err;
    };

    // Starts the program; the caller waits for it.
    void start(QProcess& p, const QStringList& args, const QString& password = {},
               const QByteArray& input = {})
    {
        // The child inherits the test's environment, so only the variables changed here differ. TZ
        // stays as inherited when consoleZone is empty and deskTzVariable() gives nothing.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // A value set in the shell running the tests must not reach the program, or the cases that
        // expect a refusal or a read from standard input would take it instead. It is put back
        // only for a non-empty password, so an empty argument means the variable is absent, not
        // empty.
        env.remove(QStringLiteral("TRELMO_ADMIN_PASSWORD"));
        // The program runs in the desk's zone, as one the desk starts, or
        // in a console's.
        if (!consoleZone.isEmpty())
            env.insert(QStringLiteral("TZ"), consoleZone);
        else if (const auto tz = util::deskTzVariable())
            env.insert(QStringLiteral("TZ"), QString::fromLocal8Bit(*tz));
        if (!password.isEmpty())
            env.insert(QStringLiteral("TRELMO_ADMIN_PASSWORD"), password);
        p.setProcessEnvironment(env);
        p.start(testsupport::testPath("TRELMO_BINARY"), args);
        // QProcess buffers the input and sends it while the child runs. Closing the channel then
        // gives end of file, so a program that reads standard input without being given any does
        // not wait for it.
        p.write(input);
        p.closeWriteChannel();
    }

    // A timeout after 120 seconds is recorded as a failure but does not stop the test; the caller
    // still gets whatever output was collected.
    static Result ended(QProcess& p)
    {
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    Result run(const QStringList& args, const QString& password = {}, const QByteArray& input = {})
    {
        QProcess p;
        start(p, args, password, input);
        return ended(p);
    }

    // The test server's maintenance database; false where there is none.
    static bool testServer(db::ServerEntry* server)
    {
        // The entry is filled in even when the result is false. An unset port becomes 0 and an
        // unset user becomes postgres; only the host decides whether there is a server.
        server->engine = db::Engine::Postgres;
        server->host = qEnvironmentVariable("TRELMO_TEST_PGHOST");
        server->port = qEnvironmentVariableIntValue("TRELMO_TEST_PGPORT");
        server->admini.user =
            qEnvironmentVariable("TRELMO_TEST_PGUSER", QStringLiteral("postgres"));
        // Both credential sets use the same user, matching the settings file, where %4 fills
        // admini_user and ensino_user alike.
        server->ensino.user = server->admini.user;
        server->database = QStringLiteral("postgres");
        return !server->host.isEmpty();
    }

    // The settings naming database on the server the production one, its
    // entry naming zone (none where empty).
    void writePostgresSettings(const db::ServerEntry& server, const QString& database,
                               const char* zone)
    {
        // This is the path the program derives from the XDG_CONFIG_HOME set in start(), so the
        // file must be here before the run that should use PostgreSQL.
        const QString folder = home.filePath(QStringLiteral("config/trelmo"));
        QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/settings.ini"));
        // Truncating lets a test call this again to change the zone between runs. A failed ASSERT
        // leaves only this helper; the calling test goes on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first two arg() calls fill %1 and %2; the last fills %3, %4 and %5 in one pass, so a
        // percent sign in one value is not taken for another marker. With an empty zone %5
        // vanishes and the entry has no timezone key at all.
        f.write(
            QStringLiteral("[Servidores]\nProducao=producao\nTeste=teste\n"
                           "[Servidor_producao]\nengine=postgres\nhost=%1\nport=%2\n"
                           "database=%3\nadmini_user=%4\nensino_user=%4\n%5"
                           "[Servidor_teste]\nengine=sqlite\n")
                .arg(server.host)
                .arg(server.port)
                .arg(database, server.admini.user,
                     *zone ? QStringLiteral("timezone=%1\n").arg(QLatin1String(zone)) : QString())
                .toUtf8());
    }

    // Runs a statement on the server's maintenance database.
    static void onServer(const db::ServerEntry& server, const QString& sql)
    {
        // Connects to the postgres database rather than the test's own, because PostgreSQL refuses
        // to drop the database a session is connected to.
        db::ScopedConnection c(server, QStringLiteral("server"));
        db::exec(c, sql);
    }

    // A database of the test's own on the server, dropped when it ends.
    struct Dropped
    {
        // Held as a copy, so the destructor does not depend on other locals. Because a destructor
        // does the work, the database also goes when an ASSERT leaves the test early; IF EXISTS
        // covers a creation that never happened, and FORCE ends sessions still connected.
        db::ServerEntry server;
        QString database;
        ~Dropped()
        {
            onServer(server,
                     QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        }
    };

    QString dataFolder() const { return home.filePath(QStringLiteral("data/trelmo")); }

    // Asks the database's own routine whether the password is the person's; the tests take 1 as a
    // match. It reads the production SQLite files only, not those under teste.
    int passwordStatus(qlonglong person, const QString& password)
    {
        db::ServerEntry e;
        e.engine = db::Engine::Sqlite;
        e.folder = dataFolder();
        int status = -1;
        {
            // The inner block ends the life of the connection handle and the routine's result
            // before closeConnection(). Qt warns, and leaves queries unusable, when a connection
            // is removed while handles to it remain. Closing also frees the name "check" for the
            // next call.
            const QSqlDatabase c = db::openConnection(e, QStringLiteral("check"));
            status = int(db::callRoutine(c, QStringLiteral("pr_valida_senha_pessoa"),
                                         {person, password, QStringLiteral("N")})
                             .integer(0, QStringLiteral("status")));
        }
        db::closeConnection(QStringLiteral("check"));
        return status;
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files;
    // QTemporaryDir deletes the folder when the fixture goes.
    QTemporaryDir home;
    // Empty means the desk's zone. Once set, it applies to later start() calls in the same test,
    // and so to run() too.
    QString consoleZone;
};

TEST_F(CommandLineTest, HelpListsTheOptions)
{
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    // The last entry is the environment variable, which the help has to name along with the
    // options.
    for (const char* option :
         {"--create-demo", "--set-password", "--timezone", "TRELMO_ADMIN_PASSWORD"})
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
}

TEST_F(CommandLineTest, CreateDemoNeedsThePasswordVariable)
{
    const Result r = run({QStringLiteral("--create-demo")});
    // Exit code 2 is what these tests expect for a refused command line or password; 1 goes with a
    // well-formed command that cannot be carried out, such as one for an unknown person.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("TRELMO_ADMIN_PASSWORD")));
    // The refusal has to come before any file is made, or a later --create-demo would find a
    // half-made set.
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/ensinopesquisa.db")));
}

TEST_F(CommandLineTest, CreateDemoThenSetPasswordFromStandardInput)
{
    Result r = run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::number(schema::kDemoAdminCode)));
    // One command creates the production files and also the test server's, which sit in the
    // subfolder teste.
    for (const char* f : {"ensinopesquisa.db", "admini.db", "bolsasnovo.db", "teste/admini.db"})
        EXPECT_TRUE(QFileInfo::exists(dataFolder() + QLatin1Char('/') + QLatin1String(f))) << f;
    // Settings are created for the user only.
    const QString settings = home.filePath(QStringLiteral("config/trelmo/settings.ini"));
    // The mask keeps just the two read bits for group and others: a mode of 0644 would leave both
    // set and fail, while 0600 gives 0.
    EXPECT_EQ(QFile::permissions(settings) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass")), 1);

    // A second run changes nothing.
    r = run({QStringLiteral("--create-demo")}, QStringLiteral("outra"));
    EXPECT_EQ(r.exitCode, 0);
    // The first password still matching shows that the second run, though it ended with 0, did not
    // apply "outra".
    EXPECT_EQ(passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass")), 1);

    // With no password variable the program reads standard input. The newline ends the password
    // and is not part of it, as the check below without one shows.
    r = run({QStringLiteral("--set-password"), QStringLiteral("1003")}, {},
            QByteArrayLiteral("nova senha\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("nova senha")));
    EXPECT_EQ(passwordStatus(1003, QStringLiteral("nova senha")), 1);

    // Two kinds of refusal: 999999 is a valid number with no person behind it and gives 1, while
    // abc is no number and gives 2.
    r = run({QStringLiteral("--set-password"), QStringLiteral("999999")}, QStringLiteral("x"));
    EXPECT_EQ(r.exitCode, 1);
    r = run({QStringLiteral("--set-password"), QStringLiteral("abc")}, QStringLiteral("x"));
    EXPECT_EQ(r.exitCode, 2);
}

TEST_F(CommandLineTest, TimezoneOfSqliteFilesIsTheEntrysOrTheDesks)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* mustSay;
    };
    // The files on SQLite keep no zone of their own here, so naming one on the command line is
    // refused with a pointer to the settings key, while asking for it works for either server.
    const Case cases[] = {
        {{QStringLiteral("--timezone")}, 0, "o do escritório é"},
        {{QStringLiteral("--timezone"), QStringLiteral("--test-server")}, 0, "\"teste\""},
        {{QStringLiteral("--timezone"), QStringLiteral("Asia/Tokyo")}, 1, "chave timezone"},
    };
    // The child gets the same zone as this process because consoleZone is empty, so the id
    // computed here is the one it must print.
    const QString desk = QString::fromUtf8(util::deskZone().id());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // Both streams are joined because the refused case is expected to explain itself on
        // standard error and the others on standard output.
        const QString said = r.out + r.err;
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.mustSay))) << said.toStdString();
        EXPECT_TRUE(said.contains(desk)) << said.toStdString();
    }
}

TEST_F(CommandLineTest, TwoDemoCreationsAtOnceLeaveOneCompleteSet)
{
    QList<QProcess*> runs;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // The passwords differ, adm-pass-0 and adm-pass-1, so that the check at the end can tell
        // whose data was kept.
        env.insert(QStringLiteral("TRELMO_ADMIN_PASSWORD"), QStringLiteral("adm-pass-%1").arg(i));
        p->setProcessEnvironment(env);
        runs.append(p);
    }
    // Both processes are prepared first and started back to back, to make their creations overlap
    // as much as possible.
    for (QProcess* p : runs)
        p->start(testsupport::testPath("TRELMO_BINARY"), {QStringLiteral("--create-demo")});
    int created = 0;
    for (QProcess* p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QString err = QString::fromUtf8(p->readAllStandardError());
        // Timing decides what the loser sees, so two answers are accepted from it: the set is
        // being created, on standard error, or it already exists, on standard output. Any other
        // output fails.
        if (out.contains(
                QStringLiteral("Bancos de dados de demonstração criados no servidor \"producao\"")))
            ++created;
        else
            EXPECT_TRUE(err.contains(QStringLiteral("sendo criados")) ||
                        out.contains(QStringLiteral("já existem")))
                << out.toStdString() << err.toStdString();
        delete p;
    }
    EXPECT_EQ(created, 1);
    // What the winner reported is there and usable: one of the two passwords is the
    // administrator's.
    const int a = passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass-0"));
    const int b = passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass-1"));
    // A match gives 1 and a mismatch is expected to give 0, so the sum is 1 for either winner. A
    // mix in which both passwords or neither worked would not add up to 1.
    EXPECT_EQ(a + b, 1);
}

TEST_F(CommandLineTest, DemoFilesAndFoldersArePrivate)
{
    ASSERT_EQ(run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass")).exitCode, 0);
    EXPECT_EQ(passwordStatus(schema::kDemoAdminCode, QStringLiteral("adm-pass")),
              1); // leaves -wal and -shm behind
    // Returns the nine permission bits, or -1 when stat fails, which equals no expected mode and
    // so fails the check.
    auto mode = [](const QString& path) {
        // The keyword struct is needed because the function stat hides the type of the same name.
        // This defines the variable st, zeroed by the empty braces, not a new type.
        struct stat st
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    for (const QString& folder : {dataFolder(), dataFolder() + QStringLiteral("/teste")}) {
        EXPECT_EQ(mode(folder), 0700) << folder.toStdString();
        for (const char* f : {"ensinopesquisa.db", "admini.db", "bolsasnovo.db"}) {
            // SQLite's write-ahead log holds copies of database pages, so it needs the same
            // privacy as the main file. Companion files come and go with connections, hence the
            // test for existence first.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const QString path =
                    folder + QLatin1Char('/') + QLatin1String(f) + QLatin1String(suffix);
                if (QFileInfo::exists(path)) {
                    EXPECT_EQ(mode(path), 0600) << path.toStdString();
                }
            }
        }
    }
}

// Runs the program on a terminal of its own and types the lines at its prompts.
struct TerminalRun
{
    // Stays -1 when the fork fails, and is -1 again when a signal ended the program, so neither
    // can pass for an expected exit code.
    int exitCode = -1;
    QByteArray screen; // everything the terminal showed
};

// Forks the program onto a pseudo-terminal, types a line at each prompt while collecting the
// screen, then drains the remaining output and reaps the child. It builds its own environment
// because it does not go through start().
TerminalRun runOnTerminal(const QString& home, const QStringList& args,
                          const QList<QByteArray>& lines)
{
    // Everything exec needs is prepared before fork.
    std::vector<QByteArray> argStore{testsupport::testPath("TRELMO_BINARY").toLocal8Bit()};
    for (const QString& a : args)
        argStore.push_back(a.toLocal8Bit());
    // execve wants an array of writable pointers closed by a null one. They are taken in a second
    // pass, once argStore no longer grows, and stay valid because argStore outlives the call. The
    // environment below is built the same way.
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    // An inherited password would keep the program from asking for one. The XDG_ variables are
    // dropped as a group so that the two added below are the only ones and cannot appear twice.
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("TRELMO_ADMIN_PASSWORD=") &&
            !QByteArray(*e).startsWith("XDG_"))
            envStore.emplace_back(*e);
    envStore.push_back("XDG_DATA_HOME=" + QFile::encodeName(home + QStringLiteral("/data")));
    envStore.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(home + QStringLiteral("/config")));
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    TerminalRun r;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    // Between fork and exec the child may only call async-signal-safe functions if the parent has
    // other threads, since a lock such as the allocator's could be held for ever. If execve fails,
    // _exit skips the exit handlers copied from the parent and 127 shows up as the exit code.
    if (pid == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0)
        return r;
    // False when the program ended or said nothing for ms: a program that
    // waits for ever fails the test instead of hanging it.
    auto readFor = [&](int ms) {
        // The limit ms applies to each wait for more output, not to the whole call, so a program
        // that keeps printing can hold it longer.
        pollfd p{master, POLLIN, 0};
        char buf[512];
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            // On Linux, reading the master side fails with EIO once the program has closed its
            // terminal, so an error here is the normal end of output.
            if (n <= 0)
                return false;
            r.screen.append(buf, n);
            // A prompt is recognised by its ending, as in "Nova senha: ". Testing the accumulated
            // screen rather than the last piece read also finds a prompt that arrived in two
            // parts.
            if (r.screen.endsWith(": "))
                return true;
        }
        return false;
    };
    // A line is typed only after the prompt has shown. Typed sooner, it could reach the terminal
    // while echo is still on, and the password would appear on the screen. After 20 seconds of
    // silence it is typed anyway.
    for (const QByteArray& line : lines) {
        readFor(20000);
        ::write(master, line.constData(), size_t(line.size()));
        ::write(master, "\n", 1);
    }
    // Goes on past further prompts until the program closes the terminal or is silent for 20
    // seconds; the shorter read after it picks up late output.
    while (readFor(20000) && !r.screen.endsWith("\n")) {
    }
    readFor(2000);
    int status = 0;
    // Polls every 100 ms, so 1200 times before the 120 second limit, then kills the program and
    // reaps it with a blocking wait. The master is closed only afterwards, because closing it
    // hangs up the terminal and could end the program with SIGHUP.
    for (int waited = 0; ::waitpid(pid, &status, WNOHANG) == 0; waited += 100) {
        if (waited >= 120000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(100 * 1000);
    }
    ::close(master);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST_F(CommandLineTest, OnATerminalThePasswordIsAskedTwiceAndNotShown)
{
    ASSERT_EQ(run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass")).exitCode, 0);
    // The order matters: the refused case expects the password --create-demo gave person 1003,
    // which the second case then replaces.
    const struct
    {
        const char* what;
        QByteArray first;
        QByteArray second;
        int exitCode;
        const char* mustSay;
        const char* password; // the password afterwards
    } cases[] = {
        {"the two differ", "primeira-senha", "segunda-senha", 2, "diferentes", "adm-pass"},
        {"the same twice", "terminal-senha", "terminal-senha", 0, "definida", "terminal-senha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TerminalRun r =
            runOnTerminal(home.path(), {QStringLiteral("--set-password"), QStringLiteral("1003")},
                          {c.first, c.second});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.screen.toStdString();
        EXPECT_TRUE(r.screen.contains("Nova senha: ")) << r.screen.toStdString();
        EXPECT_TRUE(r.screen.contains("Repita a nova senha: ")) << r.screen.toStdString();
        EXPECT_TRUE(r.screen.contains(c.mustSay)) << r.screen.toStdString();
        // Each case types distinctive words that no message contains, so finding one on the screen
        // means the terminal echoed it.
        EXPECT_FALSE(r.screen.contains(c.first) || r.screen.contains(c.second))
            << "echoed: " << r.screen.toStdString();
        EXPECT_EQ(passwordStatus(1003, QString::fromLatin1(c.password)), 1);
    }
    // An unknown person is reported before any password is asked for.
    const TerminalRun r = runOnTerminal(
        home.path(), {QStringLiteral("--set-password"), QStringLiteral("999999")}, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.screen.contains("999999")) << r.screen.toStdString();
    // "senha: " is the end of both prompts, so this one check rules out the first and the repeated
    // question.
    EXPECT_FALSE(r.screen.contains("senha: ")) << r.screen.toStdString();
}

TEST_F(CommandLineTest, BadOptionsAndPasswordsAreRefusedClearly)
{
    ASSERT_EQ(run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass")).exitCode, 0);
    const QByteArray tooLong(300, 'a');
    // The rows reach the program with the password variable unset, so the input column is its only
    // source. In the UTF-8 row, byte 0xE9 would need two continuation bytes and 0xFF never occurs
    // in UTF-8. The rows share one database, and the check after the loop relies on none of them
    // having changed it.
    const struct
    {
        const char* what;
        QStringList args;
        QByteArray input;
        int exitCode;
        const char* mustSay;
    } cases[] = {
        {"unknown option beside a command",
         {QStringLiteral("--create-demo"), QStringLiteral("--force")},
         {},
         2,
         "--force"},
        {"unknown option beside set-password",
         {QStringLiteral("--set-password"), QStringLiteral("1003"), QStringLiteral("-x")},
         "nova\n",
         2,
         "-x"},
        {"two commands",
         {QStringLiteral("--create-demo"), QStringLiteral("--set-password"),
          QStringLiteral("1003")},
         {},
         2,
         "uma opção por vez"},
        {"person unknown: no password is read",
         {QStringLiteral("--set-password"), QStringLiteral("999999")},
         {},
         1,
         "Pessoa 999999 não encontrada"},
        {"password too long",
         {QStringLiteral("--set-password"), QStringLiteral("1003")},
         tooLong + "\n",
         2,
         "256 bytes"},
        {"password not UTF-8",
         {QStringLiteral("--set-password"), QStringLiteral("1003")},
         "senha\xe9\xff\n",
         2,
         "UTF-8"},
        {"empty password",
         {QStringLiteral("--set-password"), QStringLiteral("1003")},
         "\n",
         2,
         "vazia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.args, {}, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mustSay))) << r.err.toStdString();
    }
    // None of them changed the password.
    EXPECT_EQ(passwordStatus(1003, QStringLiteral("adm-pass")), 1);
    // The longest accepted password and a non-ASCII one work.
    const QByteArray longest(256, 'b');
    // 257 bytes are sent but the newline does not count, leaving exactly 256, the limit named in
    // the refusal of the 300-byte password above.
    EXPECT_EQ(run({QStringLiteral("--set-password"), QStringLiteral("1003")}, {}, longest + "\n")
                  .exitCode,
              0);
    EXPECT_EQ(passwordStatus(1003, QString::fromLatin1(longest)), 1);
    // The password has 6 characters in 9 bytes of UTF-8. It goes to the test server's files, which
    // passwordStatus() does not read, so only the exit code is checked.
    EXPECT_EQ(run({QStringLiteral("--set-password"), QStringLiteral("1003"),
                   QStringLiteral("--test-server")},
                  {}, QByteArrayLiteral("açaí-Ω\n"))
                  .exitCode,
              0);
}

// What a command says about the zone of a PostgreSQL database an earlier build
// made (it keeps none), run from a server console in UTC.
TEST_F(CommandLineTest, APostgresDatabaseKeepingNoZoneIsToldAndGetsOnlyANamedOne)
{
    db::ServerEntry server;
    if (!testServer(&server))
        GTEST_SKIP() << "no PostgreSQL server";
    // The process id keeps test programs running at the same time on one server from sharing a
    // database.
    const QString database = QStringLiteral("trelmo_cl_%1").arg(QCoreApplication::applicationPid());
    // Reads the kept zone over the maintenance database, so looking does not open the test's
    // database and cannot change what it keeps. An empty string means none.
    auto kept = [&] {
        db::ScopedConnection c(server, QStringLiteral("kept"));
        return db::keptZone(c, database);
    };
    auto settings = [&](const char* zone) { writePostgresSettings(server, database, zone); };
    const Dropped drop{server, database};
    // With no zone in the entry, the demo set is created in PostgreSQL under the desk's own zone.
    settings("");
    ASSERT_EQ(run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass")).exitCode, 0);
    // Removes whatever zone the creation stored, leaving the database as one that keeps none. The
    // console zone is set only after this, so the creation itself did not run in UTC.
    onServer(server, QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(database));
    consoleZone = QStringLiteral("UTC");

    const QString none =
        QStringLiteral("O banco de dados %1 do servidor \"producao\" não guarda um fuso horário: "
                       "cada estação usa o seu próprio, e \"agora\" pode diferir de uma estação "
                       "para outra. Para que todas usem o do escritório, nomeie-o na chave "
                       "timezone da entrada [Servidor_producao] do arquivo de configuração "
                       "(timezone=America/Sao_Paulo) ou guarde-o com:\n"
                       "    trelmo --timezone America/Sao_Paulo\n")
            .arg(database);
    // Each notice is printed once: not again as the log's line.
    Result r = run({QStringLiteral("--timezone")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, none);
    EXPECT_FALSE(r.err.contains(QStringLiteral("fuso"))) << r.err.toStdString();
    r = run({QStringLiteral("--set-password"), QStringLiteral("1003")}, {},
            QByteArrayLiteral("nova senha\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The notice precedes the command's own result: a missing zone is told but does not stop the
    // password from being set.
    EXPECT_EQ(r.out, none + QStringLiteral("Senha da pessoa 1003 definida.\n"));
    EXPECT_FALSE(r.err.contains(QStringLiteral("fuso"))) << r.err.toStdString();
    // Neither reporting the zone nor setting a password may store one; the console's UTC would
    // otherwise become the zone for every desk.
    EXPECT_EQ(kept(), QString());

    r = run({QStringLiteral("--timezone"), QStringLiteral("BRT")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, QStringLiteral("O fuso horário \"BRT\" da opção --timezone não é um nome da "
                                    "base de fusos horários; use um nome como America/Sao_Paulo "
                                    "(abreviações como BRT, deslocamentos como UTC-3 e localtime "
                                    "não valem).\n"));
    // The same abbreviation now comes from the settings, so the message has to point at the key
    // rather than the option. The kept zone is still empty afterwards, showing that neither
    // refusal stored anything.
    settings("BRT");
    r = run({QStringLiteral("--timezone")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Servidor_producao/timezone=BRT")))
        << r.err.toStdString();
    EXPECT_EQ(kept(), QString());

    // The console in UTC is told it runs in another zone than the one kept,
    // the office's, and that nothing needs doing.
    const QString console =
        QStringLiteral("Esta estação está no fuso horário UTC, e o banco de dados %1 do servidor "
                       "\"producao\" guarda o fuso America/Sao_Paulo: o programa mostra a hora "
                       "de America/Sao_Paulo, que difere do relógio desta estação. "
                       "America/Sao_Paulo é o fuso do escritório, o da entrada [Servidor_producao] "
                       "do arquivo de configuração: só esta estação difere, e nada precisa ser "
                       "feito.\n")
            .arg(database);
    // With a valid name in the entry and nothing kept, --timezone without a value stores the
    // entry's zone, not the console's.
    settings("America/Sao_Paulo");
    r = run({QStringLiteral("--timezone")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("O banco de dados %1 do servidor \"producao\" não guardava um "
                                    "fuso horário; passa a guardar o da entrada "
                                    "[Servidor_producao] do arquivo de configuração, "
                                    "America/Sao_Paulo, e \"agora\" é a hora desse fuso em todas "
                                    "as estações.\n")
                             .arg(database) +
                         console);
    EXPECT_FALSE(r.err.contains(QStringLiteral("fuso"))) << r.err.toStdString();
    EXPECT_EQ(kept(), QStringLiteral("America/Sao_Paulo"));
    // Run again, the command finds the zone in place and only reports it; the console's notice
    // follows as before because this station is still in UTC.
    r = run({QStringLiteral("--timezone")});
    EXPECT_EQ(r.out, QStringLiteral("O banco de dados %1 do servidor \"producao\" guarda o fuso "
                                    "horário America/Sao_Paulo.\n")
                             .arg(database) +
                         console);

    // Links and Etc/ names are names, in the option and in the entry; a link
    // of the zone kept is that zone.
    for (const char* zone : {"Brazil/East", "Etc/UTC"}) {
        SCOPED_TRACE(zone);
        // A zone named in the option replaces the one kept even though the entry still says
        // America/Sao_Paulo.
        r = run({QStringLiteral("--timezone"), QLatin1String(zone)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(
            QStringLiteral("O banco de dados %1 do servidor \"producao\" passa a guardar o fuso "
                           "horário %2.")
                .arg(database, QLatin1String(zone))))
            << r.out.toStdString();
        // The name is kept as typed: Brazil/East is not turned into America/Sao_Paulo, the zone it
        // links to.
        EXPECT_EQ(kept(), QLatin1String(zone));
    }
    // The loop left Etc/UTC in the database. Sao Paulo's zone is put back first so that the entry
    // then names a link to the very zone kept, which must not be reported as a difference.
    r = run({QStringLiteral("--timezone"), QStringLiteral("America/Sao_Paulo")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    settings("Brazil/East");
    r = run({QStringLiteral("--timezone")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("nomeia"))) << r.out.toStdString();
}

// Desks started together on an earlier build's database that keeps no zone,
// the entry naming one, each setting a password (the first morning after an
// upgrade): every desk opens and sets it, and the zone is kept and said by
// one desk. They are held where the opening converts or keeps the zone until
// all of them wait (the others saying so), then let go at once.
TEST_F(CommandLineTest, DesksStartedTogetherAllOpenAndOneSaysTheZoneIsKept)
{
    db::ServerEntry server;
    if (!testServer(&server))
        GTEST_SKIP() << "no PostgreSQL server";
    // The suffix keeps this database apart from the previous test's, which has the same process id
    // in its name.
    const QString database =
        QStringLiteral("trelmo_cl_%1_mesas").arg(QCoreApplication::applicationPid());
    const Dropped drop{server, database};
    writePostgresSettings(server, database, "America/Sao_Paulo");
    ASSERT_EQ(run({QStringLiteral("--create-demo")}, QStringLiteral("adm-pass")).exitCode, 0);
    // server still points at the maintenance database, used to alter and watch; entry points at
    // the test's own, used to hold its tables and read its version.
    db::ServerEntry entry = server;
    entry.database = database;
    // Connections of the test's own, which convert and keep nothing.
    const db::ConnectionOptions raw{db::CredentialSet::Admini, QString(), true};
    const struct
    {
        const char* what;
        int version;
        const char* held; // the table the desks' writes wait for
    } cases[] = {
        {"this build's database, held where the zone is kept", schema::kSchemaVersion,
         "pg_catalog.pg_db_role_setting"},
        {"an earlier build's, held where it is converted", 1, "VERSAOESQUEMA"},
        {"an earlier build's, held where the zone is kept", 1, "pg_catalog.pg_db_role_setting"},
    };
    constexpr int kDesks = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the zone the previous case left. This has to come before the lock: it writes to
        // pg_db_role_setting over another connection and would wait for this test's own
        // transaction.
        onServer(server, QStringLiteral("ALTER DATABASE %1 RESET ALL").arg(database));
        db::ScopedConnection holder(entry, QStringLiteral("holder"), raw);
        // Version 1 makes the opening convert the database; the current version leaves only the
        // zone to keep. The update is made before the transaction starts, so the desks see it and
        // the rollback below does not undo it.
        db::exec(holder, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = :V"),
                 {{QStringLiteral("V"), c.version}});
        QSqlDatabase h = holder.database();
        ASSERT_TRUE(h.transaction());
        // SHARE mode conflicts with the lock that INSERT, UPDATE and DELETE take but not with that
        // of SELECT. The desks can read the version and the settings, and stop at their first
        // write to this table.
        db::exec(h, QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(QLatin1String(c.held)));
        std::vector<std::unique_ptr<QProcess>> desks;
        for (int i = 0; i < kDesks; ++i) {
            desks.push_back(std::make_unique<QProcess>());
            start(*desks.back(), {QStringLiteral("--set-password"), QStringLiteral("1003")}, {},
                  QStringLiteral("senha %1\n").arg(i).toUtf8());
        }
        // A desk waits for the table inside the opening, or for the opening's
        // lock another holds, and then says so on standard error.
        const QString waits = QStringLiteral("Aguardando que os libere");
        // Reading standard error empties the process's buffer, so the pieces are gathered here and
        // joined with the rest once the desk ends.
        std::vector<QString> errors(kDesks);
        int waiting = 0;
        {
            db::ScopedConnection watch(server, QStringLiteral("watch"));
            // The count is made afresh every 20 ms: server sessions waiting for a lock in this
            // database, plus desks that have said they wait. One session at the table and seven
            // desks saying so make 8. The 90 second bound is below the 120 seconds the desks
            // announce, so they are released before giving up.
            for (QDeadlineTimer bound(90000); waiting < kDesks && !bound.hasExpired();
                 QThread::msleep(20)) {
                // QProcess moves data to and from its children in the event loop. This loop blocks
                // it, so without the call the desks might not get their passwords and their
                // messages would not arrive.
                QCoreApplication::processEvents();
                waiting = db::selectValue(watch,
                                          QStringLiteral("SELECT COUNT(DISTINCT l.pid) FROM "
                                                         "pg_locks l JOIN pg_stat_activity a ON "
                                                         "a.pid = l.pid WHERE NOT l.granted AND "
                                                         "a.datname = :Banco"),
                                          {{QStringLiteral("Banco"), database}})
                              .toInt();
                for (int i = 0; i < kDesks; ++i) {
                    errors[i] += QString::fromUtf8(desks[i]->readAllStandardError());
                    waiting += errors[i].contains(waits);
                }
            }
        }
        // An EXPECT rather than an ASSERT, so that a shortfall still goes on to release the desks
        // and collect them.
        EXPECT_EQ(waiting, kDesks) << "the desks did not all wait";
        // Ending the transaction drops the table lock, which lets the waiting desks go on
        // together. Nothing was written in it.
        h.rollback();
        int said = 0;
        for (int i = 0; i < kDesks; ++i) {
            const Result r = ended(*desks[i]);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // Only the end is compared, since the desk that stored the zone prints its notice
            // first.
            EXPECT_TRUE(r.out.endsWith(QStringLiteral("Senha da pessoa 1003 definida.\n")))
                << r.out.toStdString();
            said += r.out.count(QStringLiteral("passa a guardar"));
            // Nothing but the notice in the program's log, and the wait said.
            for (const QString& line :
                 (errors[i] + r.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                EXPECT_TRUE(
                    line.startsWith(QStringLiteral("trelmo.schema.fuso:")) ||
                    (line.startsWith(QStringLiteral("Os bancos de dados do servidor")) &&
                     line.endsWith(QStringLiteral("%1, por no máximo 120 segundos.").arg(waits))))
                    << line.toStdString();
        }
        EXPECT_EQ(said, 1);
        // Opened with the raw options so that the check cannot itself convert the database or
        // store the zone it is looking for.
        db::ScopedConnection check(entry, QStringLiteral("check"), raw);
        EXPECT_EQ(db::keptZone(check, database), QStringLiteral("America/Sao_Paulo"));
        EXPECT_EQ(
            db::selectValue(check, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
            schema::kSchemaVersion);
        // Stops at the first failing case, because the following ones could each spend the full 90
        // seconds waiting.
        if (HasFailure())
            break;
    }
}

} // namespace
