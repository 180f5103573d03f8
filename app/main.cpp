#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTextStream>
#include <cstdio>
#include <malloc.h>

#include "app/commands.h"
#include "app/startup.h"
#include "frame/formprincipal.h"
#include "platform/ui/programend.h"
#include "platform/util/settingsfile.h"
#include "schema/schema.h"

namespace {

QString readPasswordFromStdin()
{
    QTextStream in(stdin);
    return in.readLine();
}

int runCommandLine(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << app::helpText();
        return 0;
    }
    try {
        const db::ServerTable servers = app::loadServerTable();
        const QString envPassword = qEnvironmentVariable(app::kPasswordVariable);
        if (args.contains(QStringLiteral("--create-demo")))
            return app::createDemo(servers, envPassword, out, err);
        const int i = args.indexOf(QStringLiteral("--set-password"));
        if (i >= 0) {
            if (i + 1 >= args.size()) {
                err << app::helpText();
                return 2;
            }
            const QString password = envPassword.isEmpty() ? readPasswordFromStdin() : envPassword;
            const bool test = args.contains(QStringLiteral("--test-server"));
            return app::setPassword(test ? servers.test() : servers.production(), args[i + 1], password, out, err);
        }
    } catch (const util::SettingsError& e) {
        err << e.message() << '\n';
        return 1;
    }
    err << QStringLiteral("Opção desconhecida.\n") << app::helpText();
    return 2;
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
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        return runCommandLine(args);
    }

    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication::setApplicationDisplayName(QStringLiteral("Sistema Trelmo"));

    db::ServerTable servers;
    try {
        servers = app::loadServerTable();
    } catch (const util::SettingsError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Sistema Trelmo"), e.message());
        return 1;
    }
    schema::registerAll();
    if (!schema::databasesExist(servers.production())) {
        const QString password = qEnvironmentVariable(app::kPasswordVariable);
        if (password.isEmpty()) {
            const QString text = QStringLiteral(
                "Os bancos de dados ainda não existem.\n\nCrie os bancos de demonstração com:\n"
                "  TRELMO_ADMIN_PASSWORD=<senha> trelmo --create-demo");
            std::fprintf(stderr, "%s\n", qPrintable(text));
            QMessageBox::information(nullptr, QStringLiteral("Sistema Trelmo"), text);
            return 1;
        }
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (app::createDemo(servers, password, out, err) != 0)
            return 1;
    }

    app::StartSettings settings;
    try {
        settings = app::loadStartSettings();
    } catch (const util::SettingsError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Sistema Trelmo"), e.message());
        return 1;
    }
    app::Program program;
    if (app::start(program, settings) == app::Outcome::Stop)
        return ui::ProgramEnd::instance().exitCode();
    program.principal->showMaximized();
    return application.exec();
}
