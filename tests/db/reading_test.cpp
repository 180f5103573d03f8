/*
 * Checks what datasets and select functions hand back from a database: exact decimals, dates,
 * texts, bytes and nulls, and whether they survive edits, cancels and copies. Other tests cover
 * refused values, lookups, bookmarks, cancelling a running query and cursors that must not outlast
 * a transaction. Several tests repeat their checks for reading in full and lazily, often with
 * packets of two rows so that a read crosses from one packet to the next. The typed read tests add
 * a table with columns of several types and helpers that compare each typed read with the plain
 * value.
 */
#include "platform/db/driverhandle.h"
#include "platform/db/engine.h"
#include "platform/db/enginereaders.h"
#include "platform/db/memorydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "platform/util/validationerror.h"
#include "tests/db/datasetfixture.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <sqlite3.h>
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
        // The table has five rows, so packets of two make the lazy pass fetch more than once.
        ds.setPacketRows(2);
        ds.open();
        Decimal total;
        for (ds.first(); !ds.eof(); ds.next()) {
            const db::Field valor = ds.field(QStringLiteral("Valor"));
            // A null has no Decimal type or scale to check, so such rows are left out of the sum.
            if (valor.isNull())
                continue;
            EXPECT_EQ(valor.value().typeId(), qMetaTypeId<Decimal>());
            EXPECT_EQ(valor.asDecimal().scale(), 2);
            total += valor.asDecimal();
        }
        EXPECT_EQ(total.toString(), QStringLiteral("12345678904.78"));
        ds.setRecNo(4);
        // Field text uses the decimal comma, while Decimal::toString above uses a point.
        EXPECT_EQ(ds.field(QStringLiteral("Valor")).asString(), QStringLiteral("12345678901,23"));
        // 12345678901.23 times 3 is 37037036703.69, written here as the whole number 3703703670369
        // with scale 2.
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
    // The values go one after another into the same record, so a refused one must leave what the
    // last accepted one put there. Decimal(700, 2) is 7.00 and fits an integer field, while 701 is
    // 7.01 and does not. 1 shifted by 63 is one more than the largest signed 64-bit number, and
    // 1000000000000 has 13 whole digits where 12 fit.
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
            // Taken before the attempt, to prove that a refusal leaves the field as it was.
            const QVariant before = f.value();
            // A text too long is the person's to correct, not a fault.
            if (f.type() == FieldType::String)
                EXPECT_THROW(f.setValue(c.value), util::ValidationError);
            else
                EXPECT_THROW(f.setValue(c.value), db::DbError);
            EXPECT_EQ(f.value(), before); // nothing half-written
        }
    }
    // The last accepted value was 1.005, which the field rounded to its two decimals.
    EXPECT_EQ(ds->field(QStringLiteral("Valor")).asDecimal().toString(), QStringLiteral("1.01"));
    ds->cancel();

    // A value the program puts in by itself is checked when posted.
    auto keyed = itemDataSet();
    // The computed text has 50 characters against a size of 40; the test itself never sets Nome,
    // so the post is where the refusal must come.
    keyed->addKeyGenerator({.field = "Nome", .compute = [](const QSqlDatabase&, db::DataSet&) {
                                return QVariant(QString(50, QLatin1Char('k')));
                            }});
    keyed->open();
    keyed->append();
    keyed->field(QStringLiteral("Cod")).setValue(20);
    EXPECT_THROW(keyed->post(), util::ValidationError);
    keyed->cancel();
    // After the cancel, the refused record leaves nothing waiting to be saved.
    EXPECT_FALSE(keyed->updatesPending());
}

