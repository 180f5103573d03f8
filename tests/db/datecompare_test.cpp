// Dates against date and date-time columns: one answer on both engines. A
// date stands for the first instant of its day, as PostgreSQL compares a
// date with a time stamp; SQLite keeps both as text.
#include "platform/util/sqlutil.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

namespace {

class DateCompareTest : public datasettest::DataSetTest
{
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        exec("CREATE TABLE T_DATAS (Cod INTEGER NOT NULL PRIMARY KEY, Dia DATE, "
             "Momento TIMESTAMP(3))");
        // Around 2024-03-10: the day before's last millisecond, the day's
        // midnight, its first and last milliseconds, the next midnight.
        const struct
        {
            int cod;
            QDate dia;
            QTime hora;
        } linhas[] = {{1, QDate(2024, 3, 9), QTime(23, 59, 59, 999)},
                      {2, QDate(2024, 3, 10), QTime(0, 0)},
                      {3, QDate(2024, 3, 10), QTime(0, 0, 0, 1)},
                      {4, QDate(2024, 3, 10), QTime(23, 59, 59, 999)},
                      {5, QDate(2024, 3, 11), QTime(0, 0)}};
        for (const auto& l : linhas)
            exec("INSERT INTO T_DATAS (Cod, Dia, Momento) VALUES (:C, :D, :M)",
                 {{"C", l.cod}, {"D", l.dia}, {"M", QDateTime(l.dia, l.hora)}});
    }

    // The codes of the rows the condition selects, in order.
    QString codes(const QString& condition, const db::Params& params = {})
    {
        const db::RowSet r = db::select(
            db, QStringLiteral("SELECT Cod FROM T_DATAS WHERE %1 ORDER BY Cod").arg(condition),
            params);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out.join(QLatin1Char(','));
    }
};

// Each case runs with the value bound and written as a literal.
TEST_F(DateCompareTest, ADateIsItsDaysFirstInstantBoundOrWritten)
{
    const QDate dia(2024, 3, 10);
    const QDateTime meiaNoite(dia, QTime(0, 0));
    const struct
    {
        const char* condition;
        QVariant value;
        const char* expected;
    } cases[] = {
        // A typed date against the date-time column.
        {"Momento = :V", dia, "2"},
        {"Momento < :V", dia, "1"},
        {"Momento <= :V", dia, "1,2"},
        {"Momento > :V", dia, "3,4,5"},
        {"Momento >= :V", dia, "2,3,4,5"},
        {"Momento < :V", dia.addDays(1), "1,2,3,4"},
        {"Momento >= :V", dia.addDays(1), "5"},
        {"Momento <= :V", dia.addDays(-1), ""},
        {"Momento > :V", dia.addDays(-1), "1,2,3,4,5"},
        // A midnight date-time, and the day's first millisecond, against it.
        {"Momento = :V", meiaNoite, "2"},
        {"Momento <= :V", meiaNoite, "1,2"},
        {"Momento >= :V", meiaNoite.addMSecs(1), "3,4,5"},
        // Against the date column.
        {"Dia = :V", dia, "2,3,4"},
        {"Dia < :V", dia, "1"},
        {"Dia <= :V", dia, "1,2,3,4"},
        {"Dia > :V", dia, "5"},
        {"Dia >= :V", dia, "2,3,4,5"},
        {"Dia = :V", meiaNoite, "2,3,4"},
        {"Dia > :V", meiaNoite, "5"},
        // The date column against the date-time column of the same row.
        {"Dia = Momento", QVariant(), "2,5"},
        {"Dia < Momento", QVariant(), "1,3,4"},
        {"Dia > Momento", QVariant(), ""},
        {"Momento > Dia", QVariant(), "1,3,4"},
        {"Momento <= Dia", QVariant(), "2,5"},
    };
    const db::Dialect dialect = db::Dialect::of(db);
    for (const auto& c : cases) {
        const QString condition = QString::fromLatin1(c.condition);
        SCOPED_TRACE(condition.toStdString() + " with " + c.value.toString().toStdString());
        if (!c.value.isValid()) {
            EXPECT_EQ(codes(condition), QString::fromLatin1(c.expected));
            continue;
        }
        EXPECT_EQ(codes(condition, {{QStringLiteral("V"), c.value}}),
                  QString::fromLatin1(c.expected));
        // The dialect's literal, and the clause engine's for a date-time.
        QStringList literals{dialect.quote(c.value)};
        if (c.value.typeId() == QMetaType::QDateTime)
            literals << util::DataSQL(true, c.value.toDateTime());
        for (const QString& literal : literals)
            EXPECT_EQ(codes(QString(condition).replace(QStringLiteral(":V"), literal)),
                      QString::fromLatin1(c.expected))
                << literal.toStdString();
    }
}

