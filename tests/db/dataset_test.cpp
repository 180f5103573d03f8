/*
 * Exercises the dataset layer against a real database: query datasets, in-memory datasets and the
 * Qt item model that shows them. Most tests follow one path: open, move the cursor, edit and post,
 * then save or cancel, checking after each step the current row, the pending changes and what
 * observers and hooks were told. With cached updates on, post() keeps a change inside the dataset
 * until saveUpdates() writes it or cancelUpdates() drops it, and refresh() and reopen() refuse to
 * run in between. Expected values lean on the five rows of T_ITEM that the fixture supplies.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/memorydataset.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DataSetState;
using db::FieldType;
using db::LocateOption;

namespace {

class QueryDataSetTest : public DataSetTest
{
};

TEST_F(QueryDataSetTest, FieldsGetTypesAndMetadataFromTheEngine)
{
    // Total is an expression with no table column behind it, so just its value is checked below,
    // while the plain columns must also report their declared type and size.
    db::QueryDataSet ds(
        db, QStringLiteral("SELECT Cod, Nome, Valor, Dia, Momento, COUNT(*) OVER () AS Total "
                           "FROM T_ITEM WHERE Cod = :cod"));
    ds.setParam(QStringLiteral("COD"), 1); // parameter names ignore case
    ds.open();
    ASSERT_EQ(ds.recordCount(), 1);
    // PostgreSQL folds names to lower case; look-up ignores case either way.
    EXPECT_EQ(ds.field(QStringLiteral("nome")).name().toUpper(), QStringLiteral("NOME"));
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).type(), FieldType::Integer);
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).type(), FieldType::String);
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).def().size, 40);
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).def().effectiveDisplayWidth(), 40);
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).type(), FieldType::Decimal);
    // Precision counts all the digits and scale those after the point, so a column of 14 and 2 has
    // room for twelve digits before the point.
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).def().precision, 14);
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).def().scale, 2);
    EXPECT_EQ(ds.field(QStringLiteral("Dia")).type(), FieldType::Date);
    EXPECT_EQ(ds.field(QStringLiteral("Momento")).type(), FieldType::DateTime);

    // The raw variant must already hold a QDate. An engine that keeps dates as text, as SQLite
    // does, needs the dataset to convert them on reading.
    EXPECT_EQ(ds.field(QStringLiteral("Dia")).value().typeId(), QMetaType::QDate);
    EXPECT_EQ(ds.field(QStringLiteral("Dia")).asDate(), QDate(2024, 1, 1));
    EXPECT_EQ(ds.field(QStringLiteral("Momento")).asDateTime(),
              QDateTime(QDate(2024, 1, 1), QTime(8, 1, 0, 125)));
    // asString() gives the text shown to users: day before month, a decimal comma and the full
    // scale, so 10.5 reads 10,50. asDecimal().toString() keeps the point instead, as the next test
    // shows.
    EXPECT_EQ(ds.field(QStringLiteral("Dia")).asString(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).asString(), QStringLiteral("10,50"));
    EXPECT_EQ(ds.field(QStringLiteral("Total")).asInteger(), 1);

    // Metadata set by the program survives reading again.
    ds.field(QStringLiteral("Nome")).setDisplayLabel(QStringLiteral("Nome do item"));
    ds.field(QStringLiteral("Nome")).setRequired(true);
    ds.close();
    ds.open();
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).def().label(), QStringLiteral("Nome do item"));
    EXPECT_TRUE(ds.field(QStringLiteral("Nome")).def().required);

    // An unknown field or parameter name throws instead of yielding a null or being ignored, so a
    // misspelt name shows up at the call.
    EXPECT_THROW(ds.field(QStringLiteral("Inexistente")), db::DbError);
    EXPECT_THROW(ds.setParam(QStringLiteral("outro"), 1), db::DbError);
}

TEST_F(QueryDataSetTest, NumericAmountsComeBackExact)
{
    // Read as written, and written through the dataset and read again.
    auto ds = itemDataSet();
    ds->open();
    // The empty text stands for a null Valor, as in Cod 2. The loop checks isNull() as well, so a
    // null read as zero would fail.
    const std::map<int, QString> expected{
        {1, "10.50"}, {2, ""}, {3, "0.10"}, {4, "12345678901.23"}, {5, "-7.05"}};
    for (const auto& [cod, text] : expected) {
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), cod));
        const db::Field valor = ds->field(QStringLiteral("Valor"));
        EXPECT_EQ(valor.isNull() ? QString() : valor.asDecimal().toString(), text) << cod;
        EXPECT_EQ(ds->field(QStringLiteral("Valor")).isNull(), text.isEmpty());
    }
    const QStringList written{"99999999999.99", "0.01", "-0.30", "1234.5"};
    // Numbering from 10 keeps clear of the fixture's Cod 1 to 5, so the check query reads back
    // exactly these four rows, in the order written.
    int cod = 10;
    for (const QString& v : written) {
        ds->append();
        ds->field(QStringLiteral("Cod")).setValue(cod++);
        ds->field(QStringLiteral("Valor")).setValue(v);
        ds->post();
    }
    // The posts above left four inserted rows pending in the dataset. They must be written here
    // before a second query can see them.
    db::saveUpdates(db, {ds.get()});
    db::QueryDataSet check(db,
                           QStringLiteral("SELECT Valor FROM T_ITEM WHERE Cod >= 10 ORDER BY Cod"));
    check.open();
    // The separator between rows is a comma too, so this text holds four values: 99999999999,99
    // then 0,01 then -0,30 then 1234,50. The last was written as 1234.5 and comes back filled to
    // two decimals.
    EXPECT_EQ(names(check, "Valor"), QStringLiteral("99999999999,99,0,01,-0,30,1234,50"));
    // Goes back to the first row so that the exact check does not depend on where names() leaves
    // the cursor.
    check.first();
    EXPECT_EQ(check.field(QStringLiteral("Valor")).asDecimal().toString(),
              QStringLiteral("99999999999.99"));
    // Bad input is refused with a clear error and changes nothing.
    ds->edit();
    // The error comes from setValue() itself, before any post. "12,3x" begins like a valid amount,
    // so this also shows that a readable prefix is not accepted on its own.
    EXPECT_THROW(ds->field(QStringLiteral("Valor")).setValue(QStringLiteral("12,3x")), db::DbError);
    EXPECT_THROW(ds->field(QStringLiteral("Cod")).setValue(QStringLiteral("abc")), db::DbError);
    ds->cancel();
}

TEST_F(QueryDataSetTest, DateTimesAreWrittenAsTextThatComparesWithBounds)
{
    auto ds = itemDataSet("WHERE Cod = 1");
    ds->open();
    // The last millisecond of the day is the hardest case for a range: BETWEEN includes its upper
    // bound, so the row matches :B only if the stored value and the bound keep the same
    // milliseconds.
    const QDateTime moment(QDate(2024, 3, 15), QTime(23, 59, 59, 999));
    ds->edit();
    ds->field(QStringLiteral("Momento")).setValue(moment);
    // A date field also takes text in the day/month/year form that asString() produces.
    ds->field(QStringLiteral("Dia")).setValue(QStringLiteral("15/03/2024"));
    ds->post();
    db::saveUpdates(db, {ds.get()});
    const db::Dialect d = db::Dialect::of(db);
    // This query carries the moment as a literal inside the SQL, the next ones as bound
    // parameters. Both forms must equal what the dataset wrote, or the same filter would find
    // different rows depending on how it was built.
    EXPECT_EQ(count(qPrintable(QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE Momento = %1")
                                   .arg(d.dateTimeLiteral(moment)))),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Momento BETWEEN :A AND :B",
                    {{"A", QDateTime(QDate(2024, 3, 15), QTime(0, 0))}, {"B", moment}}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Dia = :D", {{"D", QDate(2024, 3, 15)}}), 1);
    // SQLite compares these values as text, so the format must have fixed width and run from year
    // to millisecond for text order to be time order. The exact stored text is checked for this
    // engine alone.
    if (d.engine() == db::Engine::Sqlite) {
        EXPECT_EQ(value("SELECT Momento FROM T_ITEM WHERE Cod = 1").toString(),
                  QStringLiteral("2024-03-15 23:59:59.999"));
    }
    // Reads the row again from the table, so the comparison below tests the stored value and not
    // the one still in memory. It is allowed because saveUpdates() left nothing pending.
    ds->refresh();
    EXPECT_EQ(ds->field(QStringLiteral("Momento")).asDateTime(), moment);
}

TEST_F(QueryDataSetTest, NavigatesTheSameReadWholeOrLazily)
{
    for (db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        SCOPED_TRACE(mode == db::FetchMode::All ? "all" : "lazy");
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM ORDER BY Cod"));
        ds.setFetchMode(mode);
        // With packets of two, five rows need three packets, so the moves below cross packet
        // borders in lazy mode. Both modes must give the same answers.
        ds.setPacketRows(2);
        ds.open();
        EXPECT_TRUE(ds.bof());
        EXPECT_EQ(ds.recNo(), 1);
        if (mode == db::FetchMode::Lazy) {
            // Opening lazily must leave part of the result unread, otherwise the lazy pass would
            // test the same thing as the full one.
            EXPECT_LT(ds.fetchedCount(), 5);
        }
        ds.next();
        ds.next();
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 3);
        // From row 3 just two rows remain, so a request for 10 moves 2 and returns 2. The result
        // is the distance covered, not the one asked for.
        EXPECT_EQ(ds.moveBy(10), 2);
        EXPECT_TRUE(ds.eof());
        EXPECT_EQ(ds.recNo(), 5);
        // Moving past the end leaves the cursor on the last row with eof() still true, which is
        // why the move back by 2 lands on row 3.
        ds.next();
        EXPECT_TRUE(ds.eof());
        EXPECT_EQ(ds.moveBy(-2), -2);
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 3);
        ds.first();
        // prior() on the first row likewise stays there and leaves bof() true, with recNo() at 1.
        ds.prior();
        EXPECT_TRUE(ds.bof());
        EXPECT_EQ(ds.recNo(), 1);
        ds.setRecNo(4);
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 4);
        ds.last();
        EXPECT_TRUE(ds.eof());
        EXPECT_EQ(ds.recordCount(), 5);
        EXPECT_EQ(names(ds), QStringLiteral("Ana,bruno,Carla,Álvaro,Bernardo"));
    }
    db::QueryDataSet empty(db, QStringLiteral("SELECT Cod FROM T_ITEM WHERE Cod < 0"));
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    // An empty result is at both ends at once, its record number is 0 and its fields read as null.
    // Reading is therefore allowed without a row, while edit() has nothing to work on and throws.
    EXPECT_TRUE(empty.bof() && empty.eof());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.field(QStringLiteral("Cod")).isNull());
    EXPECT_THROW(empty.edit(), db::DbError);
}

TEST_F(QueryDataSetTest, LocateWithOptions)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor FROM T_ITEM ORDER BY Cod"));
    ds.open();
    // Names match exactly unless an option loosens them, and case folding covers accented letters:
    // "ÁLV" finds Álvaro. Several fields are joined by semicolons and must all match. Values are
    // compared as the field's type, so the text "0.1" finds 0.10 and "4" finds Cod 4, and a null
    // finds the null amount in row 2.
    const struct
    {
        const char* fields;
        QVariantList values;
        db::LocateOptions options;
        int found; // 0: not found
    } cases[] = {
        {"Nome", {"Carla"}, {}, 3},
        {"Nome", {"carla"}, {}, 0},
        {"Nome", {"carla"}, LocateOption::CaseInsensitive, 3},
        {"Nome", {"Car"}, {}, 0},
        {"Nome", {"Car"}, LocateOption::PartialKey, 3},
        {"Nome", {"b"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, 2},
        {"Nome", {"ÁLV"}, LocateOption::PartialKey | LocateOption::CaseInsensitive, 4},
        {"Cod;Nome", {5, "Bernardo"}, {}, 5},
        {"Cod;Nome", {5, "Ana"}, {}, 0},
        {"Valor", {"0.1"}, {}, 3},
        {"Valor", {QVariant()}, {}, 2},
        {"Cod", {"4"}, {}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.fields + QStringLiteral(" ") + c.values.first().toString()).toStdString());
        ds.first();
        ds.next(); // a miss must leave the position alone
        // The return value is checked apart from the position because two cases find row 2, where
        // the cursor already stands: position alone could not tell such a hit from a miss.
        EXPECT_EQ(ds.locate(QString::fromLatin1(c.fields), c.values, c.options), c.found != 0);
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), c.found ? c.found : 2);
    }
    ds.setRecNo(2);
    EXPECT_EQ(ds.lookup(QStringLiteral("Cod"), {4}, QStringLiteral("Nome")).toString(),
              QStringLiteral("Álvaro"));
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 2); // lookup does not move
}

TEST_F(QueryDataSetTest, BookmarksSelectionAndFilter)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor FROM T_ITEM ORDER BY Cod"));
    ds.open();
    ds.setRecNo(4);
    const db::Bookmark fourth = ds.bookmark();
    // Selection marks the current row, so the cursor has to be moved to each row first. Row 4 is
    // marked before row 2 to make the order of the list below meaningful.
    ds.setSelected(true);
    ds.setRecNo(2);
    ds.setSelected(true);
    ds.first();
    ASSERT_TRUE(ds.gotoBookmark(fourth));
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 4);
    // Selected rows come in row order, whatever the order of selection.
    QList<int> selected;
    for (const db::Bookmark& b : ds.selectedBookmarks()) {
        ds.gotoBookmark(b);
        selected.append(static_cast<int>(ds.field(QStringLiteral("Cod")).asInteger()));
    }
    EXPECT_EQ(selected, (QList<int>{2, 4}));

    // A filter hides rows but keeps the current one when it passes.
    ds.setFilter([](db::DataSet& d) {
        // Rows 1, 3 and 4 pass. Row 2 has a null amount and row 5 a negative one.
        return !d.field(QStringLiteral("Valor")).isNull() &&
               d.field(QStringLiteral("Valor")).asFloat() > 0;
    });
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 3);
    // The loop over the bookmarks ended on Cod 4, which passes the filter, so it stays the current
    // row when filtering starts.
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 4);
    EXPECT_EQ(names(ds), QStringLiteral("Ana,Carla,Álvaro"));
    // Cod 5 exists but is hidden, and locate() searches the visible rows alone.
    EXPECT_FALSE(ds.locate(QStringLiteral("Cod"), 5));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 5);

    ds.clearSelection();
    EXPECT_TRUE(ds.selectedBookmarks().isEmpty());
    ds.close();
    ds.open();
    EXPECT_FALSE(ds.bookmarkValid(fourth)); // rows read again are new rows
}

TEST_F(QueryDataSetTest, RefreshKeepsThePositionByKey)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM ORDER BY Nome"));
    // The key tells refresh() which of the newly read rows is the old current one. The record
    // number cannot serve, since it shifts when rows are added before it.
    ds.setKeyFields(QStringLiteral("Cod"));
    ds.open();
    ASSERT_TRUE(ds.locate(QStringLiteral("Cod"), 3));
    // Taken at run time, because the order of bruno, Carla and Álvaro depends on the collation of
    // the engine. Just the shift of two rows is fixed.
    const int before = ds.recNo();
    // Another user adds rows that sort before it.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    exec(other, "INSERT INTO T_ITEM (Cod, Nome) VALUES (20, 'Aaron'), (21, 'Abel')");
    ds.refresh();
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 3);
    EXPECT_EQ(ds.recNo(), before + 2);
    EXPECT_EQ(ds.recordCount(), 7);
    // Pending changes would be lost: refused.
    ds.setCachedUpdates(true);
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla Maria"));
    ds.post();
    EXPECT_THROW(ds.refresh(), db::DbError);
}

TEST_F(QueryDataSetTest, ReopenReadsTheNewParametersInOneReset)
{
    struct Resets : db::DataSetObserver
    {
        QStringList log;
        void dataSetAboutToReset(db::DataSet&) override { log.append(QStringLiteral("about")); }
        void dataSetReset(db::DataSet& ds) override
        {
            // A reset heard while the dataset is inactive is logged as reset:-1, so a reopen that
            // passed through a closed state would show up in the log instead of looking like a
            // normal reset.
            log.append(QStringLiteral("reset:%1").arg(ds.isActive() ? ds.recordCount() : -1));
        }
        void stateChanged(db::DataSet& ds) override
        {
            if (!ds.isActive())
                log.append(QStringLiteral("inactive"));
        }
    } resets;
    QStringList log; // outlives the dataset, whose hooks write to it
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM WHERE Cod >= :de "
                                           "ORDER BY Cod"));
    ds.addObserver(&resets);
    auto& ev = ds.events();
    // Each hook gets its own copy of its name and appends it to the shared log, so the joined log
    // gives the order of the calls.
    for (auto [hook, name] : {std::pair{&ev.beforeClose, "beforeClose"},
                              {&ev.afterClose, "afterClose"},
                              {&ev.beforeOpen, "beforeOpen"},
                              {&ev.afterOpen, "afterOpen"}})
        *hook = [&log, n = QString::fromLatin1(name)](db::DataSet&) { log.append(n); };
    // Closed: it opens.
    ds.setParam(QStringLiteral("de"), 4);
    // On a closed dataset there is nothing to close, so the close hooks stay silent. With :de at
    // 4, rows 4 and 5 are read.
    ds.reopen();
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(resets.log, QStringList({"about", "reset:2"}));
    EXPECT_EQ(log.join(','), QStringLiteral("beforeOpen,afterOpen"));

    // Open on the last row: the new parameter's rows from the first, the
    // observers hearing of one reset and never of a closed dataset.
    ds.last();
    resets.log.clear();
    log.clear();
    ds.setParam(QStringLiteral("de"), 2);
    ds.reopen();
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 2);
    // The hooks still see a full close and open, but observers are told of one reset with the new
    // rows in place. With :de at 2 these are rows 2 to 5, hence reset:4.
    EXPECT_EQ(resets.log, QStringList({"about", "reset:4"}));
    EXPECT_EQ(log.join(','), QStringLiteral("beforeClose,afterClose,beforeOpen,afterOpen"));

    // A record being edited is cancelled, as close() does; pending changes
    // are refused and kept.
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("outro"));
    ds.reopen();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    // The edit had not been posted, so it does not count as a pending change: reopen() drops it
    // and reads on. Once posted under cached updates, the same edit makes reopen() throw, as shown
    // next.
    EXPECT_NE(ds.field(QStringLiteral("Nome")).asString(), QStringLiteral("outro"));
    ds.setCachedUpdates(true);
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("outro"));
    ds.post();
    EXPECT_THROW(ds.reopen(), db::DbError);
    EXPECT_TRUE(ds.updatesPending());
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), QStringLiteral("outro"));
    ds.cancelUpdates();
    ds.removeObserver(&resets);
}

TEST_F(QueryDataSetTest, CalculatedAndLookupFields)
{
    // The lookup field below keeps a pointer to this dataset, so it is declared before ds and is
    // destroyed after it.
    db::MemoryDataSet kinds;
    kinds.addField({.name = "Cod", .type = FieldType::Integer});
    kinds.addField({.name = "Descricao", .type = FieldType::String, .size = 20});
    kinds.open();
    kinds.appendRecord({1, "positivo"});
    kinds.appendRecord({-1, "negativo"});

    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor FROM T_ITEM ORDER BY Cod"));
    ds.addField({.name = "Sinal", .type = FieldType::Integer, .kind = db::FieldKind::Calculated});
    ds.addField({.name = "Rotulo",
                 .type = FieldType::String,
                 .kind = db::FieldKind::Calculated,
                 .size = 60});
    // The key of this lookup is itself a calculated field. For a row with a negative amount,
    // calcFields sets Sinal to -1, which is looked up in Cod of kinds and gives "negativo". Sinal
    // must be computed before Tipo is resolved.
    ds.addField({.name = "Tipo",
                 .type = FieldType::String,
                 .kind = db::FieldKind::Lookup,
                 .keyFields = "Sinal",
                 .lookupDataSet = &kinds,
                 .lookupKeyFields = "Cod",
                 .lookupResultField = "Descricao"});
    int calcRuns = 0;
    ds.events().calcFields = [&](db::DataSet& d) {
        ++calcRuns;
        const double v = d.field(QStringLiteral("Valor")).asFloat();
        // A null amount leaves Sinal unset, and so null, which gives the lookup in row 2 no key
        // and makes Tipo null.
        if (!d.field(QStringLiteral("Valor")).isNull())
            d.field(QStringLiteral("Sinal")).setValue(v < 0 ? -1 : 1);
        d.field(QStringLiteral("Rotulo"))
            .setValue(d.field(QStringLiteral("Nome")).asString().toUpper());
    };
    ds.open();
    ds.setRecNo(5);
    EXPECT_EQ(ds.field(QStringLiteral("Rotulo")).asString(), QStringLiteral("BERNARDO"));
    EXPECT_EQ(ds.field(QStringLiteral("Tipo")).asString(), QStringLiteral("negativo"));
    ds.setRecNo(2);
    EXPECT_TRUE(ds.field(QStringLiteral("Tipo")).isNull()); // null key: no lookup
    // Taken after a field of this row has been read, so the row is already computed and a further
    // read must not raise the count.
    const int runs = calcRuns;
    ds.field(QStringLiteral("Rotulo")).value();
    EXPECT_EQ(calcRuns, runs); // computed once per row until the row changes
    // A calculated field accepts values while calcFields runs and refuses them from ordinary code.
    EXPECT_THROW(ds.field(QStringLiteral("Rotulo")).setValue(QStringLiteral("x")), db::DbError);
    // An edit recomputes.
    ds.setCachedUpdates(true);
    ds.edit();
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Bruna"));
    EXPECT_EQ(ds.field(QStringLiteral("Rotulo")).asString(), QStringLiteral("BRUNA"));
    ds.cancel();
    // Cancel brings back the old Nome, and the calculated value has to follow it: the result for
    // "Bruna" must not be kept once the edit is undone.
    EXPECT_EQ(ds.field(QStringLiteral("Rotulo")).asString(), QStringLiteral("BRUNO"));
}

TEST_F(QueryDataSetTest, DetailFollowsItsMaster)
{
    // Master 2 has no detail rows on purpose, so that moving through the masters passes from two
    // rows to none and then to one.
    exec("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Um'), (2, 'Dois'), (3, 'Três')");
    exec("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (1, 1, 'a'), (1, 2, 'b'), (3, 1, "
         "'c')");
    db::QueryDataSet master(db, QStringLiteral("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"));
    db::QueryDataSet detail(db, QStringLiteral("SELECT CodMestre, Seq, Texto FROM T_DETALHE "
                                               "WHERE CodMestre = :CodMestre ORDER BY Seq"));
    // Each pair is the detail's parameter, then the master's field that fills it: :CodMestre takes
    // the value of Cod in the current master row.
    detail.setMasterSource(&master, {QStringLiteral("CodMestre=Cod")});
    int detailOpens = 0;
    detail.events().afterOpen = [&](db::DataSet&) { ++detailOpens; };
    master.open();
    detail.open();
    EXPECT_EQ(names(detail, "Texto"), QStringLiteral("a,b"));
    master.next();
    EXPECT_TRUE(detail.isEmpty());
    master.next();
    EXPECT_EQ(names(detail, "Texto"), QStringLiteral("c"));
    // One open by the explicit call and one for each of the two moves of the master. A higher
    // count would mean needless reads of the detail.
    EXPECT_EQ(detailOpens, 3);
    // Posting the master with the same key does not read the detail again.
    master.edit();
    master.field(QStringLiteral("Nome")).setValue(QStringLiteral("Tres"));
    // Cached updates are turned on before the post, so the new name stays in the master dataset
    // and nothing is sent to the table.
    master.setCachedUpdates(true);
    master.post();
    EXPECT_EQ(detailOpens, 3);
}

TEST_F(QueryDataSetTest, StatesAndEvents)
{
    auto ds = itemDataSet();
    QStringList log;
    auto& ev = ds->events();
    for (auto [hook, name] : {std::pair{&ev.beforeOpen, "beforeOpen"},
                              {&ev.afterOpen, "afterOpen"},
                              {&ev.beforePost, "beforePost"},
                              {&ev.afterPost, "afterPost"},
                              {&ev.beforeDelete, "beforeDelete"},
                              {&ev.afterDelete, "afterDelete"},
                              {&ev.beforeScroll, "beforeScroll"},
                              {&ev.afterScroll, "afterScroll"},
                              {&ev.afterInsert, "afterInsert"}})
        *hook = [&log, n = QString::fromLatin1(name)](db::DataSet&) { log.append(n); };
    ds->open();
    // Opening lands on a first row without leaving another, so there is an afterScroll with no
    // beforeScroll. A move between rows, checked next, has both.
    EXPECT_EQ(log.join(','), QStringLiteral("beforeOpen,afterOpen,afterScroll"));
    log.clear();
    ds->next();
    EXPECT_EQ(log.join(','), QStringLiteral("beforeScroll,afterScroll"));

    // Edit and cancel is a real undo.
    ds->edit();
    EXPECT_EQ(ds->state(), DataSetState::Edit);
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Bia"));
    ds->cancel();
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("bruno"));
    EXPECT_FALSE(ds->updatesPending());

    // A before-post hook that aborts leaves the record in edit with the values typed.
    ev.beforePost = [](db::DataSet& d) {
        // This replaces the hook that logged beforePost, which is why the log of the successful
        // post further down holds afterPost alone.
        if (d.field(QStringLiteral("Nome")).asString().isEmpty())
            throw db::Abort();
    };
    ds->insert();
    // insert() places the new row at the current position, here 2, and pushes the old second row
    // down. append() would put it at the end.
    EXPECT_EQ(ds->recNo(), 2);
    ds->field(QStringLiteral("Cod")).setValue(9);
    EXPECT_THROW(ds->post(), db::Abort);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    EXPECT_EQ(ds->field(QStringLiteral("Cod")).asInteger(), 9);
    // A required field left empty is refused the same way.
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Nova"));
    // Dia becomes required just now, so the post above could fail for the empty Nome alone and
    // this one for the missing date alone.
    ds->field(QStringLiteral("Dia")).setRequired(true);
    try {
        ds->post();
        FAIL() << "posted without a required value";
    } catch (const db::DbError& e) {
        // The kind lets a caller tell a missing value from other database errors, and the text
        // must name the field so that the user knows what to fill in.
        EXPECT_EQ(e.kind(), db::DbError::Kind::MissingValue);
        EXPECT_TRUE(e.text().contains(QStringLiteral("Dia"), Qt::CaseInsensitive));
    }
    ds->field(QStringLiteral("Dia")).setValue(QDate(2024, 5, 1));
    log.clear();
    ds->post();
    EXPECT_EQ(log.join(','), QStringLiteral("afterPost"));
    EXPECT_EQ(ds->state(), DataSetState::Browse);
    EXPECT_EQ(ds->updateStatus(), db::UpdateStatus::Inserted);
    log.clear();
    ds->deleteRecord();
    // Deleting also moves the cursor, so the scroll hooks run too: beforeScroll comes before the
    // row goes and afterScroll once another row is current.
    EXPECT_EQ(log.join(','), QStringLiteral("beforeDelete,beforeScroll,afterDelete,afterScroll"));
    EXPECT_FALSE(ds->updatesPending()); // an inserted row deleted was never written
    EXPECT_EQ(ds->recordCount(), 5);

    // Writing outside edit is a programming error, told clearly.
    EXPECT_THROW(ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("x")), db::DbError);
    // Moving away from an insert that was not touched drops it.
    ds->append();
    // Leaving the untouched row does not post it. Had it been posted, the required Dia would have
    // been reported missing; instead the count is back at five.
    ds->first();
    EXPECT_EQ(ds->recordCount(), 5);
}

TEST_F(QueryDataSetTest, FieldNamesMatchWithoutRegardToCase)
{
    db::MemoryDataSet mem;
    mem.addField({.name = "CodPessoa", .type = FieldType::Integer});
    mem.addField({.name = "Situação", .type = FieldType::String, .size = 10});
    mem.addField({.name = "NR_SEQ2", .type = FieldType::Integer});
    mem.open();
    // An indice of -1 means not found. Matching ignores case, accented letters included, so
    // SITUAÇÃO finds Situação, but it does not strip accents or spaces: Situacao and a name with a
    // trailing blank both miss.
    const struct
    {
        const char* nome;
        int indice;
    } casos[] = {{"CodPessoa", 0}, {"codpessoa", 0},   {"CODPESSOA", 0},   {"cODpESSOA", 0},
                 {"Situação", 1},  {"SITUAÇÃO", 1},    {"situação", 1},    {"nr_seq2", 2},
                 {"NR_SEQ2", 2},   {"CodPessoa ", -1}, {"Codpessoas", -1}, {"Situacao", -1}};
    for (const auto& c : casos)
        EXPECT_EQ(mem.fieldIndex(QString::fromUtf8(c.nome)), c.indice) << c.nome;
}

// A list built elsewhere replaces the rows with one reset of the views,
// whatever it held; its fields stay those declared.
TEST_F(QueryDataSetTest, MemoryDataSetTakesNewRowsInOneReset)
{
    struct Resets : db::DataSetObserver
    {
        QStringList log;
        void dataSetReset(db::DataSet& ds) override
        {
            log.append(QStringLiteral("reset:%1").arg(ds.isActive() ? ds.recordCount() : -1));
        }
        // Logs each insertion notice, so adding the new rows one at a time would put "row" entries
        // in the log beside the reset.
        void rowsInserted(db::DataSet&, int, int) override { log.append(QStringLiteral("row")); }
    } resets;
    db::MemoryDataSet mem;
    mem.addField({.name = "Codigo", .type = FieldType::Integer});
    mem.addField({.name = "Nome", .type = FieldType::String, .size = 30});
    mem.open();
    // Added before the observer is attached, so this insertion is not logged. It gives setRows()
    // an old row to replace: 500 rows afterwards, not 501.
    mem.appendRecord({9, QStringLiteral("Velho")});
    mem.addObserver(&resets);
    std::vector<QVariantList> linhas;
    for (int i = 1; i <= 500; ++i)
        linhas.push_back({i, QStringLiteral("Nome %1").arg(i)});
    mem.setRows(std::move(linhas));
    EXPECT_EQ(resets.log, QStringList{QStringLiteral("reset:500")});
    EXPECT_EQ(mem.fieldCount(), 2);
    mem.first();
    EXPECT_EQ(mem.field(QStringLiteral("Codigo")).asInteger(), 1);
    mem.last();
    EXPECT_EQ(mem.field(QStringLiteral("Nome")).asString(), QStringLiteral("Nome 500"));
    mem.removeObserver(&resets);
}

// One column of every row changes with one reset of the views; the index
// order applies again around the current row, and a change not yet saved or
// a field that is not data is refused with the rows untouched.
TEST_F(QueryDataSetTest, MemoryDataSetSetsAColumnOfEveryRowInOneReset)
{
    struct Resets : db::DataSetObserver
    {
        int resets = 0;
        void dataSetReset(db::DataSet&) override { ++resets; }
    } resets;
    db::MemoryDataSet mem;
    mem.addField({.name = "Codigo", .type = FieldType::Integer});
    mem.addField({.name = "Marca", .type = FieldType::String, .size = 1});
    mem.addField({.name = "Dobro", .type = FieldType::Integer, .kind = db::FieldKind::Calculated});
    mem.events().calcFields = [](db::DataSet& ds) {
        ds.field(QStringLiteral("Dobro"))
            .setValue(2 * ds.field(QStringLiteral("Codigo")).asInteger());
    };
    mem.open();
    mem.setRows({{1, QStringLiteral("N")}, {2, QStringLiteral("S")}, {3, QStringLiteral("N")}});
    mem.setIndexFields(QStringLiteral("Marca;Codigo"));
    // The index sorts by Marca and then Codigo: the two N rows, 1 and 3, come before the S row, 2.
    EXPECT_EQ(names(mem, "Codigo"), QStringLiteral("1,3,2"));
    mem.locate(QStringLiteral("Codigo"), 3);
    mem.addObserver(&resets);
    // The name is given in lower case, since columns are found without regard to case here as
    // well. With S in every row, Codigo alone decides the order, which becomes 1, 2, 3.
    mem.setColumn(QStringLiteral("marca"), QStringLiteral("S"));
    EXPECT_EQ(resets.resets, 1);
    // The current row is still Codigo 3, though the new order moved it from second place to third.
    // Its calculated Dobro of 6 must be available after the reset too.
    EXPECT_EQ(mem.field(QStringLiteral("Codigo")).asInteger(), 3);
    EXPECT_EQ(mem.field(QStringLiteral("Dobro")).asInteger(), 6);
    EXPECT_EQ(names(mem, "Codigo"), QStringLiteral("1,2,3"));
    for (mem.first(); !mem.eof(); mem.next())
        EXPECT_EQ(mem.field(QStringLiteral("Marca")).asString(), QStringLiteral("S"));

    // Dobro is calculated and Nada does not exist, so neither has stored values that could be set.
    EXPECT_THROW(mem.setColumn(QStringLiteral("Dobro"), 0), db::DbError);
    EXPECT_THROW(mem.setColumn(QStringLiteral("Nada"), 0), db::DbError);
    mem.setCachedUpdates(true);
    mem.first();
    mem.edit();
    mem.field(QStringLiteral("Codigo")).setValue(7);
    mem.post();
    EXPECT_THROW(mem.setColumn(QStringLiteral("Marca"), QStringLiteral("N")), db::DbError);
    // Reads another row through lookup(), which does not move the cursor, to show that the refused
    // call left S in place.
    EXPECT_EQ(mem.lookup(QStringLiteral("Codigo"), {2}, QStringLiteral("Marca")),
              QVariant(QStringLiteral("S")));
    mem.removeObserver(&resets);
}

TEST_F(QueryDataSetTest, MemoryDataSetHasTheSameInterface)
{
    db::MemoryDataSet mem;
    mem.addField({.name = "Codigo", .type = FieldType::Integer, .required = true});
    mem.addField(
        {.name = "Nome", .type = FieldType::String, .size = 30, .displayLabel = "Nome completo"});
    mem.addField({.name = "Nascimento", .type = FieldType::Date});
    mem.open();
    mem.appendRecord({2, "Zé", QDate(1990, 2, 3)});
    // The date given as text is converted to the field's type while the record is added, so it
    // reads back below as a QDate of 1 December.
    mem.appendRecord({1, "Ana", QStringLiteral("01/12/1985")});
    // The cursor is on Ana, the last record appended, so the new row goes before her and the order
    // becomes Zé, Bia, Ana.
    mem.insert();
    mem.field(QStringLiteral("Codigo")).setValue(3);
    mem.field(QStringLiteral("Nome")).setValue(QStringLiteral("Bia"));
    mem.post();
    EXPECT_EQ(names(mem), QStringLiteral("Zé,Bia,Ana"));
    EXPECT_TRUE(mem.locate(QStringLiteral("nome"), QStringLiteral("an"),
                           LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(mem.field(QStringLiteral("Nascimento")).asDate(), QDate(1985, 12, 1));
    EXPECT_EQ(mem.field(QStringLiteral("Nome")).def().label(), QStringLiteral("Nome completo"));
    mem.deleteRecord();
    EXPECT_EQ(mem.recordCount(), 2);
    mem.append();
    EXPECT_THROW(mem.post(), db::DbError); // Codigo is required
    // The refused post leaves the new record still being inserted, so it is cancelled before the
    // dataset is emptied.
    mem.cancel();
    mem.emptyDataSet();
    EXPECT_TRUE(mem.isEmpty());
}

TEST_F(QueryDataSetTest, LazyQueryIsNeverCutShortByAnotherStatement)
{
    exec("CREATE TABLE T_MUITOS (N INTEGER NOT NULL PRIMARY KEY)");
    {
        db::TransactionGuard tx(db);
        for (int i = 1; i <= 300; ++i)
            exec("INSERT INTO T_MUITOS (N) VALUES (:N)", {{"N", i}});
        tx.commit();
    }
    db::QueryDataSet ds(db, QStringLiteral("SELECT N FROM T_MUITOS WHERE N > :Min ORDER BY N"));
    ds.setParam(QStringLiteral("Min"), 0);
    ds.setFetchMode(db::FetchMode::Lazy);
    // Packets of 25 spread the 300 rows over twelve reads, so most of the result is still unread
    // when the other statements run at row 10 and many packets remain at row 150.
    ds.setPacketRows(25);
    ds.open();
    EXPECT_LT(ds.fetchedCount(), 300);
    qlonglong sum = 0;
    int rows = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        sum += ds.field(QStringLiteral("N")).asInteger();
        ++rows;
        if (rows == 10) {
            // Other statements on the same connection while the query is half read:
            // a read, a write in a committed transaction, and another dataset.
            EXPECT_EQ(db::select(db, QStringLiteral("SELECT Cod FROM T_ITEM")).size(), 5);
            db::TransactionGuard tx(db);
            exec("INSERT INTO T_LOG (Cod, Texto) VALUES (1, 'meio')");
            tx.commit();
            db::QueryDataSet other(db, QStringLiteral("SELECT N FROM T_MUITOS ORDER BY N"));
            // A second lazy query is opened on the same connection while the first is part read.
            // Its own count must be complete, and the outer loop must go on where it stood.
            other.setFetchMode(db::FetchMode::Lazy);
            other.setPacketRows(7);
            other.open();
            EXPECT_EQ(other.recordCount(), 300);
        }
        if (rows == 150) {
            // A rolled-back transaction on the connection does not end it either.
            db::Transaction tx(db);
            tx.start();
            exec("INSERT INTO T_LOG (Cod, Texto) VALUES (2, 'desfeito')");
            tx.rollback();
        }
    }
    EXPECT_EQ(rows, 300);
    // The row count alone would miss one row skipped and another read twice. The sum of 1 to 300,
    // which is 45150, catches that.
    EXPECT_EQ(sum, 300LL * 301 / 2);
    // The committed row "meio" remains and the rolled-back "desfeito" is gone, so the open query
    // did not disturb either transaction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_LOG"), 1);
}

TEST_F(QueryDataSetTest, GridModelFetchesInChunksAndFollowsChanges)
{
    exec("CREATE TABLE T_MUITOS (N INTEGER NOT NULL PRIMARY KEY, Texto VARCHAR(10))");
    {
        db::TransactionGuard tx(db);
        for (int i = 1; i <= 120; ++i)
            exec("INSERT INTO T_MUITOS (N, Texto) VALUES (:N, :T)",
                 {{"N", i}, {"T", QString::number(i)}});
        tx.commit();
    }
    db::QueryDataSet ds(db, QStringLiteral("SELECT N, Texto FROM T_MUITOS ORDER BY N"));
    ds.setFetchMode(db::FetchMode::Lazy);
    ds.setPacketRows(20);
    ds.setCachedUpdates(true);
    // Texto is also a column of the SELECT, so this sets its label and adds no field: the model
    // still has two columns.
    ds.addField({.name = "Texto", .displayLabel = "Descrição"});
    db::DataSetModel model(&ds);
    // Watches the model's signals and indexes through all the steps below and aborts the test at
    // the first inconsistency, even one that no expectation here checks.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    tester.setUseFetchMore(false); // the test asks for rows itself
    model.setFetchRows(30);
    ds.open();
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    // Opening reads one packet of 20 rows, and the model shows just what has been read. The next
    // fetch adds 30, which gives 50, so the last visible row is N 50 at index 49.
    EXPECT_EQ(model.rowCount(), 20);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.data(model.index(49, 0)).toString(), QStringLiteral("50"));
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 120);
    ds.first();
    // Inserted at the first row, so the new record appears at index 0 of the model and the others
    // move down by one.
    ds.insert();
    ds.field(QStringLiteral("N")).setValue(0);
    ds.post();
    EXPECT_EQ(model.rowCount(), 121);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("0"));
    // The new row is still the current one and was not written to the table, so deleting it leaves
    // the 120 rows read from there.
    ds.deleteRecord();
    ds.cancelUpdates();
    EXPECT_EQ(model.rowCount(), 120);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