// The engines count characters (code points) against a VARCHAR's size.
TEST_F(ReadingTest, TextUpToTheColumnsSizeIsSavedAndLongerIsRefusedByItsLabel)
{
    auto ds = itemDataSet();
    ds->open();
    const db::Field nome = ds->field(QStringLiteral("Nome"));
    EXPECT_EQ(nome.def().size, 40); // what the bound controls limit typing to
    nome.setDisplayLabel(QStringLiteral("Nome do item"));
    const QString rosto = QString::fromUcs4(U"\U0001F600"); // two UTF-16 units
    // Lengths here count code points: 39 letters and one face are 40 characters but 41 UTF-16
    // units, and 40 faces are 80 units. A check on QString::size() would refuse both of these
    // texts, though the column takes them.
    const struct
    {
        const char* what;
        QString atLimit;
        QString longer;
    } cases[] = {
        {"ascii", QString(40, QLatin1Char('x')), QString(41, QLatin1Char('x'))},
        {"ç", QString(40, QChar(0x00E7)), QString(41, QChar(0x00E7))},
        {"one outside the BMP", QString(39, QLatin1Char('a')) + rosto,
         QString(40, QLatin1Char('a')) + rosto},
        {"all outside the BMP", rosto.repeated(40), rosto.repeated(41)},
    };
    int cod = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ds->append();
        ds->field(QStringLiteral("Cod")).setValue(++cod);
        try {
            nome.setValue(c.longer);
            ADD_FAILURE() << "a text longer than its column was taken";
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("O campo Nome do item aceita no máximo 40 "
                                                  "caracteres."));
        }
        // The refused text left the new record's field null, and the same record then takes the
        // text at the limit.
        EXPECT_TRUE(nome.isNull());
        nome.setValue(c.atLimit);
        ds->post();
        db::saveUpdates(db, {ds.get()});
        // Reads the row back from the table, so the engine's own handling of the text is tested as
        // well as the field's check.
        EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = :C", {{"C", cod}}).toString(),
                  c.atLimit);
    }
}

TEST_F(ReadingTest, LazyCursorDoesNotOutliveTheTransaction)
{
    const bool postgres = testsupport::testEngine() == db::Engine::Postgres;
    // pg_cursors lists the open cursors of the current PostgreSQL session. Other engines have no
    // such view, so there the count is a constant 0 and the test checks just the reading.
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
        // Two of five rows have been fetched, so on PostgreSQL the cursor is still open at this
        // point.
        EXPECT_EQ(cursors(), postgres ? 1 : 0);
        db::Transaction tx(db);
        tx.start();
        if (c.abort) {
            // A duplicate key outside any savepoint: PostgreSQL aborts the transaction.
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO T_ITEM (Cod) VALUES (1)")));
        }
        // In the aborted case PostgreSQL refuses further statements until the rollback, so no
        // statement can close the cursor here; it must still be gone once the transaction has
        // ended.
        ds.close();
        if (c.commit)
            tx.commit();
        else
            tx.rollback();
        EXPECT_EQ(cursors(), 0);
        // A second open that finds all five rows shows that dataset and connection both work after
        // each way of ending.
        ds.open();
        EXPECT_EQ(ds.recordCount(), 5);
        ds.close();
    }
}

TEST_F(ReadingTest, RunningQueryCanBeCanceledFromAnotherThread)
{
    // Counts up to two billion inside the engine, which keeps the query running long enough for a
    // cancel to reach it.
    const QString sql =
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                       "WHERE x < 2000000000) SELECT COUNT(*) AS N FROM c");
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        db::QueryDataSet ds(db, sql);
        ds.setFetchMode(mode);
        // Taken before the open, because open() holds this thread until the query ends and the
        // other thread needs the handle by then.
        const db::QueryCanceller canceller = ds.cancelHandle();
        std::atomic<bool> done{false};
        // Cancels until the query has stopped: the first cancel may come
        // before the engine started running it.
        std::thread stopper([&] {
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                // done may have been set during the sleep, and a cancel would then have no query
                // left to stop.
                if (!done)
                    canceller.cancel();
            }
        });
        QElapsedTimer timer;
        timer.start();
        // Starts as Other, so an open that finishes without an error also fails the comparison
        // with Canceled.
        db::DbError::Kind kind = db::DbError::Kind::Other;
        try {
            ds.open();
        } catch (const db::DbError& e) {
            kind = e.kind();
        }
        // Both steps come before the checks. Destroying a thread that was not joined ends the
        // program, and after the join no late cancel can hit the count below.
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
    // Pessoa is not stored: each item's CodPessoa is looked up in the Cod of people and the Nome
    // found there is shown. That is why the rows below are appended with a single value.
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
    // Reads the lookup column of every row by its number, without moving the cursor of items. A
    // code with no match adds an empty text, so the commas still mark its place.
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < items.fetchedCount(); ++r)
            out.append(items.textAt(r, 1));
        return out.join(QLatin1Char(','));
    };
    // Nobody has Cod 9 yet, hence the empty last entry.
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
    // The person with Cod 1 now has 11, so the item that still says 1 finds nobody.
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
    // With the lookup dataset closed the four items show empty texts instead of failing.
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
    // The comma operator moves the cursor first and then takes the bookmark, so each constant
    // marks the row just reached.
    const db::Bookmark carla = (ds->setRecNo(3), ds->bookmark());
    const db::Bookmark ana = (ds->first(), ds->bookmark());
    ds->setRecNo(2);
    const db::Bookmark bruno = ds->bookmark();
    ds->deleteRecord(); // rows after it move up
    EXPECT_FALSE(ds->bookmarkValid(bruno));
    // The bookmark of a deleted row is refused; it does not land on the row that took its place.
    EXPECT_FALSE(ds->gotoBookmark(bruno));
    ASSERT_TRUE(ds->gotoBookmark(carla));
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    // With row 2 deleted, Carla moves from 3 to 2, yet her bookmark still finds her.
    EXPECT_EQ(ds->recNo(), 2);
    ds->first();
    ds->insert();
    ds->field(QStringLiteral("Cod")).setValue(30);
    ds->post();
    ASSERT_TRUE(ds->gotoBookmark(carla));
    // The row inserted in front is now 1, which moves Ana to 2 and Carla to 3.
    EXPECT_EQ(ds->recNo(), 3);
    ASSERT_TRUE(ds->gotoBookmark(ana));
    EXPECT_EQ(ds->recNo(), 2);
    EXPECT_TRUE(ds->locate(QStringLiteral("Cod"), 30));
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_FALSE(ds->locate(QStringLiteral("Cod"), 2));
    // Nothing was saved, so the cancel brings row 2 back and drops row 30, and the key search has
    // to follow both.
    ds->cancelUpdates();
    EXPECT_TRUE(ds->locate(QStringLiteral("Cod"), 2));
    EXPECT_FALSE(ds->locate(QStringLiteral("Cod"), 30));
}

