#include "platform/db/driverhandle.h"
#include "platform/db/memorydataset.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <thread>

using datasettest::DataSetTest;
using db::Decimal;
using db::FieldType;

namespace {

class ReadingTest : public DataSetTest
{
};

TEST_F(ReadingTest, DecimalsAreReadAsExactValues)
{
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        db::QueryDataSet ds(
            db, QStringLiteral("SELECT Cod, Valor, Valor * 3 AS Triplo FROM T_ITEM ORDER BY Cod"));
        ds.setFetchMode(mode);
        ds.setPacketRows(2);
        ds.open();
        Decimal total;
        for (ds.first(); !ds.eof(); ds.next()) {
            const db::Field valor = ds.field(QStringLiteral("Valor"));
            if (valor.isNull())
                continue;
            EXPECT_EQ(valor.value().typeId(), qMetaTypeId<Decimal>());
            EXPECT_EQ(valor.asDecimal().scale(), 2);
            total += valor.asDecimal();
        }
        EXPECT_EQ(total.toString(), QStringLiteral("12345678904.78"));
        ds.setRecNo(4);
        EXPECT_EQ(ds.field(QStringLiteral("Valor")).asString(), QStringLiteral("12345678901,23"));
        EXPECT_EQ(ds.field(QStringLiteral("Triplo")).asDecimal(), Decimal(3703703670369, 2));
    }
}

TEST_F(ReadingTest, SizesAndRangesAreRefused)
{
    auto ds = itemDataSet();
    ds->open();
    ds->field(QStringLiteral("Nome")).setDisplayLabel(QStringLiteral("Nome do item"));
    ds->first();
    ds->edit();
    const struct
    {
        const char* field;
        QVariant value;
        bool accepted;
    } cases[] = {
        {"Nome", QString(40, QLatin1Char('x')), true},
        {"Nome", QString(41, QLatin1Char('x')), false},
        {"Nome", QString(20, QChar(0x00E7)), true}, // ç: characters, not bytes
        {"Cod", 3.0, true},
        {"Cod", 1e30, false},
        {"Cod", -1e30, false},
        {"Cod", std::numeric_limits<double>::infinity(), false},
        {"Cod", std::nan(""), false},
        {"Cod", 1.5, false},
        {"Cod", QVariant::fromValue(Decimal(700, 2)), true},
        {"Cod", QVariant::fromValue(Decimal(701, 2)), false},
        {"Cod", QVariant(quint64(1) << 63), false},
        {"Valor", QStringLiteral("999999999999.99"), true}, // NUMERIC(14,2): 12 whole digits
        {"Valor", QStringLiteral("1000000000000"), false},
        {"Valor", 1e13, false},
        {"Valor", std::numeric_limits<double>::infinity(), false},
        {"Valor", QStringLiteral("1.005"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toString().toStdString());
        const db::Field f = ds->field(QString::fromLatin1(c.field));
        if (c.accepted) {
            EXPECT_NO_THROW(f.setValue(c.value));
        } else {
            const QVariant before = f.value();
            EXPECT_THROW(f.setValue(c.value), db::DbError);
            EXPECT_EQ(f.value(), before); // nothing half-written
        }
    }
    EXPECT_EQ(ds->field(QStringLiteral("Valor")).asDecimal().toString(), QStringLiteral("1.01"));
    try {
        ds->field(QStringLiteral("Nome")).setValue(QString(50, QLatin1Char('y')));
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String("Nome do item"))) << e.text().toStdString();
    }
    ds->cancel();

    // A value the program puts in by itself is checked when posted.
    auto keyed = itemDataSet();
    keyed->addKeyGenerator({.field = "Nome", .compute = [](const QSqlDatabase&, db::DataSet&) {
                                return QVariant(QString(50, QLatin1Char('k')));
                            }});
    keyed->open();
    keyed->append();
    keyed->field(QStringLiteral("Cod")).setValue(20);
    EXPECT_THROW(keyed->post(), db::DbError);
    keyed->cancel();
    EXPECT_FALSE(keyed->updatesPending());
}

