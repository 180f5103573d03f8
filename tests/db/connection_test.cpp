/*
 * Exercises a live test connection: reach of the main and ADMINI tables, upper-casing and sort
 * order, LIKE matching, and timestamps stored and compared to the millisecond. The fixture tests
 * share no rows; they insert what they need under fixed keys and count on finding the tables
 * empty. SQL that differs by engine comes from the Dialect taken from the connection, so the same
 * expectations hold for each engine. The last test stands apart: it builds its own entry over an
 * empty folder and expects opening to fail.
 */
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "schema/schema.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::DatabaseTest;

namespace {

class ConnectionTest : public DatabaseTest
{
};

TEST_F(ConnectionTest, SeesTheThreeDatabases)
{
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
              schema::kSchemaVersion);
    // A count of zero shows that ADMINI is reachable and that no people exist beforehand, which
    // the fixed keys inserted by these tests rely on.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA")).toInt(), 0);
    // A second connection sees the same databases.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    // The other connection is already open, so it can read this row only once it is committed.
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
    EXPECT_EQ(
        db::selectValue(other, QStringLiteral("SELECT NomePessoa FROM ADMINI.v_PESSOA")).toString(),
        QStringLiteral("Ana"));
}

TEST_F(ConnectionTest, UnicodeUpperAndPortugueseOrder)
{
    // SQLite's built-in UPPER changes ASCII letters only and would leave é, ç and ã in lower case.
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT UPPER('josé da conceição')")).toString(),
              QStringLiteral("JOSÉ DA CONCEIÇÃO"));
    // Álvaro gets key 2 and Alvaro key 3, so a sort that ignored accents would fall back on
    // CodPessoa and put Álvaro first. Plain byte order would instead move Álvaro and Érica after
    // Zé.
    const QStringList names{QStringLiteral("Zé"),     QStringLiteral("Álvaro"),
                            QStringLiteral("Alvaro"), QStringLiteral("Ana"),
                            QStringLiteral("Érica"),  QStringLiteral("Eduardo"),
                            QStringLiteral("Bruno")};
    for (int i = 0; i < names.size(); ++i)
        db::exec(
            db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)"),
            {{QStringLiteral("C"), i + 1}, {QStringLiteral("N"), names[i]}});
    const db::RowSet rs = db::select(
        db, QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA ORDER BY NomePessoa, CodPessoa"));
    QStringList got;
    for (int i = 0; i < rs.size(); ++i)
        got.append(rs.text(i, QStringLiteral("NomePessoa")));
    EXPECT_EQ(got.join(QLatin1Char(',')),
              QStringLiteral("Alvaro,Álvaro,Ana,Bruno,Eduardo,Érica,Zé"));
}

TEST_F(ConnectionTest, LikeIsCaseSensitiveAndAcceptsTrailingBackslash)
{
    const db::Dialect d = db::Dialect::of(db);
    // After C++ unescaping the second name is three characters long, ending in one backslash.
    db::exec(
        db,
        QStringLiteral(
            "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Maria'), (2, 'ab\\')"));
    // The condition is joined into the SQL, but the pattern is bound as P, so each condition
    // passed in must use the placeholder :P.
    auto count = [&](const QString& cond, const QString& pattern) {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE ") + cond,
                               {{QStringLiteral("P"), pattern}})
            .toInt();
    };
    // SQLite's LIKE ignores ASCII case by default and would find Maria here.
    EXPECT_EQ(
        count(d.like(QStringLiteral("NomePessoa"), QStringLiteral(":P")), QStringLiteral("ma%")),
        0);
    EXPECT_EQ(
        count(d.like(QStringLiteral("NomePessoa"), QStringLiteral(":P")), QStringLiteral("Ma%")),
        1);
    EXPECT_EQ(count(d.upperLike(QStringLiteral("NomePessoa"), QStringLiteral(":P")),
                    QStringLiteral("ma%")),
              1);
    // PostgreSQL's default LIKE escape is the backslash, and it rejects a pattern ending in one,
    // so the condition must treat it as an ordinary character.
    EXPECT_EQ(
        count(d.like(QStringLiteral("NomePessoa"), QStringLiteral(":P")), QStringLiteral("ab\\")),
        1);
    EXPECT_EQ(
        count(d.like(QStringLiteral("NomePessoa"), QStringLiteral(":P")), QStringLiteral("%\\")),
        1);
}