// Bytes come back from the engine as they were written, in either way of
// reading, whatever form the server sends them in.
TEST_F(ReadingTest, BlobsComeBackByteForByte)
{
    QByteArray bytes;
    // Holds each byte value once, so a read that stops at a zero byte or passes through a text
    // encoding would show a difference.
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    // Four plain characters that look like PostgreSQL's hex notation for bytes; they must come
    // back as four bytes and not be decoded into one.
    bytes.append("\\x41");
    exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, Foto) VALUES (1, 'Ana', :F)",
         {{"F", bytes}});
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        db::QueryDataSet ds(db,
                            QStringLiteral("SELECT Foto FROM ADMINI.PESSOA WHERE CodPessoa = 1"));
        ds.setFetchMode(mode);
        ds.open();
        EXPECT_EQ(ds.field(QStringLiteral("Foto")).value().toByteArray(), bytes);
    }
}

// Rows keep values compactly; each value must come back as it went in, type
// included, from rows made in place and from rows read into a block of many.
TEST_F(ReadingTest, StoredValuesComeBackWithTheirType)
{
    // The list pairs values that are easily confused: a local and a UTC time, an int and a
    // qlonglong, a small decimal and one too wide for 64 bits. The byte array is built with its
    // length because it starts with a zero byte.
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
    // A field of Unknown type lets one column hold values of all these kinds.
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
            // The type is compared separately because QVariant treats equal numbers of different
            // types as equal: 7 as int equals 7 as qlonglong.
            EXPECT_EQ(v.typeId(), cases[i].typeId()) << i;
            EXPECT_EQ(v, cases[i]) << i;
        }
        // Catches a loop that ended early, which the checks inside it could not notice.
        EXPECT_EQ(i, static_cast<int>(std::size(cases)));
    }
    source.reset(); // the copy's rows hold their own values
    // Records count from 1, so this is the eleventh case, the text.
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
        // Row 4 lies beyond the first packet of two, so the lazy pass has to fetch again to reach
        // it.
        ds->setRecNo(4);
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds->edit();
        nome.setValue(QStringLiteral("Outro"));
        ds->cancel();
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds->edit();
        nome.setValue(QStringLiteral("Outro"));
        ds->post();
        // After the post, the change cache still has the text that was read from the engine.
        EXPECT_EQ(nome.oldValue(), QVariant(QStringLiteral("Álvaro")));
        db::MemoryDataSet copy;
        // Copied while the edit is pending, so the copy has Outro in row 4 even though the source
        // goes back to Álvaro and is then destroyed.
        copy.copyFrom(*ds);
        ds->cancelUpdates();
        EXPECT_EQ(nome.asString(), QStringLiteral("Álvaro"));
        ds.reset();
        EXPECT_EQ(names(copy), QStringLiteral("Ana,bruno,Carla,Outro,Bernardo"));
    }
}