// A midnight saved through the dataset layer: it reads back as the same
// instant, another desk's stale-update check (which compares the value as
// read) sees no change in it, and a typed date finds it.
TEST_F(DateCompareTest, AMidnightSavedThroughADataSetReadsBackAndCompares)
{
    const QDateTime meiaNoite(QDate(2024, 1, 3), QTime(0, 0));
    auto ds = itemDataSet();
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 3));
    ds->edit();
    ds->field(QStringLiteral("Momento")).setValue(meiaNoite);
    ds->post();
    db::saveUpdates(db, {ds.get()});
    ds->refresh();
    ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 3));
    EXPECT_EQ(ds->field(QStringLiteral("Momento")).asDateTime(), meiaNoite);

    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    const db::Dialect dialect = db::Dialect::of(other);
    db::QueryDataSet outro(other, QStringLiteral("SELECT Cod, Nome, Momento FROM T_ITEM "
                                                 "WHERE Cod = 3"));
    outro.setCachedUpdates(true);
    outro.setUpdateObject(db::UpdateSql(
        QStringLiteral("UPDATE T_ITEM SET Nome = :Nome, Momento = :Momento WHERE Cod = :OLD_Cod "
                       "AND ") +
            dialect.notDistinctFrom(QStringLiteral("Momento"), QStringLiteral(":OLD_Momento")),
        {}, {}));
    outro.open();
    EXPECT_EQ(outro.field(QStringLiteral("Momento")).asDateTime(), meiaNoite);
    outro.edit();
    outro.field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla Dias"));
    outro.post();
    db::saveUpdates(other, {&outro});
    EXPECT_FALSE(outro.updatesPending());

    const struct
    {
        const char* condition;
        QVariant value;
        int expected;
    } cases[] = {{"Momento = :V", meiaNoite.date(), 1},
                 {"Momento <= :V", meiaNoite.date(), 3},
                 {"Momento > :V", meiaNoite.date(), 2},
                 {"Dia = :V", meiaNoite, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(db::selectValue(db,
                                  QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE %1")
                                      .arg(QString::fromLatin1(c.condition)),
                                  {{QStringLiteral("V"), c.value}})
                      .toInt(),
                  c.expected);
    }
    EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 3").toString(),
              QStringLiteral("Carla Dias"));
}

// Date-times another program wrote, in forms the program does not write: the
// first read and the stored-row check of a save read them alike, so a save
// that writes the column back goes through.
TEST_F(DateCompareTest, AnInstantAnotherProgramWroteReadsAndSavesBack)
{
    const QDate dia(2024, 3, 10);
    const struct
    {
        const char* stored;
        QTime read; // invalid: not checked (a zone's local time depends on the machine)
    } cases[] = {
        {"2024-03-10 08:00:00.1", QTime(8, 0, 0, 100)},
        {"2024-03-10 08:00:00.12", QTime(8, 0, 0, 120)},
        {"2024-03-10 08:00:00.123456", QTime(8, 0, 0, 123)},
        {"2024-03-10T08:00:00.125", QTime(8, 0, 0, 125)},
        {"2024-03-10 08:00:00", QTime(8, 0)},
        {"2024-03-10 08:00", QTime(8, 0)},
        {"2024-03-10T08:00:00.125Z", QTime()},
        {"2024-03-10 08:00:00+02:00", QTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        exec("UPDATE T_ITEM SET Momento = :M, Nome = 'Carla' WHERE Cod = 3",
             {{"M", QString::fromLatin1(c.stored)}});
        auto ds = itemDataSet("WHERE Cod = 3");
        ds->open();
        const QDateTime lido = ds->field(QStringLiteral("Momento")).asDateTime();
        ASSERT_TRUE(lido.isValid());
        if (c.read.isValid()) {
            EXPECT_EQ(lido, QDateTime(dia, c.read));
        }
        ds->edit();
        ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla Dias"));
        ds->post();
        EXPECT_NO_THROW(db::saveUpdates(db, {ds.get()}));
        EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 3").toString(),
                  QStringLiteral("Carla Dias"));
    }
}

} // namespace
