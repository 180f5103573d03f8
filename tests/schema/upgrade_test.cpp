// Databases an older build wrote: midnights of date-time columns kept with
// their time ("2024-03-10 00:00:00.000") and schema version 1. Opening them
// brings them up to date once.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "schema/schema.h"
#include "schema/upgrade.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class OldDatabaseTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A table of each file with a date-time column; in the main file a
        // midnight is a key that another table refers to.
        exec("CREATE TABLE T_EVENTO (Momento TIMESTAMP(3) NOT NULL PRIMARY KEY, "
             "Nome VARCHAR(20) NOT NULL, Cod INTEGER NOT NULL)");
        exec("CREATE TABLE T_NOTA (Cod INTEGER NOT NULL PRIMARY KEY, "
             "Momento TIMESTAMP(3) NOT NULL REFERENCES T_EVENTO (Momento))");
        exec("CREATE TABLE ADMINI.T_ACESSO (Cod INTEGER NOT NULL PRIMARY KEY, Momento "
             "TIMESTAMP(3))");
        exec("CREATE TABLE BOLSASNOVO.T_PAGAMENTO (Cod INTEGER NOT NULL PRIMARY KEY, "
             "Momento TIMESTAMP(3) UNIQUE)");
    }

    void exec(const char* sql) { db::exec(db, QString::fromUtf8(sql)); }

    // Writes the rows as the older build did: its own text for each instant,
    // midnights with a time in each of the forms it used.
    void writeTheOldWay()
    {
        const struct
        {
            int cod;
            const char* momento;
        } rows[] = {{1, "2024-03-09 23:59:59.999"}, {2, "2024-03-10 00:00:00.000"},
                    {3, "2024-03-10 00:00:00.001"}, {4, "2024-03-10 23:59:59.999"},
                    {5, "2024-03-11 00:00:00"},     {6, "2024-03-12T00:00:00.000"}};
        for (const auto& r : rows) {
            const QString values =
                QStringLiteral("(%1, '%2')").arg(r.cod).arg(QLatin1String(r.momento));
            db::exec(db, QStringLiteral("INSERT INTO T_EVENTO (Cod, Momento, Nome) VALUES (%1, "
                                        "'%2', 'Evento %1')")
                             .arg(r.cod)
                             .arg(QLatin1String(r.momento)));
            db::exec(db, QStringLiteral("INSERT INTO T_NOTA (Cod, Momento) VALUES ") + values);
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.T_ACESSO (Cod, Momento) VALUES ") + values);
            db::exec(db, QStringLiteral("INSERT INTO BOLSASNOVO.T_PAGAMENTO (Cod, Momento) "
                                        "VALUES ") +
                             values);
        }
        exec("UPDATE VERSAOESQUEMA SET Versao = 1");
    }

    QString sqliteFile(int i) const
    {
        const QString folder = tdb->entry().folder;
        return i == 0   ? db::sqliteMainFile(folder)
               : i == 1 ? db::sqliteAdminiFile(folder)
                        : db::sqliteBolsasFile(folder);
    }

    static QString codes(const QSqlDatabase& c, const QString& sql, const db::Params& params)
    {
        const db::RowSet r = db::select(c, sql, params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out.join(QLatin1Char(','));
    }
};