// Dates and decimals are decoded without the general parsers; they must read
// as the general conversion reads them (invalid dates as null).
TEST_F(ReadingTest, DatesAndDecimalsDecodeAsTheGeneralConversion)
{
    // The dates sit at the edges of the calendar rules: 1900 is no leap year because 100 divides
    // it and 400 does not, while 2000 is one. Among the malformed ones, 2O24 has a letter O, and
    // the slash in 2024-01-0/ comes just before the digit 0 in ASCII, which tests the lower bound
    // of a digit check.
    const struct
    {
        const char* text;
        bool valid;
    } dates[] = {{"0001-01-01", true},  {"1582-10-15", true},  {"1900-02-28", true},
                 {"2000-02-29", true},  {"2024-12-31", true},  {"9999-12-31", true},
                 {"2023-02-29", false}, {"1900-02-29", false}, {"2024-13-01", false},
                 {"2024-00-10", false}, {"2024-04-31", false}, {"0000-01-01", false},
                 {"2024-1a-01", false}, {"2O24-01-01", false}, {"2024-01-0/", false}};
    // Several amounts lie on or next to half a cent, such as -0.125 and 2.675, where two ways of
    // rounding differ first. Rounding 99999999.995 up would carry through all the digits.
    const double amounts[] = {10.5, 0.1, -7.05, 0.005, 2.675, -0.125, 1234567890.12, 99999999.995};
    exec("DELETE FROM T_ITEM");
    int cod = 0;
    // SQLite keeps a date as the text it was given, so the invalid ones can be stored there and
    // must then read as null.
    const bool sqlite = db::engineOf(db) == db::Engine::Sqlite;
    for (const auto& d : dates)
        if (d.valid || sqlite) // the server refuses an invalid date
            exec("INSERT INTO T_ITEM (Cod, Dia) VALUES (:C, :D)",
                 {{"C", ++cod}, {"D", QString::fromLatin1(d.text)}});
    for (const double a : amounts)
        exec("INSERT INTO T_ITEM (Cod, Valor) VALUES (:C, :V)", {{"C", ++cod}, {"V", a}});
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Dia, Valor FROM T_ITEM ORDER BY Cod"));
    ds.open();
    for (const auto& d : dates) {
        // Skips the same dates as the insert loop did; otherwise the cursor and the list would
        // fall out of step.
        if (!d.valid && !sqlite)
            continue;
        SCOPED_TRACE(d.text);
        const QDate want = QDate::fromString(QString::fromLatin1(d.text), Qt::ISODate);
        // Tests the list itself: Qt's parser must agree with the valid flag before the flag is
        // used to judge the dataset.
        ASSERT_EQ(want.isValid(), d.valid);
        EXPECT_EQ(ds.field(1).value(), d.valid ? QVariant(want) : QVariant());
        ds.next();
    }
    // Cod went on counting through both inserts, so the rows with amounts follow the dates in this
    // order.
    for (const double a : amounts) {
        SCOPED_TRACE(a);
        EXPECT_EQ(ds.field(2).asDecimal().toString(), Decimal::fromDouble(a, 2).toString());
        ds.next();
    }
    EXPECT_TRUE(ds.eof());
}