TEST_F(ConnectionTest, DateTimeRoundTripComparesWithDayBounds)
{
    db::exec(
        db,
        QStringLiteral(
            "INSERT INTO TIPOATUACAO (CodTipoAtuacao, NomeTipoAtuacao) VALUES (5, 'Presidente')"));
    const QDate day(2024, 3, 15);
    const QDateTime starts(day, QTime(0, 0, 0, 0));
    // Last millisecond of the day; a column or binding that dropped the fraction would return
    // 23:59:59.000 and fail the equality below.
    const QDateTime ends(day, QTime(23, 59, 59, 999));
    db::exec(db,
             QStringLiteral("INSERT INTO MEMBROCOMISSAO (CodComissao, CodPessoa, DataInicio, "
                            "DataFim, CodTipoAtuacao) "
                            "VALUES (118, 1, :I, :F, 5)"),
             {{QStringLiteral("I"), starts}, {QStringLiteral("F"), ends}});
    const db::RowSet rs =
        db::select(db, QStringLiteral("SELECT DataInicio, DataFim FROM MEMBROCOMISSAO"));
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataInicio")), starts);
    EXPECT_EQ(rs.dateTime(0, QStringLiteral("DataFim")), ends);

    const db::Dialect d = db::Dialect::of(db);
    const QString lo = d.dateTimeLiteral(starts);
    const QString hi = d.dateTimeLiteral(ends);
    auto count = [&](const QString& where) {
        return db::selectValue(db,
                               QStringLiteral("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE ") + where)
            .toInt();
    };
    EXPECT_EQ(count(QStringLiteral("DataInicio = ") + lo), 1);
    // BETWEEN includes both ends, so each stored value sits exactly on a bound and must still
    // count.
    EXPECT_EQ(count(QStringLiteral("DataInicio BETWEEN %1 AND %2").arg(lo, hi)), 1);
    EXPECT_EQ(count(QStringLiteral("DataFim BETWEEN %1 AND %2").arg(lo, hi)), 1);
    EXPECT_EQ(count(QStringLiteral("DataFim = ") + hi), 1);
    // Next midnight is one millisecond after DataFim; rounding up to whole seconds would make them
    // equal and the count 0.
    EXPECT_EQ(count(QStringLiteral("DataFim < ") +
                    d.dateTimeLiteral(QDateTime(day.addDays(1), QTime(0, 0)))),
              1);
    EXPECT_EQ(count(QStringLiteral("DataInicio > ") +
                    d.dateTimeLiteral(QDateTime(day.addDays(-1), QTime(23, 59, 59, 999)))),
              1);
    // Bound parameters compare the same way as literals.
    EXPECT_EQ(db::selectValue(
                  db, QStringLiteral("SELECT COUNT(*) FROM MEMBROCOMISSAO WHERE DataFim <= :D"),
                  {{QStringLiteral("D"), ends}})
                  .toInt(),
              1);
}

TEST(ConnectionOpen, MissingFileIsAClearErrorAndCreatesNothing)
{
    // This test has no fixture, so it checks the engine itself.
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite files only";
    QTemporaryDir dir;
    db::ServerEntry e;
    e.engine = db::Engine::Sqlite;
    e.folder = dir.path();
    try {
        db::openConnection(e, QStringLiteral("missing"));
        FAIL() << "opened a missing database";
    } catch (const db::DbError& err) {
        EXPECT_EQ(err.kind(), db::DbError::Kind::Connection);
        EXPECT_TRUE(err.text().contains(QStringLiteral("ensinopesquisa.db"))) << err.what();
    }
    // SQLite normally creates a missing file on opening, so the folder must still be empty after
    // the refusal.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
