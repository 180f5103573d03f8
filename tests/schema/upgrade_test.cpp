// Databases an older build wrote: midnights of date-time columns kept with
// their time ("2024-03-10 00:00:00.000") and schema version 1. Opening them
// brings them up to date once.
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/querydataset.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/sqlitesupport.h"
#include "platform/db/transaction.h"
#include "platform/db/updatesql.h"
#include "platform/util/walltime.h"
#include "schema/schema.h"
#include "schema/upgrade.h"
#include "tests/support/testdatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QUuid>
#include <atomic>
#include <barrier>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The conversion's lines in the program's log while the object lives.
class ConversionLog
{
public:
    ConversionLog() { m_previous = qInstallMessageHandler(collect); }
    ~ConversionLog()
    {
        qInstallMessageHandler(m_previous);
        lines().clear();
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && qstrcmp(context.category, "trelmo.schema.conversao") == 0)
            lines().append(text);
    }
    QtMessageHandler m_previous = nullptr;
};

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

    // The text a row keeps in a column, as stored.
    QString stored(const char* table, const char* column, const char* where) const
    {
        return db::selectValue(
                   db, QStringLiteral("SELECT %1 || '' FROM %2 WHERE %3")
                           .arg(QLatin1String(column), QLatin1String(table), QLatin1String(where)))
            .toString();
    }

    // A file whose midnights cannot all become bare dates: its table refuses
    // a date without its time.
    void refuseBareDates()
    {
        exec("CREATE TRIGGER BOLSASNOVO.T_PAGAMENTO_COM_HORA BEFORE UPDATE OF Momento ON "
             "T_PAGAMENTO WHEN length(NEW.Momento) = 10 BEGIN SELECT RAISE(ABORT, 'a data "
             "precisa da hora'); END");
    }

    // What a conversion moved from a copy's name, beside it.
    QStringList movedAside(int i) const
    {
        const QFileInfo copy(schema::copyBeforeConversion(sqliteFile(i)));
        QStringList out;
        for (const QString& name :
             copy.dir().entryList({copy.fileName() + QStringLiteral(".anterior-*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::System))
            out.append(copy.dir().filePath(name));
        return out;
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

// A file whose midnights cannot all become bare dates (here a trigger
// refuses them) is not opened; the message names it, every copy this desk
// made and what to do, and nothing of any file was changed. Once the cause is
// gone the next opening converts; the copies the failed one left are moved
// to names of their own and kept.
TEST_F(OldDatabaseTest, AFileThatCannotBeConvertedIsNotOpened)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps time stamps typed: nothing is converted";
    writeTheOldWay();
    refuseBareDates();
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
    EXPECT_EQ(stored("T_EVENTO", "Momento", "Cod = 2"), QStringLiteral("2024-03-10 00:00:00.000"));
    EXPECT_EQ(copiesBeside(), 3);

    exec("DROP TRIGGER BOLSASNOVO.T_PAGAMENTO_COM_HORA");
    const QSqlDatabase c = tdb->openConnection(QStringLiteral("corrigida"));
    EXPECT_EQ(db::selectValue(c, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
              schema::kSchemaVersion);
    EXPECT_EQ(copiesBeside(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(movedAside(i).size(), 1) << sqliteFile(i).toStdString();
}

// A day a key holds twice (a bare date beside the same midnight with its
// time, or two timed forms of it, or its zoned form), as an earlier build
// still writing to the files adds it: the files open, the row that would
// repeat the key stays as it was with the rows that refer to it, and the rest
// is converted. The rows left are written to the log once: later openings do
// not look for them again, nor take the write lock. Both from version 1 (with
// copies) and from version 2 (an older build writing to converted files).
TEST_F(OldDatabaseTest, ADayAKeyHoldsTwiceIsLeftWithTheRowsThatReferToIt)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "PostgreSQL keeps time stamps typed: a day has one form";
    exec("CREATE TABLE ADMINI.T_AGENDA (N INTEGER NOT NULL, Cod INTEGER NOT NULL, Dia DATE NOT "
         "NULL, PRIMARY KEY (Cod, Dia))");
    exec("CREATE TABLE ADMINI.T_ITEM (N INTEGER NOT NULL PRIMARY KEY, AgCod INTEGER NOT NULL, "
         "AgDia DATE NOT NULL, FOREIGN KEY (AgCod, AgDia) REFERENCES T_AGENDA (Cod, Dia))");
    // No row of it can be named apart from its key: converted as before.
    exec("CREATE TABLE ADMINI.T_SEM_LINHA (Cod INTEGER NOT NULL PRIMARY KEY, Dia DATE) WITHOUT "
         "ROWID");
    // The office's midnight written with another zone's offset.
    const QString zoned = QDateTime(QDate(2021, 7, 1), QTime(0, 0), util::officeZone())
                              .toOffsetFromUtc(5 * 3600)
                              .toString(Qt::ISODate);
    const struct
    {
        int n;
        int cod;
        QString stored;
        const char* expected;
    } agenda[] = {
        {1, 5, QStringLiteral("2021-06-30"), "2021-06-30"},
        {2, 5, QStringLiteral("2021-06-30 00:00:00.000"), "2021-06-30 00:00:00.000"},
        {3, 6, QStringLiteral("2021-07-01"), "2021-07-01"},
        {4, 6, zoned, nullptr},
        {5, 7, QStringLiteral("2021-07-02 00:00:00"), "2021-07-02"},
        {6, 8, QStringLiteral("2021-07-03 00:00:00.000"), "2021-07-03 00:00:00.000"},
        {7, 8, QStringLiteral("2021-07-03T00:00"), "2021-07-03T00:00"},
        {8, 9, QStringLiteral("2021-07-04"), "2021-07-04"},
        {9, 10, QStringLiteral("2021-07-04 00:00:00.000"), "2021-07-04"},
    };
    // Rows left, each written to the log once: T_EVENTO 2 and T_NOTA 2 (a
    // one-column key and its reference), T_PAGAMENTO 2 (a unique column),
    // agenda 2, 4, 6, 7 and their items.
    const int leftRows = 11;
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        for (const char* table :
             {"T_NOTA", "T_EVENTO", "ADMINI.T_ACESSO", "ADMINI.T_ITEM", "ADMINI.T_AGENDA",
              "ADMINI.T_SEM_LINHA", "BOLSASNOVO.T_PAGAMENTO"})
            db::exec(db, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        writeTheOldWay();
        exec("INSERT INTO ADMINI.T_SEM_LINHA (Cod, Dia) VALUES (1, '2021-07-05 00:00:00')");
        exec("INSERT INTO T_EVENTO (Cod, Momento, Nome) VALUES (7, '2024-03-10', 'Evento 7')");
        exec("INSERT INTO BOLSASNOVO.T_PAGAMENTO (Cod, Momento) VALUES (7, '2024-03-10')");
        for (const auto& a : agenda) {
            const db::Params p{{QStringLiteral("N"), a.n},
                               {QStringLiteral("Cod"), a.cod},
                               {QStringLiteral("Dia"), a.stored}};
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.T_AGENDA (N, Cod, Dia) VALUES (:N, :Cod, "
                                    ":Dia)"),
                     p);
            db::exec(db,
                     QStringLiteral("INSERT INTO ADMINI.T_ITEM (N, AgCod, AgDia) VALUES (:N, "
                                    ":Cod, :Dia)"),
                     p);
        }
        db::exec(db, QStringLiteral("UPDATE VERSAOESQUEMA SET Versao = :V"),
                 {{QStringLiteral("V"), version}});

        const ConversionLog log;
        const QSqlDatabase c = tdb->openConnection(QStringLiteral("primeira"));
        EXPECT_EQ(db::selectValue(c, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
                  schema::kSchemaVersion);
        EXPECT_EQ(copiesBeside(), 0);
        for (const auto& a : agenda) {
            SCOPED_TRACE(a.stored.toStdString());
            const QString expected = a.expected ? QLatin1String(a.expected) : a.stored;
            const QByteArray where = QStringLiteral("N = %1").arg(a.n).toUtf8();
            EXPECT_EQ(stored("ADMINI.T_AGENDA", "Dia", where.constData()), expected);
            EXPECT_EQ(stored("ADMINI.T_ITEM", "AgDia", where.constData()), expected);
        }
        EXPECT_EQ(stored("T_EVENTO", "Momento", "Cod = 2"),
                  QStringLiteral("2024-03-10 00:00:00.000"));
        EXPECT_EQ(stored("T_NOTA", "Momento", "Cod = 2"),
                  QStringLiteral("2024-03-10 00:00:00.000"));
        EXPECT_EQ(stored("BOLSASNOVO.T_PAGAMENTO", "Momento", "Cod = 2"),
                  QStringLiteral("2024-03-10 00:00:00.000"));
        EXPECT_EQ(stored("T_EVENTO", "Momento", "Cod = 5"), QStringLiteral("2024-03-11"));
        EXPECT_EQ(stored("T_NOTA", "Momento", "Cod = 5"), QStringLiteral("2024-03-11"));
        EXPECT_EQ(stored("BOLSASNOVO.T_PAGAMENTO", "Momento", "Cod = 6"),
                  QStringLiteral("2024-03-12"));
        // No key there: converted.
        EXPECT_EQ(stored("ADMINI.T_ACESSO", "Momento", "Cod = 2"), QStringLiteral("2024-03-10"));
        EXPECT_EQ(stored("ADMINI.T_SEM_LINHA", "Dia", "Cod = 1"), QStringLiteral("2021-07-05"));
        EXPECT_EQ(
            db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check"))
                .toInt(),
            0);
        EXPECT_EQ(log.lines().size(), leftRows)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(log.lines().filter(QStringLiteral("T_EVENTO")).size(), 1);
        EXPECT_EQ(log.lines().filter(QStringLiteral("'2024-03-10 00:00:00.000'")).size(), 3);

        {
            // Another desk holds the write lock: an opening that took it would fail.
            db::TransactionGuard held(db);
            EXPECT_NO_THROW(
                schema::upgradeDatabases(c, tdb->entry(), std::chrono::milliseconds(300)));
        }
        tdb->openConnection(QStringLiteral("segunda"));
        EXPECT_EQ(log.lines().size(), leftRows)
            << log.lines().join(QLatin1Char('\n')).toStdString();
        db::closeConnection(QStringLiteral("primeira"));
        db::closeConnection(QStringLiteral("segunda"));
        if (HasFailure())
            break;
    }
}

// Anything already at a copy's name (a copy cut short by a conversion that
// was stopped, a folder) is no copy of the files as they are now: it is moved
// to a name of its own, whole, and kept; the copy is made at the name, and a
// failure names only the copies this desk made.
TEST_F(OldDatabaseTest, AnythingAtACopysNameIsMovedAsideAndKept)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite files only";
    writeTheOldWay();
    refuseBareDates();
    const QString copy = schema::copyBeforeConversion(sqliteFile(0));
    const QByteArray shortFile = QByteArrayLiteral("SQLite format 3\0cortado");
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a short file");
        for (int i = 0; i < 3; ++i) {
            QFile::remove(schema::copyBeforeConversion(sqliteFile(i)));
            for (const QString& aside : movedAside(i)) {
                if (QFileInfo(aside).isDir())
                    QDir(aside).removeRecursively();
                else
                    QFile::remove(aside);
            }
        }
        if (folder) {
            ASSERT_TRUE(QDir().mkdir(copy));
            QFile inside(copy + QStringLiteral("/dentro.txt"));
            ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
            inside.write(shortFile);
        } else {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(shortFile);
        }
        try {
            tdb->openConnection(QStringLiteral("nova"));
            FAIL() << "opened";
        } catch (const db::DbError& e) {
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(e.text().contains(schema::copyBeforeConversion(sqliteFile(i))))
                    << e.text().toStdString();
            EXPECT_FALSE(e.text().contains(QStringLiteral(".anterior-"))) << e.text().toStdString();
        }
        const QStringList aside = movedAside(0);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(folder ? aside[0] + QStringLiteral("/dentro.txt") : aside[0]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), shortFile);
        EXPECT_TRUE(movedAside(1).isEmpty());

        // The copy at the name is this desk's, of the whole file as it was.
        ASSERT_TRUE(QFileInfo(copy).isFile());
        const QString name = QStringLiteral("copia_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            r.setDatabaseName(copy);
            ASSERT_TRUE(r.open());
            // Its indexes use the program's collation.
            ASSERT_TRUE(db::prepareSqliteHandle(db::sqliteHandle(r), 1000));
            EXPECT_EQ(db::selectValue(r, QStringLiteral("PRAGMA integrity_check")).toString(),
                      QStringLiteral("ok"));
            EXPECT_EQ(
                db::selectValue(r, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(), 1);
            EXPECT_EQ(codes(r, QStringLiteral("SELECT Momento FROM T_EVENTO ORDER BY Cod"), {}),
                      codes(db, QStringLiteral("SELECT Momento FROM T_EVENTO ORDER BY Cod"), {}));
        }
        db::closeConnection(name);
    }
    // Once converted the copies this desk made go; what was moved aside stays.
    exec("DROP TRIGGER BOLSASNOVO.T_PAGAMENTO_COM_HORA");
    tdb->openConnection(QStringLiteral("corrigida"));
    EXPECT_EQ(copiesBeside(), 0);
    EXPECT_EQ(movedAside(0).size(), 2);
}

// A copy that cannot be made says why in the person's words, with the
// system's text after, names no copy and changes nothing: here the folder
// takes no new file. Root ignores permissions: the test then checks files
// as another user, on this thread only.
TEST_F(OldDatabaseTest, ACopyThatCannotBeMadeSaysWhyInPortuguese)
{
    if (tdb->entry().engine != db::Engine::Sqlite)
        GTEST_SKIP() << "SQLite files only";
    writeTheOldWay();
    const QString folder = tdb->entry().folder;
    const QByteArray path = QFile::encodeName(folder);
    const bool root = ::geteuid() == 0;
    const uid_t other = 65534;
    auto ownAll = [&](uid_t owner) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            ASSERT_EQ(::chown(QFile::encodeName(QDir(folder).filePath(name)).constData(), owner,
                              static_cast<gid_t>(-1)),
                      0);
        ASSERT_EQ(::chown(path.constData(), owner, static_cast<gid_t>(-1)), 0);
    };
    if (root)
        ownAll(other);
    ASSERT_EQ(::chmod(path.constData(), 0500), 0);
    struct Restore
    {
        std::function<void()> undo;
        ~Restore() { undo(); }
    } restore{[&] {
        if (root)
            ::setfsuid(0);
        ::chmod(path.constData(), 0700);
        if (root)
            ownAll(0);
    }};
    if (root)
        ::setfsuid(other);
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/sonda"));
    if (const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600); fd >= 0) {
        ::close(fd);
        ::unlink(probe.constData());
        GTEST_SKIP() << "the folder still takes new files here";
    }
    try {
        tdb->openConnection(QStringLiteral("nova"));
        FAIL() << "opened";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(
            e.text().contains(QStringLiteral("não há permissão para gravar na pasta ") + folder))
            << e.text().toStdString();
        EXPECT_TRUE(
            e.text().contains(QStringLiteral(" (") + qt_error_string(EACCES) + QLatin1Char(')')))
            << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("cópias de segurança feitas")))
            << e.text().toStdString();
    }
    restore.undo();
    restore.undo = [] {};
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(), 1);
    EXPECT_EQ(copiesBeside(), 0);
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
    // Instants of the office's day, which a zoned text may name.
    const QTimeZone escritorio = util::officeZone();
    const QDateTime meiaNoite(dia, QTime(0, 0), escritorio);
    const QDateTime manha(dia, QTime(8, 30), escritorio);
    // "…T00:00:00Z" is a midnight where the office's zone is UTC.
    const bool utc = escritorio.offsetFromUtc(QDateTime(dia, QTime(0, 0), QTimeZone::utc())) == 0;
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

