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
#include "platform/db/transaction.h"
#include "platform/db/updatesql.h"
#include "schema/schema.h"
#include "schema/upgrade.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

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

    // How many of the three files have a copy beside them.
    int copiesBeside() const
    {
        int n = 0;
        for (int i = 0; i < 3; ++i)
            n += QFile::exists(schema::copyBeforeConversion(sqliteFile(i))) ? 1 : 0;
        return n;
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
        EXPECT_EQ(copiesBeside(), 0);
    }
}

// A file whose midnights cannot all become bare dates (here a unique column
// that holds a day both ways) is not opened; the message names it, every copy
// kept and what to do, and nothing of any file was changed. Once the cause is
// gone the next opening converts, and the copies the failed one left stay.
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
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(e.text().contains(schema::copyBeforeConversion(sqliteFile(i))))
                << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("administrador do sistema")))
            << e.text().toStdString();
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(), 1);
    EXPECT_EQ(
        db::selectValue(db, QStringLiteral("SELECT Momento || '' FROM T_EVENTO WHERE Cod = 2"))
            .toString(),
        QStringLiteral("2024-03-10 00:00:00.000"));
    EXPECT_EQ(copiesBeside(), 3);

    exec("DELETE FROM BOLSASNOVO.T_PAGAMENTO WHERE Cod = 7");
    const QSqlDatabase c = tdb->openConnection(QStringLiteral("corrigida"));
    EXPECT_EQ(db::selectValue(c, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
              schema::kSchemaVersion);
    EXPECT_EQ(copiesBeside(), 3);
}

// What becomes of a stored text in a date and in a date-time column, both when
// the files are converted and when an earlier build wrote to files already
// converted (it checks only that the version table has a row): the next
// opening finds the midnights with their time it left and converts.
TEST_F(OldDatabaseTest, EveryMidnightWithATimeBecomesItsDateAndNothingElseChanges)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps dates and time stamps typed";
    exec("CREATE TABLE ADMINI.T_FORMA (Cod INTEGER NOT NULL PRIMARY KEY, Dia DATE, "
         "Momento TIMESTAMP(3))");
    const QDate dia(2024, 3, 10);
    const QString isoUtc = QStringLiteral("yyyy-MM-ddTHH:mm:ssZ");
    const QDateTime meiaNoite(dia, QTime(0, 0));
    const QDateTime manha(dia, QTime(8, 30));
    // "…T00:00:00Z" is a midnight where the desk's zone is UTC.
    const bool utc =
        QDateTime(dia, QTime(0, 0), QTimeZone::utc()).toLocalTime().time() == QTime(0, 0);
    const struct
    {
        const char* column;
        QString stored;
        QString expected;
    } cases[] = {
        {"Dia", QStringLiteral("2024-03-10 00:00:00.000"), QStringLiteral("2024-03-10")},
        {"Dia", QStringLiteral("2024-03-10T00:00"), QStringLiteral("2024-03-10")},
        {"Dia", QStringLiteral("2024-03-10"), QStringLiteral("2024-03-10")},
        {"Dia", QStringLiteral("2024-03-10 08:30:00"), QStringLiteral("2024-03-10 08:30:00")},
        {"Momento", QStringLiteral("2024-03-10 00:00:00"), QStringLiteral("2024-03-10")},
        {"Momento", meiaNoite.toUTC().toString(isoUtc), QStringLiteral("2024-03-10")},
        {"Momento", meiaNoite.toOffsetFromUtc(5 * 3600).toString(Qt::ISODate),
         QStringLiteral("2024-03-10")},
        {"Momento", QStringLiteral("2024-03-10T00:00:00Z"),
         utc ? QStringLiteral("2024-03-10") : QStringLiteral("2024-03-10T00:00:00Z")},
        {"Momento", manha.toUTC().toString(isoUtc), manha.toUTC().toString(isoUtc)},
        {"Momento", manha.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate),
         manha.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate)},
        {"Momento", QStringLiteral("2024-03-10 00:00:00.001"),
         QStringLiteral("2024-03-10 00:00:00.001")},
        {"Momento", QStringLiteral("2024-03-10 00:00:00.000 hoje"),
         QStringLiteral("2024-03-10 00:00:00.000 hoje")},
        {"Momento", QStringLiteral("amanhã"), QStringLiteral("amanhã")},
    };
    auto writeCases = [&] {
        exec("DELETE FROM ADMINI.T_FORMA");
        int cod = 0;
        for (const auto& cs : cases)
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.T_FORMA (Cod, %1) VALUES (:Cod, :Texto)")
                         .arg(QLatin1String(cs.column)),
                     {{QStringLiteral("Cod"), ++cod}, {QStringLiteral("Texto"), cs.stored}});
    };
    auto checkCases = [&](const QSqlDatabase& c) {
        int cod = 0;
        for (const auto& cs : cases) {
            SCOPED_TRACE(cs.stored.toStdString());
            EXPECT_EQ(db::selectValue(c,
                                      QStringLiteral("SELECT %1 || '' FROM ADMINI.T_FORMA WHERE "
                                                     "Cod = :Cod")
                                          .arg(QLatin1String(cs.column)),
                                      {{QStringLiteral("Cod"), ++cod}})
                          .toString(),
                      cs.expected);
        }
        // Found by the date as the program binds it.
        EXPECT_EQ(db::selectValue(c,
                                  QStringLiteral("SELECT COUNT(*) FROM ADMINI.T_FORMA WHERE Dia = "
                                                 ":Dia"),
                                  {{QStringLiteral("Dia"), dia}})
                      .toInt(),
                  3);
    };

    writeCases();
    exec("UPDATE VERSAOESQUEMA SET Versao = 1");
    {
        SCOPED_TRACE("converted");
        checkCases(tdb->openConnection(QStringLiteral("convertida")));
    }
    writeCases();
    {
        SCOPED_TRACE("written by an earlier build afterwards");
        checkCases(tdb->openConnection(QStringLiteral("depois")));
        EXPECT_EQ(copiesBeside(), 0);
    }
}