// Typed reads and the UTF-8 view give what value() gives, for every kind of
// field, wherever a row keeps its values: read into an arena, edited, put
// back by a cancel, inserted into the change cache, copied into a memory
// dataset.
// db::select reads PostgreSQL by libpq in one round trip: every value, and
// every null, must come back as Qt's driver gives it to a bound statement.
// Statements are kept prepared between uses on SQLite: the same text after
// its table changed reads the new columns and types, whichever way it is
// read, and the connection is let go of them before it closes.
TEST_F(ReadingTest, TheSameTextFollowsItsChangedTable)
{
    // With SELECT * the columns depend on the table at the time of the run, so unchanged text can
    // give a different result. With 1 bound to :Um the condition holds for every row.
    const QString sql = QStringLiteral("SELECT * FROM T_MUDA WHERE 1 = :Um");
    const db::Params um{{QStringLiteral("Um"), 1}};
    // PostgreSQL folds unquoted names to lower case.
    const auto nomes = [](const db::RowSet& rs) { return rs.columns().join(u',').toUpper(); };
    exec("CREATE TABLE T_MUDA (A INTEGER)");
    exec("INSERT INTO T_MUDA (A) VALUES (7)");
    // The second pass runs the text again after both readers have used it once.
    for (int volta = 0; volta < 2; ++volta) {
        EXPECT_EQ(nomes(db::select(db, sql, um)), QStringLiteral("A"));
        db::QueryDataSet ds(db, sql);
        ds.setParam(QStringLiteral("Um"), 1);
        ds.open();
        EXPECT_EQ(ds.field(QStringLiteral("A")).asInteger(), 7);
    }
    exec("DROP TABLE T_MUDA");
    exec("CREATE TABLE T_MUDA (B VARCHAR(10), C NUMERIC(9,2))");
    exec("INSERT INTO T_MUDA (B, C) VALUES ('x', 1.5)");
    const db::RowSet rs = db::select(db, sql, um);
    EXPECT_EQ(nomes(rs), QStringLiteral("B,C"));
    db::QueryDataSet ds(db, sql);
    ds.setParam(QStringLiteral("Um"), 1);
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("B")).asString(), QStringLiteral("x"));
    EXPECT_EQ(ds.field(QStringLiteral("C")).type(), FieldType::Decimal);
    ds.close();
    // Without rows there is no value to take a type from, so the two fields must come from the
    // statement's columns.
    exec("DELETE FROM T_MUDA");
    db::QueryDataSet vazio(db, sql);
    vazio.setParam(QStringLiteral("Um"), 1);
    vazio.open();
    EXPECT_TRUE(vazio.isEmpty());
    EXPECT_EQ(vazio.fieldCount(), 2);
    vazio.close();
    // The handle is null on other engines, which skips this part. sqlite3_next_stmt with a null
    // statement returns the connection's first prepared statement, or null if it has none: at
    // least one is kept before the call below and none after it. SQLite does not complete a plain
    // close while statements remain.
    if (sqlite3* h = db::sqliteHandle(db)) {
        EXPECT_NE(sqlite3_next_stmt(h, nullptr), nullptr);
        db::detail::sqliteForgetStatements(db);
        EXPECT_EQ(sqlite3_next_stmt(h, nullptr), nullptr);
    }
}

TEST_F(ReadingTest, SelectGivesWhatQtsDriverGives)
{
    exec("UPDATE T_ITEM SET Momento = NULL WHERE Cod = 2");
    // The last three columns are computed, so no table column declares their type. With Corte at
    // 2, Marca is null for Cod 1 and 2 and S from 3 on, which puts nulls and values in one column.
    const QString sql =
        QStringLiteral("SELECT Cod, Nome, Valor, Dia, Momento, COUNT(*) OVER () AS Total, "
                       "Cod * 1.5 AS Metade, CASE WHEN Cod > :Corte THEN 'S' END AS Marca "
                       "FROM T_ITEM WHERE Cod >= :Desde ORDER BY Cod");
    const db::Params params{{QStringLiteral("Corte"), 2}, {QStringLiteral("Desde"), 1}};
    const db::RowSet rs = db::select(db, sql, params);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // High precision makes Qt's driver return numeric columns as text, so no digits are lost in a
    // double before the comparison.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(q.prepare(sql));
    q.bindValue(QStringLiteral(":Corte"), 2);
    q.bindValue(QStringLiteral(":Desde"), 1);
    ASSERT_TRUE(q.exec());
    int row = 0;
    for (; q.next(); ++row) {
        // Stops the test before it would read past the last row of rs.
        ASSERT_LT(row, rs.size());
        for (int c = 0; c < rs.columns().size(); ++c) {
            SCOPED_TRACE(rs.columns()[c].toStdString() + " row " + std::to_string(row));
            const QVariant qt = q.value(c);
            const QVariant nosso = rs.value(row, c);
            EXPECT_EQ(nosso.isNull(), qt.isNull());
            if (!qt.isNull()) {
                // The two sides may hold one number in different types, so they are compared as
                // text and as a whole number, not as variants.
                EXPECT_EQ(nosso.toString(), qt.toString());
                EXPECT_EQ(nosso.toLongLong(), qt.toLongLong());
            }
        }
    }
    EXPECT_EQ(row, rs.size());
    // Cod 4 and 5 meet the condition, so exec reports two rows changed.
    EXPECT_EQ(db::exec(db, QStringLiteral("UPDATE T_ITEM SET Nome = Nome WHERE Cod >= :Desde"),
                       {{QStringLiteral("Desde"), 4}}),
              2);
}