// A desk that finds the databases held longer than it waits says so and
// changes nothing: the files held by another desk's transaction; on
// PostgreSQL the version's table held, or another desk's opening held there
// while it converts.
TEST_F(OldDatabaseTest, AWaitForAnotherDeskIsBounded)
{
    db::ServerEntry entry = tdb->entry();
    entry.busyTimeoutMs = 50;
    // Longer than the opening waits: the opening bounds its own waits.
    entry.lockTimeoutMs = 10000;
    const bool postgres = entry.engine == db::Engine::Postgres;
    const QString name = QStringLiteral("espera");
    const QSqlDatabase c = db::openConnection(entry, name);
    writeTheOldWay();
    for (const bool anotherOpening : {false, true}) {
        if (anotherOpening && !postgres)
            break;
        SCOPED_TRACE(anotherOpening ? "another desk's opening" : "held");
        std::thread other;
        QString otherFailed;
        {
            db::TransactionGuard held(db);
            if (postgres)
                exec("LOCK TABLE VERSAOESQUEMA IN SHARE MODE");
            if (anotherOpening) {
                other = std::thread([&] {
                    try {
                        db::openConnection(entry, QStringLiteral("outra"));
                    } catch (const db::DbError& e) {
                        otherFailed = e.text();
                    }
                    db::closeConnection(QStringLiteral("outra"));
                });
                for (int i = 0; i < 500; ++i) {
                    if (db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM pg_locks l "
                                                           "JOIN pg_stat_activity a ON a.pid = "
                                                           "l.pid WHERE NOT l.granted AND "
                                                           "a.datname = current_database()"))
                            .toInt() > 0)
                        break;
                    QThread::msleep(10);
                }
            }
            QElapsedTimer waited;
            waited.start();
            try {
                schema::upgradeDatabases(c, entry, std::chrono::milliseconds(300));
                ADD_FAILURE() << "did not wait";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::DbError::Kind::Connection);
                EXPECT_TRUE(e.text().contains(QStringLiteral("outro computador")))
                    << e.text().toStdString();
            }
            EXPECT_LT(waited.elapsed(), 5000);
        }
        if (other.joinable())
            other.join();
        EXPECT_TRUE(otherFailed.isEmpty()) << otherFailed.toStdString();
        // Only the other opening, which waited for the table, converted.
        EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT Versao FROM VERSAOESQUEMA")).toInt(),
                  anotherOpening ? schema::kSchemaVersion : 1);
    }
    EXPECT_EQ(copiesBeside(), 0);
    db::closeConnection(name);
}

} // namespace
