// Builds the schema template that every database test copies: SQLite files in
// $TRELMO_TEST_TEMPLATE_DIR/sqlite, or the PostgreSQL database trelmo_template.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

// Drops the template an earlier run left, has schema::createDatabases make a new one for the
// engine that testEngine() names, and reports how it went by exit code. 0 means the template is
// ready, 77 that PostgreSQL was skipped for want of a server, and 1 that a DbError was caught.
// SQLite needs only its folder, while PostgreSQL goes first through an administrative connection
// to drop the old database.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    util::holdWallTimes();
    schema::registerAll();
    try {
        if (testsupport::testEngine() == db::Engine::Sqlite) {
            const QString folder = testsupport::templateSqliteFolder();
            QDir(folder).removeRecursively();
            db::ServerEntry e;
            e.engine = db::Engine::Sqlite;
            e.folder = folder;
            schema::createDatabases(e);
            // Fold the WAL into the files so that copying them copies everything.
            const QSqlDatabase c = db::openConnection(e, QStringLiteral("template"));
            // Each attached database has a WAL of its own, so each schema name needs its own
            // checkpoint.
            db::exec(c, QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)"));
            db::exec(c, QStringLiteral("PRAGMA ADMINI.wal_checkpoint(TRUNCATE)"));
            db::exec(c, QStringLiteral("PRAGMA BOLSASNOVO.wal_checkpoint(TRUNCATE)"));
            db::closeConnection(QStringLiteral("template"));
            std::printf("sqlite template ready in %s\n", qPrintable(folder));
            return 0;
        }
        db::ServerEntry admin;
        if (!testsupport::postgresEntry(QStringLiteral("postgres"), &admin)) {
            std::printf("PostgreSQL template skipped: TRELMO_TEST_PGHOST is not set\n");
            return 77;
        }
        {
            const QSqlDatabase a = db::openConnection(admin, QStringLiteral("admin"));
            // PostgreSQL refuses to drop the database a session is connected to, hence the
            // connection to "postgres". FORCE ends sessions still open on the template, which
            // would make the drop fail.
            db::exec(a, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                            .arg(QLatin1String(testsupport::kTemplateDatabase)));
        }
        db::closeConnection(QStringLiteral("admin"));
        // Only the database name differs from the administrative entry.
        db::ServerEntry t = admin;
        t.database = QLatin1String(testsupport::kTemplateDatabase);
        schema::createDatabases(t);
        std::printf("postgres template ready: %s\n", testsupport::kTemplateDatabase);
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "template failed: %s\n", e.what());
        return 1;
    }
}