class TypedReadTest : public DataSetTest
{
protected:
    // The order here must match the values in rows() and the columns selected in tipos(): SetUp
    // pairs names with values by position, and expectRow labels field i with name i.
    static constexpr const char* kNames[] = {"Cod", "Inteiro", "Fracao", "Valor",
                                             "Dia", "Momento", "Ativo",  "Texto"};
    // Non-ASCII text (two-, three- and four-byte characters), empty text
    // against null, extremes of each type.
    static std::vector<QVariantList> rows()
    {
        // The result of parse is used without a check, so the texts passed here have to be valid
        // decimals.
        const auto dec = [](const char* s) {
            return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(s)));
        };
        // Row 3 is null except for its key, and row 2 has zeros, false and an empty text, so that
        // a mix-up of null and zero shows. The smallest int is written as a subtraction because
        // 2147483648 does not fit an int literal.
        return {
            {1, 42, 2.5, dec("-12345.67"), QDate(2024, 2, 29),
             QDateTime(QDate(2024, 3, 1), QTime(8, 1, 2, 125)), true,
             QStringLiteral("Ação ü 日本 \U0001F600")},
            {2, 0, -0.125, dec("0.00"), QDate(1900, 1, 1),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), false, QStringLiteral("")},
            {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {4, -2147483647 - 1, 1e300, dec("9999999999.99"), QDate(9999, 12, 31),
             QDateTime(QDate(1970, 1, 1), QTime(0, 0)), true, QStringLiteral("x")},
        };
    }

    void SetUp() override
    {
        DataSetTest::SetUp();
        exec("CREATE TABLE T_TIPOS (Cod INTEGER NOT NULL PRIMARY KEY, Inteiro INTEGER, "
             "Fracao DOUBLE PRECISION, Valor NUMERIC(12,2), Dia DATE, Momento TIMESTAMP(3), "
             "Ativo BOOLEAN, Texto VARCHAR(40))");
        for (const QVariantList& r : rows()) {
            db::Params params;
            for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
                params.insert(QString::fromLatin1(kNames[i]), r[i]);
            exec("INSERT INTO T_TIPOS (Cod, Inteiro, Fracao, Valor, Dia, Momento, Ativo, Texto) "
                 "VALUES (:Cod, :Inteiro, :Fracao, :Valor, :Dia, :Momento, :Ativo, :Texto)",
                 params);
        }
    }

    std::unique_ptr<db::QueryDataSet> tipos()
    {
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT Cod, Inteiro, Fracao, Valor, Dia, Momento, Ativo, Texto "
                               "FROM T_TIPOS ORDER BY Cod"));
        ds->setCachedUpdates(true);
        // The statements are given as update, insert and delete. They write just Inteiro and Cod,
        // which is enough here because the tests of this fixture cancel their changes or leave
        // them unsaved.
        ds->setUpdateObject(db::UpdateSql(
            QStringLiteral("UPDATE T_TIPOS SET Inteiro = :Inteiro WHERE Cod = :OLD_Cod"),
            QStringLiteral("INSERT INTO T_TIPOS (Cod) VALUES (:Cod)"),
            QStringLiteral("DELETE FROM T_TIPOS WHERE Cod = :OLD_Cod")));
        return ds;
    }

    // The values as a row holds them once set: an empty text is no value.
    static QVariantList written(QVariantList values)
    {
        // Row 2 shows the difference: read from the engine its Texto is an empty text, but once
        // put into a row through setValue it is null.
        for (QVariant& v : values)
            if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
                v = QVariant();
        return values;
    }
    // Sets every field but the key from the values of a row.
    static void put(db::DataSet& ds, const QVariantList& values)
    {
        // Starts at 1 to leave the key alone, so a row that takes another row's values keeps its
        // own Cod.
        for (int i = 1; i < ds.fieldCount(); ++i)
            ds.field(i).setValue(values[i]);
    }

    // The active row holds the values; each typed read and the view agree
    // with value().
    static void expectRow(db::DataSet& ds, const QVariantList& want, const std::string& where)
    {
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const db::Field f = ds.field(i);
            SCOPED_TRACE(where + ", " + kNames[i]);
            const QVariant v = f.value();
            EXPECT_EQ(v.isNull(), want[i].isNull());
            // An expected null is a variant without a type, while the field's null may have one,
            // so nulls are compared by isNull alone.
            if (!want[i].isNull()) {
                EXPECT_EQ(v, want[i]);
            }
            EXPECT_EQ(f.isNull(), v.isNull());
            switch (f.type()) {
            case FieldType::Integer:
                // A null reads as zero through the typed call; isNull is what tells it from a
                // stored 0.
                EXPECT_EQ(f.asInteger(), v.isNull() ? 0 : v.toLongLong());
                break;
            case FieldType::Float:
                EXPECT_EQ(f.asFloat(), v.isNull() ? 0.0 : v.toDouble());
                break;
            case FieldType::Decimal:
                // Compared as text so that the number of decimals counts too.
                EXPECT_EQ(f.asDecimal().toString(),
                          v.isNull() ? Decimal().toString() : v.value<Decimal>().toString());
                break;
            case FieldType::Date:
                // A null converts to an invalid date, and asDate must give the same.
                EXPECT_EQ(f.asDate(), v.toDate());
                break;
            case FieldType::DateTime:
                EXPECT_EQ(f.asDateTime(), v.toDateTime());
                break;
            case FieldType::Boolean:
                EXPECT_EQ(f.asBoolean(), v.toBool());
                break;
            case FieldType::String:
                break;
            default:
                // A column of another type added to the table fails here until it gets a check of
                // its own.
                ADD_FAILURE() << "unexpected field type";
            }
            const QUtf8StringView text = f.asUtf8();
            EXPECT_EQ(text.isNull(), v.isNull());
            EXPECT_EQ(QByteArray(text.data(), text.size()), f.asString().toUtf8());
            // Texts read straight from the row say what the value's own
            // conversions say, null included.
            const QLocale locale = db::fieldvalue::textLocale();
            EXPECT_EQ(f.asString(), db::fieldvalue::toText(f.def(), v, locale));
            EXPECT_EQ(f.asString().isNull(), v.isNull());
            EXPECT_EQ(f.displayText(), db::fieldvalue::formatted(f.def(), v, locale));
        }
    }
    // Every row as expectRow sees it, and each row's texts as a grid's
    // cells read them (the row need not be the current one).
    static void expectRows(db::DataSet& ds, const std::vector<QVariantList>& want,
                           const std::string& where)
    {
        // The first pass keeps each row's texts while that row is current. The second stays on the
        // first row and asks for the same texts by row number, so both ways of reading must agree.
        std::vector<QStringList> shown;
        int i = 0;
        for (ds.first(); !ds.eof(); ds.next(), ++i) {
            // Surplus rows would index past the end of want; they are skipped here and reported by
            // the count after the loop.
            if (i < static_cast<int>(want.size()))
                expectRow(ds, want[i], where + ", row " + std::to_string(i + 1));
            shown.emplace_back();
            for (int c = 0; c < ds.fieldCount(); ++c)
                shown.back().append(ds.field(c).displayText());
        }
        EXPECT_EQ(i, static_cast<int>(want.size())) << where;
        ds.first();
        for (int row = 0; row < static_cast<int>(shown.size()); ++row)
            for (int c = 0; c < ds.fieldCount(); ++c)
                EXPECT_EQ(ds.textAt(row, c), shown[row][c])
                    << where << ", row " << row + 1 << ", " << kNames[c];
    }
};

