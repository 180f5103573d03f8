// The main() of every test executable: a GUI application on the offscreen
// platform in the program's style, the Brazilian Portuguese locale, cheap
// password hashes, and the skip code 77 when the PostgreSQL run has no server.
#include "platform/db/serverconfig.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/estilo.h"
#include "platform/util/password.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "tests/support/testdatabase.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Aplicacao app(argc, argv);
    ui::aplicaEstilo();
    util::holdWallTimes();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    util::setPasswordHashCost(util::HashCost::Minimum);
    schema::registerAll();

    db::ServerEntry probe;
    if (testsupport::testEngine() == db::Engine::Postgres &&
        !testsupport::postgresEntry(QStringLiteral("postgres"), &probe)) {
        std::printf("PostgreSQL tests skipped: TRELMO_TEST_PGHOST is not set\n");
        return 77;
    }
    std::printf("engine: %s\n", qPrintable(db::engineName(testsupport::testEngine())));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