// Every comparison and order over the converted columns gives the rows
// PostgreSQL gives, in every file; the midnight key is found by a save.
TEST_F(OldDatabaseTest, IsConvertedOnceWhenOpened)
{
    writeTheOldWay();
    const QSqlDatabase c = tdb->openConnection(QStringLiteral("nova"));
    EXPECT_EQ(db::selectValue(c, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
              schema::kSchemaVersion);
    const QDate dia(2024, 3, 10);
    const struct
    {
        const char* condition;
        QVariant value;
        const char* expected;
    } cases[] = {
        {"Momento = :V", dia, "2"},
        {"Momento < :V", dia, "1"},
        {"Momento <= :V", dia, "1,2"},
        {"Momento > :V", dia, "3,4,5,6"},
        {"Momento >= :V", dia, "2,3,4,5,6"},
        {"Momento = :V", dia.addDays(1), "5"},
        {"Momento < :V", dia.addDays(1), "1,2,3,4"},
        {"Momento >= :V", dia.addDays(2), "6"},
        {"Momento = :V", QDateTime(dia, QTime(0, 0)), "2"},
        {"Momento BETWEEN :V AND '2024-03-11'", dia, "2,3,4,5"},
        {"Momento IN ('2024-03-10', '2024-03-12')", QVariant(), "2,6"},
    };
    for (const char* table : {"T_EVENTO", "T_NOTA", "ADMINI.T_ACESSO", "BOLSASNOVO.T_PAGAMENTO"}) {
        SCOPED_TRACE(table);
        for (const auto& cs : cases) {
            SCOPED_TRACE(cs.condition);
            const db::Params params =
                cs.value.isValid() ? db::Params{{QStringLiteral("V"), cs.value}} : db::Params{};
            EXPECT_EQ(codes(c,
                            QStringLiteral("SELECT Cod FROM %1 WHERE %2 ORDER BY Cod")
                                .arg(QLatin1String(table), QLatin1String(cs.condition)),
                            params),
                      QLatin1String(cs.expected));
        }
    }
    // A midnight the program writes now sorts with the converted ones.
    db::exec(c, QStringLiteral("INSERT INTO ADMINI.T_ACESSO (Cod, Momento) VALUES (0, :V)"),
             {{QStringLiteral("V"), QDateTime(dia, QTime(0, 0))}});
    EXPECT_EQ(
        codes(c, QStringLiteral("SELECT Cod FROM ADMINI.T_ACESSO ORDER BY Momento, Cod DESC"), {}),
        QStringLiteral("1,2,0,3,4,5,6"));
    // The references follow their converted key.
    EXPECT_EQ(db::selectValue(c, QStringLiteral("SELECT COUNT(*) FROM T_NOTA n JOIN T_EVENTO e "
                                                "ON e.Momento = n.Momento"))
                  .toInt(),
              6);

    // A save that finds its row by the midnight key as read.
    db::QueryDataSet ds(c, QStringLiteral("SELECT Momento, Nome FROM T_EVENTO WHERE Cod = 2"));
    ds.setCachedUpdates(true);
    ds.setUpdateObject(db::UpdateSql(
        QStringLiteral("UPDATE T_EVENTO SET Nome = :Nome WHERE Momento = :OLD_Momento"), {}, {}));
    ds.open();
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Abertura"));
    ds.post();
    EXPECT_NO_THROW(db::saveUpdates(c, {&ds}));
    EXPECT_EQ(
        db::selectValue(c, QStringLiteral("SELECT Nome FROM T_EVENTO WHERE Cod = 2")).toString(),
        QStringLiteral("Abertura"));

    if (tdb->entry().engine == db::Engine::Sqlite) {
        // Converted to the program's own text, and no copy left once done.
        EXPECT_EQ(codes(c,
                        QStringLiteral("SELECT Momento || '' FROM BOLSASNOVO.T_PAGAMENTO ORDER "
                                       "BY Cod"),
                        {}),
                  QStringLiteral("2024-03-09 23:59:59.999,2024-03-10,2024-03-10 00:00:00.001,"
                                 "2024-03-10 23:59:59.999,2024-03-11,2024-03-12"));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(QFile::exists(schema::copyBeforeConversion(sqliteFile(i))))
                << sqliteFile(i).toStdString();
    }
}

// A file whose midnights cannot all become bare dates (here a unique column
// that holds a day both ways) is not opened; the message names it and nothing
// of any file was changed.
TEST_F(OldDatabaseTest, AFileThatCannotBeConvertedIsNotOpened)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps time stamps typed: a day has one form";
    writeTheOldWay();
    exec("INSERT INTO BOLSASNOVO.T_PAGAMENTO (Cod, Momento) VALUES (7, '2024-03-10')");
    try {
        tdb->openConnection(QStringLiteral("nova"));
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Connection);
        EXPECT_TRUE(e.text().contains(sqliteFile(2))) << e.text().toStdString();
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(), 1);
    EXPECT_EQ(
        db::selectValue(db, QStringLiteral("SELECT Momento || '' FROM T_EVENTO WHERE Cod = 2"))
            .toString(),
        QStringLiteral("2024-03-10 00:00:00.000"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(QFile::exists(schema::copyBeforeConversion(sqliteFile(i))))
            << sqliteFile(i).toStdString();
}

} // namespace