TEST_F(TypedReadTest, TypedReadsAgreeWithValueWhereverTheRowLives)
{
    const std::vector<QVariantList> read = rows();
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        SCOPED_TRACE(mode == db::FetchMode::All ? "all rows" : "lazy");
        auto ds = tipos();
        ds->setFetchMode(mode);
        ds->setPacketRows(2);
        ds->open();
        // A display format on a text is not applied; on the others it is.
        ds->field(QStringLiteral("Texto")).setDisplayFormat(QStringLiteral("#,##0.00"));
        ds->field(QStringLiteral("Valor")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
        ds->field(QStringLiteral("Dia")).setDisplayFormat(QStringLiteral("dd/mm/yy"));
        ds->field(QStringLiteral("Ativo")).setDisplayFormat(QStringLiteral("Ativo;Inativo"));
        expectRows(*ds, read, "read");

        // Row 1 takes row 2's values (empty text, zeros), then row 3's nulls
        // which a cancel takes back.
        std::vector<QVariantList> now = read;
        // Records count from 1 and the vector from 0, so read[1] holds the values of row 2.
        ds->setRecNo(1);
        ds->edit();
        put(*ds, read[1]);
        // The empty text of row 2 turns into null on its way through setValue, and put leaves the
        // key, so Cod is set back to 1.
        now[0] = written(read[1]);
        now[0][0] = 1;
        expectRow(*ds, now[0], "editing");
        ds->post();
        expectRow(*ds, now[0], "posted");
        // This edit starts from the posted values, so the cancel must return to those and not to
        // what was read from the engine.
        ds->edit();
        put(*ds, read[2]);
        ds->cancel();
        expectRow(*ds, now[0], "edit cancelled");
        // Row 3 (nulls) takes row 4's values and row 4 row 1's, through the
        // change cache.
        for (const auto& [recNo, from] : {std::pair{3, 3}, std::pair{4, 0}}) {
            // The pairs are a record number from 1 and an index from 0: row 3 takes the values at
            // index 3, row 4 those at index 0. The source is the untouched list, so the order of
            // the two edits does not matter.
            ds->setRecNo(recNo);
            ds->edit();
            put(*ds, read[from]);
            ds->post();
            now[recNo - 1] = read[from];
            now[recNo - 1][0] = recNo;
        }
        ds->append();
        ds->field(0).setValue(5);
        put(*ds, read[0]);
        // mid(1) drops the key of row 1, and 5 takes its place.
        expectRow(*ds, QVariantList{5} + read[0].mid(1), "inserting");
        ds->post();
        now.push_back(QVariantList{5} + read[0].mid(1));
        expectRows(*ds, now, "cached");

        db::MemoryDataSet copy;
        copy.copyFrom(*ds);
        expectRows(copy, now, "copied");
        // The source goes back to its four rows, while the copy keeps the five it had when it was
        // made.
        ds->cancelUpdates();
        expectRows(*ds, read, "changes cancelled");
        ds.reset();
        // The source is gone by now, so a copied value that still pointed into its rows would show
        // here.
        expectRows(copy, now, "copy after its source");
    }
}