TEST_F(ReadingTest, LazyCursorDoesNotOutliveTheTransaction)
{
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    const auto cursors = [&] {
        return postgres ? count("SELECT COUNT(*) FROM pg_cursors WHERE name LIKE 'trelmo_cursor_%'")
                        : 0;
    };
    const struct
    {
        const char* name;
        bool abort;  // a statement fails inside the transaction first
        bool commit; // else rolled back
    } cases[] = {{"aborted, rolled back", true, false},
                 {"committed", false, true},
                 {"rolled back", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod FROM T_ITEM ORDER BY Cod"));
        ds.setFetchMode(db::FetchMode::Lazy);
        ds.setPacketRows(2);
        ds.open();
        EXPECT_EQ(cursors(), postgres ? 1 : 0);
        db::Transaction tx(db);
        tx.start();
        if (c.abort) {
            // A duplicate key outside any savepoint: PostgreSQL aborts the transaction.
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO T_ITEM (Cod) VALUES (1)")));
        }
        ds.close();
        if (c.commit)
            tx.commit();
        else
            tx.rollback();
        EXPECT_EQ(cursors(), 0);
        ds.open();
        EXPECT_EQ(ds.recordCount(), 5);
        ds.close();
    }
}

TEST_F(ReadingTest, RunningQueryCanBeCanceledFromAnotherThread)
{
    const QString sql =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                       "WHERE x < 2000000000) SELECT COUNT(*) AS N FROM c");
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        db::QueryDataSet ds(db, sql);
        ds.setFetchMode(mode);
        const db::QueryCanceller canceller = ds.cancelHandle();
        std::atomic<bool> done{false};
        // Cancels until the query has stopped: the first cancel may come
        // before the engine started running it.
        std::thread stopper([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!done)
                    canceller.cancel();
            }
        });
        QElapsedTimer timer;
        timer.start();
        db::DbError::Kind kind = db::DbError::Kind::Other;
        try {
            ds.open();
        } catch (const db::DbError& e) {
            kind = e.kind();
        }
        done = true;
        stopper.join();
        EXPECT_EQ(kind, db::DbError::Kind::Canceled);
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_FALSE(ds.isActive());
        // The connection goes on working.
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM"), 5);
    }
}

TEST_F(ReadingTest, LookupsAndKeyLocateFollowEdits)
{
    db::MemoryDataSet people;
    people.addField({.name = "Cod", .type = FieldType::Integer});
    people.addField({.name = "Nome", .type = FieldType::String, .size = 20});
    people.open();
    for (int i = 1; i <= 5; ++i)
        people.appendRecord({i, QStringLiteral("P%1").arg(i)});
    people.setKeyFields(QStringLiteral("Cod"));

    db::MemoryDataSet items;
    items.addField({.name = "CodPessoa", .type = FieldType::Integer});
    items.addField({.name = "Pessoa",
                    .type = FieldType::String,
                    .kind = db::FieldKind::Lookup,
                    .keyFields = "CodPessoa",
                    .lookupDataSet = &people,
                    .lookupKeyFields = "Cod",
                    .lookupResultField = "Nome"});
    items.open();
    for (int i : {3, 1, 3, 9})
        items.appendRecord({i});
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < items.fetchedCount(); ++r)
            out.append(items.textAt(r, 1));
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("P3,P1,P3,"));

    // A name changed, a row added, a key changed, a row deleted: each seen at once.
    ASSERT_TRUE(people.locate(QStringLiteral("Cod"), 3));
    people.edit();
    people.field(QStringLiteral("Nome")).setValue(QStringLiteral("Três"));
    people.post();
    EXPECT_EQ(shown(), QStringLiteral("Três,P1,Três,"));
    people.appendRecord({9, QStringLiteral("Nove")});
    EXPECT_EQ(shown(), QStringLiteral("Três,P1,Três,Nove"));
    ASSERT_TRUE(people.locate(QStringLiteral("Cod"), QStringLiteral("1"))); // typed as the field
    people.edit();
    people.field(QStringLiteral("Cod")).setValue(11);
    people.post();
    EXPECT_EQ(shown(), QStringLiteral("Três,,Três,Nove"));
    EXPECT_FALSE(people.locate(QStringLiteral("Cod"), 1));
    EXPECT_TRUE(people.locate(QStringLiteral("Cod"), 11));
    EXPECT_EQ(people.field(QStringLiteral("Nome")).asString(), QStringLiteral("P1"));
    ASSERT_TRUE(people.locate(QStringLiteral("Cod"), 3));
    people.deleteRecord();
    EXPECT_EQ(shown(), QStringLiteral(",,,Nove"));
    // A row inserted before others comes first for its key.
    people.first();
    people.insert();
    people.field(QStringLiteral("Cod")).setValue(9);
    people.field(QStringLiteral("Nome")).setValue(QStringLiteral("Nove bis"));
    people.post();
    EXPECT_EQ(shown(), QStringLiteral(",,,Nove bis"));
    people.close();
    EXPECT_EQ(shown(), QStringLiteral(",,,"));
}