// Databases a newer program wrote are not opened: their version and its
// meaning are said.
TEST_F(OldDatabaseTest, ANewerVersionIsRefused)
{
    exec("UPDATE VERSAOESQUEMA SET Versao = Versao + 1");
    try {
        tdb->openConnection(QStringLiteral("nova"));
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Connection);
        EXPECT_TRUE(e.text().contains(
            QStringLiteral("versão %1 do esquema").arg(schema::kSchemaVersion + 1)))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("versão mais nova do programa")))
            << e.text().toStdString();
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
              schema::kSchemaVersion + 1);
}

// A link at a copy's name would put the copy outside the databases' folder:
// it is refused, and nothing is written there or to the files.
TEST_F(OldDatabaseTest, ACopyNameThatIsALinkIsRefused)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite files only";
    writeTheOldWay();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("copia.db"));
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        if (!dangling) {
            ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
        }
        const QString link = schema::copyBeforeConversion(sqliteFile(1));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(target, link));
        try {
            tdb->openConnection(QStringLiteral("nova"));
            FAIL() << "opened";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(link)) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("link simbólico")))
                << e.text().toStdString();
        }
        EXPECT_EQ(QFileInfo(target).exists() ? QFileInfo(target).size() : -1, dangling ? -1 : 0);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFile::exists(schema::copyBeforeConversion(sqliteFile(0))));
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
                  1);
    }
}

// Two desks opening the same old files at once: both open them, converted
// once, and no copy is left. Many rounds, as the desks meet at random.
TEST_F(OldDatabaseTest, TwoDesksOpeningOldFilesAtOnceBothOpenThem)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps time stamps typed: nothing is copied";
    const db::ServerEntry entry = tdb->entry();
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        exec("DELETE FROM ADMINI.T_ACESSO");
        exec("INSERT INTO ADMINI.T_ACESSO (Cod, Momento) VALUES (1, '2024-03-10 00:00:00.000')");
        exec("UPDATE VERSAOESQUEMA SET Versao = 1");
        std::barrier start(2);
        QStringList failures[2];
        auto desk = [&](int i) {
            const QString name = QStringLiteral("mesa_%1").arg(i);
            start.arrive_and_wait();
            try {
                db::openConnection(entry, name);
            } catch (const db::DbError& e) {
                failures[i].append(e.text());
            }
            db::closeConnection(name);
        };
        std::thread a(desk, 0);
        std::thread b(desk, 1);
        a.join();
        b.join();
        for (const QStringList& f : failures)
            EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Momento || '' FROM ADMINI.T_ACESSO"))
                      .toString(),
                  QStringLiteral("2024-03-10"));
        EXPECT_EQ(copiesBeside(), 0);
        if (HasFailure())
            break;
    }
}

// A desk that finds the files held longer than it waits says so and changes
// nothing.
TEST_F(OldDatabaseTest, AWaitForAnotherDeskIsBounded)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps time stamps typed: nothing is converted";
    db::ServerEntry entry = tdb->entry();
    entry.busyTimeoutMs = 50;
    const QString name = QStringLiteral("espera");
    const QSqlDatabase c = db::openConnection(entry, name);
    writeTheOldWay();
    {
        db::TransactionGuard held(db);
        try {
            schema::upgradeDatabases(c, entry, std::chrono::milliseconds(300));
            ADD_FAILURE() << "did not wait";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::DbError::Kind::Connection);
            EXPECT_TRUE(e.text().contains(QStringLiteral("outro computador")))
                << e.text().toStdString();
        }
    }
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(), 1);
    EXPECT_EQ(copiesBeside(), 0);
    db::closeConnection(name);
}

} // namespace
