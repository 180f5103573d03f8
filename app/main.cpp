#include "app/commands.h"
#include "app/openingwait.h"
#include "app/startup.h"
#include "frame/formprincipal.h"
#include "platform/db/dberror.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/estilo.h"
#include "platform/ui/messages.h"
#include "platform/ui/programend.h"
#include "platform/util/settingsfile.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"

#include <QApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input, at most one byte more than a password may have
// (so that a longer one is recognised as too long), without its line end.
QByteArray readLine()
{
    QByteArray line;
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
        if (line.size() <= app::kMaxPasswordBytes)
            line.append(c);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A line typed at the terminal without echo.
QByteArray readHidden(const char* prompt)
{
    // Echo goes off (dropping anything typed before) before the prompt shows:
    // input typed in answer to the prompt must not be flushed away.
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    QByteArray line = readLine();
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    std::fprintf(stderr, "\n");
    return line;
}

// The new password: from the variable, else typed twice at a terminal, else
// the first line of standard input. Never from the command line.
bool readNewPassword(QByteArray* password, QString* error)
{
    const QByteArray variable = qgetenv(app::kPasswordVariable);
    if (!variable.isEmpty()) {
        *password = variable;
        return true;
    }
    if (!::isatty(STDIN_FILENO)) {
        *password = readLine();
        return true;
    }
    QByteArray first = readHidden("Nova senha: ");
    QByteArray second = readHidden("Repita a nova senha: ");
    const bool same = first == second;
    second.fill('\0');
    if (!same) {
        first.fill('\0');
        *error = QStringLiteral("As duas senhas digitadas são diferentes; nada foi alterado.");
        return false;
    }
    *password = first;
    return true;
}

int runCommandLine(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A command prints the zone's notices itself: the log line would repeat
    // them on the same console.
    QLoggingCategory::setFilterRules(QStringLiteral("trelmo.schema.fuso.warning=false"));
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << app::helpText();
        return 0;
    }
    bool createDemo = false;
    bool testServer = false;
    QString person;
    bool setPassword = false;
    bool timezone = false;
    QString zone;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--create-demo") && !createDemo) {
            createDemo = true;
        } else if (a == QLatin1String("--test-server") && !testServer) {
            testServer = true;
        } else if (a == QLatin1String("--set-password") && !setPassword && i + 1 < args.size() &&
                   !args[i + 1].startsWith(QLatin1Char('-'))) {
            setPassword = true;
            person = args[++i];
        } else if (a == QLatin1String("--timezone") && !timezone) {
            timezone = true;
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1Char('-')))
                zone = args[++i];
        } else {
            err << QStringLiteral("Opção desconhecida ou incompleta: %1\n\n").arg(a)
                << app::helpText();
            return 2;
        }
    }
    if (int(createDemo) + int(setPassword) + int(timezone) != 1 || (testServer && createDemo)) {
        err << QStringLiteral("Use uma opção por vez.\n\n") << app::helpText();
        return 2;
    }
    try {
        const db::ServerTable servers = app::loadStartSettings().servidores;
        if (createDemo)
            return app::createDemo(servers, qEnvironmentVariable(app::kPasswordVariable), out, err);
        const db::ServerEntry& entry = testServer ? servers.test() : servers.production();
        if (timezone)
            return app::timezone(entry, zone, out, err);
        return app::setPassword(entry, person, readNewPassword, out, err);
    } catch (const util::SettingsError& e) {
        err << e.message() << '\n';
        return 1;
    }
}

// A start refused before the login: said on standard error and in a box, as
// the box alone is lost on a display that fails and a first start from a
// desktop menu has no terminal.
void refuseStart(ui::MessageKind kind, const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
    ui::MessageService::instance().show(kind, text);
}

// The production entry's databases before the login: created on a first start
// when the administrator's password is given, else the person is told what to do.
bool databasesReady(const app::StartSettings& settings)
{
    const db::ServerEntry& production = settings.servidores.production();
    schema::DatabaseStatus status;
    try {
        status = schema::databaseStatus(production);
    } catch (const db::DbError& e) {
        refuseStart(ui::MessageKind::Error, e.text());
        return false;
    }
    if (status.state == schema::DatabaseStatus::Complete)
        return true;
    if (status.state == schema::DatabaseStatus::Incomplete) {
        refuseStart(ui::MessageKind::Error, status.message);
        return false;
    }
    const QString password = qEnvironmentVariable(app::kPasswordVariable);
    if (password.isEmpty()) {
        refuseStart(ui::MessageKind::Information, app::noDatabasesText());
        return false;
    }
    QTextStream out(stdout);
    QString problems;
    QTextStream err(&problems);
    const bool created = app::createDemo(settings.servidores, password, out, err) == 0;
    err.flush();
    if (!created)
        refuseStart(ui::MessageKind::Error, problems.trimmed());
    return created;
}

} // namespace

int main(int argc, char** argv)
{
    // Memory freed when a dataset closes stays with the process, so reopening
    // it does not fault fresh pages in for every row.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (!args.isEmpty()) {
        QCoreApplication core(argc, argv);
        util::holdWallTimes();
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        app::sayOpeningWaits(false);
        return runCommandLine(args);
    }

    ui::Aplicacao application(argc, argv);
    ui::aplicaEstilo();
    util::holdWallTimes();
    app::prepareApplication();
    app::sayOpeningWaits(true);

    app::StartSettings settings;
    try {
        settings = app::loadStartSettings();
    } catch (const util::SettingsError& e) {
        refuseStart(ui::MessageKind::Error, e.message());
        return ui::ProgramEnd::kStartFailed;
    }
    schema::registerAll();
    if (!databasesReady(settings))
        return ui::ProgramEnd::kStartFailed;

    app::Program program;
    if (app::start(program, settings) == app::Outcome::Stop)
        return ui::ProgramEnd::instance().exitCode();
    program.principal->showMaximized();
    return application.exec();
}
