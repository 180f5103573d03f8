/*
 * Runs one measurement callback against SQLite and then, when a host is configured, against a
 * PostgreSQL database made for this process. Both passes create the registered schema and hand the
 * callback an open connection. A std::exception from either pass is printed to stderr and gives
 * exit code 1, so a failure on SQLite means PostgreSQL is not tried.
 */
#include "bench/benchengines.h"

#include "platform/db/connection.h"
#include "platform/db/sql.h"
#include "schema/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

int runOnEngines(const char* program, const std::function<void(const QSqlDatabase&)>& run)
{
    schema::registerAll();
    try {
        QTemporaryDir dir;
        db::ServerEntry sqlite;
        sqlite.engine = db::Engine::Sqlite;
        sqlite.folder = dir.path();
        schema::createDatabases(sqlite);
        run(db::openConnection(sqlite, QStringLiteral("bench_sqlite")));
        db::closeConnection(QStringLiteral("bench_sqlite"));

        const QString host = qEnvironmentVariable("TRELMO_TEST_PGHOST");
        if (host.isEmpty()) {
            std::printf("PostgreSQL skipped: TRELMO_TEST_PGHOST is not set\n");
            return 0;
        }
        db::ServerEntry pg;
        pg.engine = db::Engine::Postgres;
        pg.host = host;
        pg.port = qEnvironmentVariableIntValue("TRELMO_TEST_PGPORT");
        pg.admini.user = qEnvironmentVariable("TRELMO_TEST_PGUSER", QStringLiteral("postgres"));
        pg.ensino.user = pg.admini.user;
        // The process id in the name keeps two runs on one server from sharing a database.
        pg.database = QStringLiteral("trelmo_bench_%1").arg(QCoreApplication::applicationPid());
        // PostgreSQL cannot drop the database a session is connected to, so the drop goes through
        // this second entry.
        db::ServerEntry admin = pg;
        admin.database = QStringLiteral("postgres");
        const auto drop = [&] {
            db::closeConnection(QStringLiteral("bench_pg"));
            db::exec(db::openConnection(admin, QStringLiteral("bench_admin")),
                     QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pg.database));
            db::closeConnection(QStringLiteral("bench_admin"));
        };
        try {
            schema::createDatabases(pg);
            run(db::openConnection(pg, QStringLiteral("bench_pg")));
        } catch (...) {
            // IF EXISTS in the drop covers a failure before the database was created.
            drop();
            throw;
        }
        drop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
    return 0;
}

} // namespace bench