// Values not kept as UTF-8 in the row come from a buffer per field: views of
// several fields, and a second read of the same value, leave each view valid.
TEST_F(TypedReadTest, Utf8ViewsOfOtherValuesStayValid)
{
    auto ds = tipos();
    ds->open();
    // Takes the views of all fields before checking one of them, so a buffer shared between fields
    // would already be overwritten.
    const auto viewsAgree = [&](const std::string& where) {
        SCOPED_TRACE(where);
        std::vector<QUtf8StringView> views;
        for (int i = 0; i < ds->fieldCount(); ++i)
            views.push_back(ds->field(i).asUtf8());
        for (int i = 0; i < ds->fieldCount(); ++i) {
            const QUtf8StringView again = ds->field(i).asUtf8();
            // The second read must return the same address: if it rebuilt the text elsewhere, the
            // first view could be left pointing at freed memory.
            EXPECT_EQ(again.data(), views[i].data()) << kNames[i];
            const QString text = ds->field(i).asString();
            EXPECT_EQ(QByteArray(views[i].data(), views[i].size()), text.toUtf8()) << kNames[i];
            EXPECT_EQ(views[i].isNull(), ds->field(i).isNull()) << kNames[i];
        }
    };
    ds->setRecNo(1);
    viewsAgree("read");
    EXPECT_EQ(ds->field(QStringLiteral("Inteiro")).asUtf8(), QUtf8StringView("42"));
    // A Boolean's view holds its display word, not true or 1.
    EXPECT_EQ(ds->field(QStringLiteral("Ativo")).asUtf8(), QUtf8StringView("Sim"));
    ds->setRecNo(2);
    viewsAgree("empty text");
    // An empty text read from the engine gives a view of length zero that is not null, unlike the
    // nulls of row 3.
    EXPECT_FALSE(ds->field(QStringLiteral("Texto")).asUtf8().isNull());
    EXPECT_TRUE(ds->field(QStringLiteral("Texto")).asUtf8().isEmpty());
    ds->setRecNo(3);
    viewsAgree("nulls");
    ds->edit();
    ds->field(QStringLiteral("Texto")).setValue(QStringLiteral("Édito"));
    viewsAgree("edited");
    EXPECT_EQ(ds->field(QStringLiteral("Texto")).asUtf8(), QUtf8StringView("Édito"));
    ds->cancel();
    viewsAgree("edit cancelled");
    ds->setRecNo(1);
    ds->edit();
    // The new value comes from the field it replaces, so the text must stay whole while its own
    // storage is being replaced.
    ds->field(QStringLiteral("Texto")).setValue(ds->field(QStringLiteral("Texto")).value());
    viewsAgree("text set again");
}

} // namespace
