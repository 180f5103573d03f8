// The test databases themselves: whatever one test did to its copy, the next
// test starts from the template's state (on PostgreSQL a copy is kept and
// refilled between the tests of a process).
#include "platform/db/connection.h"
#include "tests/support/testdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::TestDatabase;

namespace {

// A failed statement throws with its SQL and the driver's message, so callers use the result
// without checking it. The query comes back standing before its first row: next() has to be called
// before a value is read.
QSqlQuery run(const QSqlDatabase& c, const QString& sql)
{
    QSqlQuery q(c);
    // Has to be set before exec to take effect. The callers here read the rows once, from first to
    // last, so nothing needs to be kept for going back.
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    return q;
}

// Takes the first column of the result; a null arrives as an empty string.
QStringList column(const QSqlDatabase& c, const QString& sql)
{
    QSqlQuery q = run(c, sql);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// One line per table (its rows, whatever their order, as a digest) and per
// sequence (its position): what a test may leave behind.
QStringList contents(const QSqlDatabase& c)
{
    // Stays empty on SQLite, so the sequence loop further down has nothing to do there.
    QStringList tables;
    QStringList sequences;
    if (testsupport::testEngine() == db::Engine::Sqlite) {
        // Attached databases are listed beside the main one and each has its own sqlite_master, so
        // names are qualified by schema. An AUTOINCREMENT counter is seen as well, since SQLite
        // keeps it in the ordinary table sqlite_sequence.
        for (const QString& schema :
             column(c, QStringLiteral("SELECT name FROM pragma_database_list")))
            for (const QString& table : column(
                     c, QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table'")
                            .arg(schema)))
                tables << QStringLiteral("\"%1\".\"%2\"").arg(schema, table);
    } else {
        // The cast through regclass gives a name already quoted, and qualified where the search
        // path needs it, so it can be put into a SELECT as it is. System schemas and those of
        // temporary tables are left out.
        const QString objects = QStringLiteral(
            "SELECT c.oid::regclass::text FROM pg_class c JOIN pg_namespace n ON n.oid = "
            "c.relnamespace WHERE c.relkind IN (%1) AND n.nspname NOT IN ('pg_catalog', "
            "'information_schema') AND n.nspname !~ '^pg_(toast_)?temp_'");
        tables = column(c, objects.arg(QStringLiteral("'r', 'p'")));
        sequences = column(c, objects.arg(QStringLiteral("'S'")));
    }
    QStringList lines;
    for (const QString& table : tables) {
        QSqlQuery q = run(c, QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList rows;
        while (q.next()) {
            QStringList fields;
            // A null is written as \N to differ from an empty string. The separator between the
            // fields keeps ("a", "bc") and ("ab", "c") apart.
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.isNull(i) ? QStringLiteral("\\N") : q.value(i).toString());
            rows << fields.join(QChar(0x1f));
        }
        // Without an ORDER BY the same rows may arrive in another order, for instance after an
        // update moved them; sorting keeps that out of the digest.
        rows.sort();
        // The column names are there without any rows too, so a column added to an empty table
        // still changes its line.
        const QSqlRecord header = q.record();
        QStringList names;
        for (int i = 0; i < header.count(); ++i)
            names << header.fieldName(i);
        lines << QStringLiteral("%1(%2): %3 rows %4")
                     .arg(table, names.join(QLatin1Char(',')))
                     .arg(rows.size())
                     .arg(QString::fromLatin1(
                         QCryptographicHash::hash(rows.join(QLatin1Char('\n')).toUtf8(),
                                                  QCryptographicHash::Md5)
                             .toHex()));
    }
    // Both values are needed: a new sequence stands at 1 with is_called false, and the first
    // nextval leaves it at 1 with is_called true.
    for (const QString& sequence : sequences) {
        QSqlQuery q = run(c, QStringLiteral("SELECT last_value, is_called FROM %1").arg(sequence));
        q.next();
        lines << QStringLiteral("%1: %2 %3")
                     .arg(sequence, q.value(0).toString(), q.value(1).toString());
    }
    lines.sort();
    return lines;
}

// The template's own state, read from a copy made for it alone (on SQLite
// every test database is one).
QStringList templateContents()
{
    if (testsupport::testEngine() == db::Engine::Sqlite) {
        TestDatabase fresh;
        return contents(fresh.connection());
    }
    db::ServerEntry admin;
    if (!testsupport::postgresEntry(QStringLiteral("postgres"), &admin))
        throw std::runtime_error("no PostgreSQL server configured for the tests");
    // The process id keeps test processes running at the same time from making the same database.
    const QString name = QStringLiteral("trelmo_ref_%1").arg(QCoreApplication::applicationPid());
    QStringList lines;
    {
        // The administrative connection goes to another database because PostgreSQL does not drop
        // the one a session is connected to. Reading a copy also keeps sessions off the template,
        // which cannot be copied while others are connected to it.
        const db::ScopedConnection a(admin, QStringLiteral("ref_admin_"));
        run(a, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                   .arg(name, QLatin1String(testsupport::kTemplateDatabase)));
        // The connection to the copy lives inside the try block, so it has gone out of scope
        // before either DROP runs. The catch drops the copy and rethrows, so a failed read does
        // not leave the database on the server.
        try {
            db::ServerEntry copy;
            testsupport::postgresEntry(name, &copy);
            const db::ScopedConnection c(copy, QStringLiteral("ref_"));
            lines = contents(c);
        } catch (...) {
            run(a, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
            throw;
        }
        run(a, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    }
    return lines;
}

// The lines of one list missing from the other, each marked with its side.
QStringList difference(const QStringList& expected, const QStringList& actual)
{
    // A changed table appears twice: going from 1 row to 2 gives a "template:" line with the old
    // count and digest and a "now:" line with the new ones. Equal contents give an empty list.
    QStringList lines;
    for (const QString& l : expected)
        if (!actual.contains(l))
            lines << QStringLiteral("template: ") + l;
    for (const QString& l : actual)
        if (!expected.contains(l))
            lines << QStringLiteral("now:      ") + l;
    return lines;
}

// A test that changed rows, a table's whole contents, a sequence or a table's
// shape leaves the next test of the process the template's state; on
// PostgreSQL a copy whose schema it left alone is the one the next test gets.
TEST(TestDatabaseTest, TheNextTestStartsFromTheTemplate)
{
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    const QStringList expected = templateContents();
    // Both sides of the comparison come from contents(), so if it found no table at all the checks
    // below would compare nothing.
    ASSERT_FALSE(expected.isEmpty());
    const struct
    {
        const char* name;
        QStringList statements;
        // Whether the next TestDatabase is expected to have the same database name; looked at on
        // PostgreSQL alone.
        bool keptOnPostgres;
    } cases[] = {
        {"rows of the template changed, removed and added",
         {QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = Versao - 1000"),
          QStringLiteral("INSERT INTO VERSAOESQUEMA (Versao) VALUES (-1)"),
          QStringLiteral("DELETE FROM VERSAOESQUEMA WHERE Versao = -1"),
          QStringLiteral("INSERT INTO VERSAOESQUEMA (Versao) VALUES (-2)"),
          // The version the files say stays the program's: the keeper's
          // connection refuses another.
          QStringLiteral("INSERT INTO VERSAOESQUEMA (Versao) SELECT Versao + 1000 FROM "
                         "VERSAOESQUEMA WHERE Versao < -2"),
          QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (1, 'Reitoria')"),
          QStringLiteral(
              "INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (2, 'Biblioteca')")},
         true},
        {"a table emptied and an empty one filled",
         {QStringLiteral("DELETE FROM VERSAOESQUEMA"),
          QStringLiteral("INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao) VALUES (3, 'Arquivo')")},
         true},
        {"a table truncated",
         {postgres ? QStringLiteral("TRUNCATE VERSAOESQUEMA")
                   : QStringLiteral("DELETE FROM VERSAOESQUEMA")},
         !postgres},
        {"a sequence made and advanced",
         {postgres ? QStringLiteral("CREATE SEQUENCE ADMINI.SEQ_TESTE")
                   : QStringLiteral("CREATE TABLE ADMINI.SEQ_TESTE (Id INTEGER PRIMARY KEY "
                                    "AUTOINCREMENT)"),
          postgres ? QStringLiteral("SELECT nextval('ADMINI.SEQ_TESTE')")
                   : QStringLiteral("INSERT INTO ADMINI.SEQ_TESTE DEFAULT VALUES")},
         false},
        {"a column added",
         {QStringLiteral("ALTER TABLE ADMINI.ORGAO ADD COLUMN Extra INTEGER"),
          QStringLiteral(
              "INSERT INTO ADMINI.ORGAO (CodOrgao, NomeOrgao, Extra) VALUES (4, 'X', 1)")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outlives the block below, because the name is compared after the database it belongs to
        // has been given up.
        QString used;
        {
            // Has to be destroyed before the next one is made: that is what hands the copy back to
            // be refilled or replaced.
            TestDatabase changed;
            used = changed.entry().engine == db::Engine::Sqlite ? changed.entry().folder
                                                                : changed.entry().database;
            // Checks the starting point too, so a leftover of the case before is not blamed on
            // this one.
            ASSERT_TRUE(difference(expected, contents(changed.connection())).isEmpty());
            for (const QString& sql : c.statements)
                run(changed.connection(), sql);
            // Proves that the statements left a visible change; otherwise the check on the next
            // database would pass without testing anything.
            ASSERT_FALSE(difference(expected, contents(changed.connection())).isEmpty());
        }
        TestDatabase next;
        if (postgres) {
            // Equal names mean the copy was kept and refilled, different ones that a new copy was
            // made.
            EXPECT_EQ(next.entry().database == used, c.keptOnPostgres) << qPrintable(used);
        }
        const QStringList left = difference(expected, contents(next.connection()));
        EXPECT_TRUE(left.isEmpty()) << qPrintable(left.join(QLatin1Char('\n')));
    }
}

} // namespace