TEST_F(ReadingTest, BookmarksAndKeyLocateOverAQuery)
{
    auto ds = itemDataSet();
    ds->setKeyFields(QStringLiteral("Cod"));
    ds->setFetchMode(db::FetchMode::Lazy);
    ds->setPacketRows(2);
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 4)); // past the first packet
    EXPECT_EQ(ds->recNo(), 4);
    const db::Bookmark carla = (ds->setRecNo(3), ds->bookmark());
    const db::Bookmark ana = (ds->first(), ds->bookmark());
    ds->setRecNo(2);
    const db::Bookmark bruno = ds->bookmark();
    ds->deleteRecord(); // rows after it move up
    EXPECT_FALSE(ds->bookmarkValid(bruno));
    EXPECT_FALSE(ds->gotoBookmark(bruno));
    ASSERT_TRUE(ds->gotoBookmark(carla));
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    EXPECT_EQ(ds->recNo(), 2);
    ds->first();
    ds->insert();
    ds->field(QStringLiteral("Cod")).setValue(30);
    ds->post();
    ASSERT_TRUE(ds->gotoBookmark(carla));
    EXPECT_EQ(ds->recNo(), 3);
    ASSERT_TRUE(ds->gotoBookmark(ana));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_TRUE(ds->locate(QStringLiteral("Cod"), 30));
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_FALSE(ds->locate(QStringLiteral("Cod"), 2));
    ds->cancelUpdates();
    EXPECT_TRUE(ds->locate(QStringLiteral("Cod"), 2));
    EXPECT_FALSE(ds->locate(QStringLiteral("Cod"), 30));
}

// Rows keep values compactly; each value must come back as it went in, type
// included, from rows made in place and from rows read into a block of many.
TEST_F(ReadingTest, StoredValuesComeBackWithTheirType)
{
    const QVariant cases[] = {
        QVariant(7),
        QVariant(qlonglong(-5)),
        QVariant(2.5),
        QVariant(true),
        QVariant(QDate(2024, 2, 29)),
        QVariant(QTime(23, 59, 58, 999)),
        QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 1, 2, 125))),
        QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 1, 2), Qt::UTC)),
        QVariant::fromValue(Decimal(-705, 2)),
        QVariant::fromValue(*Decimal::parse(QStringView(u"-123456789012345678901234.5"))),
        QVariant(QStringLiteral("Álvaro")),
        QVariant(QByteArray("\0\1", 2)),
        QVariant(),
    };
    auto source = std::make_unique<db::MemoryDataSet>();
    db::FieldDef def;
    def.name = QStringLiteral("V");
    def.type = FieldType::Unknown;
    source->addField(def);
    source->open();
    for (const QVariant& v : cases)
        source->appendRecord({v});
    db::MemoryDataSet copy;
    copy.copyFrom(*source);
    for (db::DataSet* ds :
         {static_cast<db::DataSet*>(source.get()), static_cast<db::DataSet*>(&copy)}) {
        int i = 0;
        for (ds->first(); !ds->eof(); ds->next(), ++i) {
            const QVariant v = ds->field(0).value();
            EXPECT_EQ(v.typeId(), cases[i].typeId()) << i;
            EXPECT_EQ(v, cases[i]) << i;
        }
        EXPECT_EQ(i, static_cast<int>(std::size(cases)));
    }
    source.reset(); // the copy's rows hold their own values
    copy.setRecNo(11);
    EXPECT_EQ(copy.field(0).value(), QVariant(QStringLiteral("Álvaro")));
}

// Text read from the engine stays right through edit, cancel, the change
// cache and a copy that outlives the rows it was read into.
TEST_F(ReadingTest, TextReadFromTheEngineOutlivesItsRows)
{
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        auto ds = itemDataSet();
        ds->setFetchMode(mode);
        ds->setPacketRows(2);
        ds->open();
        const db::Field nome = ds->field(QStringLiteral("Nome"));
        ds->setRecNo(4);
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds->edit();
        nome.setValue(QStringLiteral("Outro"));
        ds->cancel();
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds->edit();
        nome.setValue(QStringLiteral("Outro"));
        ds->post();
        EXPECT_EQ(nome.oldValue(), QVariant(QStringLiteral("Álvaro")));
        db::MemoryDataSet copy;
        copy.copyFrom(*ds);
        ds->cancelUpdates();
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds.reset();
        EXPECT_EQ(names(copy), QStringLiteral("Ana,bruno,Carla,Outro,Bernardo"));
    }
}

} // namespace
