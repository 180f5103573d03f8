/*
 * Drives datasets and compares the texts, values and row orders they give with literal
 * expectations. Query datasets run against the fixture's database, whose T_ITEM rows many cases
 * read, while memory datasets get their fields and rows by hand and need no SQL. Both are reached
 * through db::Field handles, and a typical case goes through open, then edit or append, then
 * setValue or setText, then post. Cached datasets need db::saveUpdates after that before the table
 * changes. Expected texts follow Brazilian habits: a decimal comma, dots between thousands, Sim
 * and Não.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/db/memorydataset.h"
#include "platform/util/validationerror.h"
#include "tests/db/datasetfixture.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

// Field events, display formats, defaults, Booleans, re-reading written rows,
// client-side order and copies.

using datasettest::DataSetTest;
using db::FieldType;

namespace {

// Sets only what nearly all fields need. Precision, scale, format, default and kind keep the
// defaults of FieldDef, so a caller that needs them sets them on the result before addField. The
// name is read as Latin-1, so accented names written in UTF-8 would come out wrong.
db::FieldDef fieldDef(const char* name, FieldType type, int size = 0)
{
    db::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

using FieldEventTest = DataSetTest;

TEST_F(FieldEventTest, ARefusedValueLeavesTheRowAsItWasAndAnAcceptedOneIsChangedOnce)
{
    auto ds = itemDataSet();
    ds->open();
    QStringList log;
    db::Field valor = ds->field(QStringLiteral("Valor"));
    // Runs before the value is stored, and throwing from it is how a value is refused. By then the
    // typed text is already a Decimal at the field's scale: "-3" arrives as -3.00.
    valor.events().onValidate = [&log](const db::Field& f, const QVariant& v) {
        // The field still holds the old value while the new one is judged.
        log.append(QStringLiteral("validate %1 -> %2")
                       .arg(f.asString(), v.value<db::Decimal>().toString()));
        if (v.value<db::Decimal>().isNegative())
            throw db::DbError(db::DbError::Kind::Other, QString(),
                              QStringLiteral("Valor negativo."));
    };
    // Runs once the new value is in place, so f.asString() gives 7,25 here and not 10,50.
    valor.events().onChange = [&log](const db::Field& f) {
        log.append(QStringLiteral("change ") + f.asString());
    };
    ds->edit();
    EXPECT_THROW(valor.setValue(QStringLiteral("-3")), db::DbError);
    EXPECT_EQ(valor.asString(), QStringLiteral("10,50"));
    valor.setValue(QStringLiteral("7,25"));
    // The refused -3 leaves a validate entry and no change entry. The second validate still starts
    // from 10,50, which shows that the refusal left nothing behind. The field writes its text with
    // a comma, Decimal::toString with a dot.
    EXPECT_EQ(log, (QStringList{QStringLiteral("validate 10,50 -> -3.00"),
                                QStringLiteral("validate 10,50 -> 7.25"),
                                QStringLiteral("change 7,25")}));
    ds->post();
    db::saveUpdates(db, {ds.get()});
    // Reads the table with a statement of its own, so the check does not rest on what the dataset
    // holds in memory.
    EXPECT_EQ(value("SELECT Valor FROM T_ITEM WHERE Cod = 1").toString().toDouble(), 7.25);

    // The handlers stay with the field when the query is read again.
    ds->close();
    ds->open();
    ds->edit();
    // Asks for the field anew instead of using valor: the handler must belong to the dataset's
    // field, not to the handle it was set through.
    EXPECT_THROW(ds->field(QStringLiteral("Valor")).setValue(-1), db::DbError);
    EXPECT_EQ(ds->field(QStringLiteral("Valor")).asString(), QStringLiteral("7,25"));
}

// A name asked before is found again, in any case, where the statement read
// next puts it; a name the new statement lacks is not found.
TEST_F(FieldEventTest, NamesFollowTheColumnsOfTheStatementReadLast)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor FROM T_ITEM ORDER BY Cod"));
    ds.open();
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("Nome")), 1);
    // Looks the name up under the first statement, where it is column 2. The next statement has
    // only columns 0 and 1, so a position remembered from here would point past its end.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("VALOR")), 2);
    ds.close();
    ds.setSql(QStringLiteral("SELECT Nome, Cod FROM T_ITEM ORDER BY Cod"));
    ds.open();
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("Nome")), 0);
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("nome")), 0);
    // An absent name gives -1 from fieldIndex, not an exception.
    EXPECT_EQ(ds.fieldIndex(QStringLiteral("VALOR")), -1);
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), ds.field(0).asString());
}

TEST(FieldTextTest, GetAndSetTextHandlersReplaceTheDefaultText)
{
    db::MemoryDataSet ds;
    ds.addField(fieldDef("Sexo", FieldType::String, 1));
    ds.open();
    db::Field sexo = ds.field(QStringLiteral("Sexo"));
    // Null has to be tested first: its text is not "F", so it would otherwise show as "Masculino".
    // The handler changes only the shown text, and asString still gives the stored letter.
    sexo.events().onGetText = [](const db::Field& f) {
        return f.isNull()                           ? QString()
               : f.asString() == QLatin1String("F") ? QStringLiteral("Feminino")
                                                    : QStringLiteral("Masculino");
    };
    // Turns what is typed into what is stored: "masculino" is cut to "m" and raised to "M", which
    // fits the field's size of 1. It stores through setValue, as calling setText here would come
    // back to this handler.
    sexo.events().onSetText = [](const db::Field& f, const QString& text) {
        f.setValue(text.left(1).toUpper());
    };
    ds.appendRecord({"F"});
    EXPECT_EQ(sexo.displayText(), QStringLiteral("Feminino"));
    EXPECT_EQ(ds.textAt(0, 0), QStringLiteral("Feminino")); // grids show the same text
    ds.edit();
    sexo.setText(QStringLiteral("masculino"));
    EXPECT_EQ(sexo.asString(), QStringLiteral("M"));
    EXPECT_EQ(sexo.displayText(), QStringLiteral("Masculino"));
}

// One value, the format it is shown with and the text expected. Decimals are given as text with a
// dot, so no binary fraction comes between the case and the field.
struct FormatCase
{
    const char* label;
    FieldType type;
    const char* format;
    QVariant value;
    const char* shown;
    bool readsBack; // setText(shown) gives the value again
};

TEST(DisplayFormatTest, ValuesShowInTheirFormatAndTypedTextReadsBack)
{
    // A case reads back only if its text keeps the whole value: 12.25 shown as 12,3 has lost a
    // digit. The double nearest to 2.675 lies just below it, yet 2,68 is expected, so rounding
    // must go by the decimal digits. "mm" means the month in a date but minutes after "hh".
    // Padding counts digits without the sign, hence -007 for three zeros. The month and year case
    // uses day 1 because the text carries no day.
    const FormatCase cases[] = {
        {"money", FieldType::Decimal, "#,##0.00", QStringLiteral("1234.56"), "1.234,56", true},
        {"negative millions", FieldType::Decimal, "#,##0.00", QStringLiteral("-1234567.5"),
         "-1.234.567,50", true},
        {"small", FieldType::Decimal, "#,##0.00", QStringLiteral("0.5"), "0,50", true},
        {"currency prefix", FieldType::Decimal, "R$ #,##0.00", QStringLiteral("5"), "R$ 5,00",
         true},
        {"optional decimals", FieldType::Decimal, "0.##", QStringLiteral("1.50"), "1,5", true},
        {"optional decimals of a whole", FieldType::Decimal, "0.##", QStringLiteral("2"), "2",
         true},
        {"suffix", FieldType::Decimal, "0.0 %", QStringLiteral("12.25"), "12,3 %", false},
        {"float rounded", FieldType::Float, "0.00", 2.675, "2,68", false},
        {"integer grouped", FieldType::Integer, "#,##0", 1234567, "1.234.567", true},
        {"zero-padded code", FieldType::Integer, "00000000", 1310100, "01310100", true},
        {"zero-padded negative", FieldType::Integer, "000", -7, "-007", true},
        {"date", FieldType::Date, "dd/mm/yyyy", QDate(2024, 3, 5), "05/03/2024", true},
        {"month and year", FieldType::Date, "mm/yyyy", QDate(2024, 3, 1), "03/2024", true},
        {"date and time", FieldType::DateTime, "dd/mm/yyyy hh:nn",
         QDateTime(QDate(2024, 3, 5), QTime(14, 7)), "05/03/2024 14:07", true},
        {"minutes after hours", FieldType::Time, "hh:mm", QTime(9, 45), "09:45", true},
        {"Boolean texts", FieldType::Boolean, "Ativo;Inativo", false, "Inativo", true},
        {"Boolean default", FieldType::Boolean, "", true, "Sim", true},
        {"null", FieldType::Decimal, "#,##0.00", QVariant(), "", true},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.label);
        db::MemoryDataSet ds;
        db::FieldDef d = fieldDef("F", c.type);
        // Two decimals are enough for the values in the table, and 14 digits leave room for the
        // millions.
        if (c.type == FieldType::Decimal) {
            d.precision = 14;
            d.scale = 2;
        }
        d.displayFormat = QString::fromUtf8(c.format);
        ds.addField(d);
        ds.open();
        ds.appendRecord({c.value});
        const db::Field f = ds.field(0);
        EXPECT_EQ(f.displayText(), QString::fromUtf8(c.shown));
        if (!c.readsBack)
            continue;
        // Taken from the field and not from c.value, because the field may hold another type than
        // the case gives: the text "1234.56" is kept as a Decimal.
        const QVariant before = f.value();
        ds.edit();
        f.setText(QString::fromUtf8(c.shown));
        EXPECT_EQ(f.value(), before);
    }
}

TEST(BooleanTextTest, BooleansAreSimAndNaoBothWays)
{
    db::MemoryDataSet ds;
    ds.addField(fieldDef("Ativo", FieldType::Boolean));
    ds.open();
    ds.appendRecord({true});
    ds.appendRecord({false});
    // Appending leaves the last row current, so the first has to be made current before field()
    // can read its true. textAt below names its row and needs no move.
    ds.first();
    EXPECT_EQ(ds.field(QStringLiteral("Ativo")).asString(), QStringLiteral("Sim"));
    EXPECT_EQ(ds.textAt(1, 0), QStringLiteral("Não"));
    // The row starts as true and each text asks for the opposite of the one before, so a setText
    // that did nothing would fail at any step. Case does not matter, for Ã either, and the first
    // letter alone is enough.
    const struct
    {
        const char* typed;
        bool value;
    } typed[] = {{"Não", false}, {"sim", true}, {"NÃO", false}, {"S", true}, {"n", false}};
    ds.edit();
    for (const auto& t : typed) {
        ds.field(QStringLiteral("Ativo")).setText(QString::fromUtf8(t.typed));
        EXPECT_EQ(ds.field(QStringLiteral("Ativo")).asBoolean(), t.value) << t.typed;
    }
    // What a person types that is no Boolean is their mistake, not the program's.
    EXPECT_THROW(ds.field(QStringLiteral("Ativo")).setText(QStringLiteral("talvez")),
                 util::ValidationError);
}

TEST(DefaultValueTest, NewRowsStartWithDefaultsTheNewRecordHookSees)
{
    db::MemoryDataSet ds;
    db::FieldDef cod = fieldDef("Cod", FieldType::Integer);
    db::FieldDef situacao = fieldDef("Situacao", FieldType::String, 10);
    situacao.defaultValue = QStringLiteral("regular");
    db::FieldDef valor = fieldDef("Valor", FieldType::Decimal);
    valor.precision = 10;
    valor.scale = 2;
    // A plain integer is given on purpose: the field brings it to its own type and scale, so it
    // shows as 0,00.
    valor.defaultValue = 0;
    ds.addField(cod);
    ds.addField(situacao);
    ds.addField(valor);
    QString seenByHook;
    // Called during append, after the defaults are in. What it reads from Situacao is therefore
    // "regular" and not empty, and it can fill fields that have no default.
    ds.events().newRecord = [&seenByHook](db::DataSet& d) {
        seenByHook = d.field(QStringLiteral("Situacao")).asString();
        d.field(QStringLiteral("Cod")).setValue(1);
    };
    ds.open();
    ds.append();
    EXPECT_EQ(seenByHook, QStringLiteral("regular"));
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).asString(), QStringLiteral("0,00"));
    // Holds although the hook has also set Cod: values put in by the hook do not mark the row as
    // modified either.
    EXPECT_FALSE(ds.isModified()); // defaults are not the user's typing
    ds.post();
    // A value given replaces the default; a row read is not touched.
    ds.appendRecord({2, "trancado"});
    EXPECT_EQ(ds.field(QStringLiteral("Situacao")).asString(), QStringLiteral("trancado"));
    // The call gave two values for three fields, and the field left out keeps its default.
    EXPECT_EQ(ds.field(QStringLiteral("Valor")).asString(), QStringLiteral("0,00"));
}

// Uses a table with a column that the server fills in by itself, so that a row as posted and the
// same row as stored differ until it is read again.
class RefreshAfterPostTest : public DataSetTest
{
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // The default 'novo' differs from the 'antigo' given to row 1, so a check can tell which
        // of the two a value came from.
        exec("CREATE TABLE T_DEF (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40), "
             "Situacao VARCHAR(10) DEFAULT 'novo' NOT NULL)");
        exec("INSERT INTO T_DEF (Cod, Nome, Situacao) VALUES (1, 'Ana', 'antigo')");
    }

    // Returns the dataset closed, so that the caller can still choose keys and re-reading before
    // it opens it.
    std::unique_ptr<db::QueryDataSet> defDataSet(bool cached)
    {
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT Cod, Nome, Situacao FROM T_DEF ORDER BY Cod"));
        ds->setCachedUpdates(cached);
        // Neither the insert nor the update names Situacao. After a save the dataset can know the
        // server's value only by reading the row again. The OLD_ parameter carries the key as it
        // was read, which finds the row even if Cod is edited.
        ds->setUpdateObject(
            db::UpdateSql(QStringLiteral("UPDATE T_DEF SET Nome = :Nome WHERE Cod = :OLD_Cod"),
                          QStringLiteral("INSERT INTO T_DEF (Cod, Nome) VALUES (:Cod, :Nome)"),
                          QStringLiteral("DELETE FROM T_DEF WHERE Cod = :OLD_Cod")));
        return ds;
    }
};

TEST_F(RefreshAfterPostTest, AWrittenRowShowsWhatTheServerFilledIn)
{
    // The last case is the counterpart: without re-reading, Situacao stays empty in the dataset
    // although the table now holds 'novo'.
    const struct
    {
        const char* label;
        bool cached;
        bool refresh;
        const char* expected;
    } cases[] = {
        {"written at once", false, true, "novo"},
        {"saved from the cache", true, true, "novo"},
        {"without re-reading", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case inserts Cod 2, which would break the primary key if the row of the case before
        // were still there. Row 1 stays.
        exec("DELETE FROM T_DEF WHERE Cod > 1");
        auto ds = defDataSet(c.cached);
        if (c.refresh)
            ds->setRefreshAfterPost(true, QStringLiteral("Cod"));
        ds->open();
        ds->append();
        ds->field(QStringLiteral("Cod")).setValue(2);
        ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Bia"));
        // Without cached updates this already writes the row. With them it only keeps the change
        // until saveUpdates.
        ds->post();
        if (c.cached)
            db::saveUpdates(db, {ds.get()});
        EXPECT_FALSE(ds->updatesPending());
        EXPECT_EQ(ds->field(QStringLiteral("Cod")).asInteger(), 2); // still on the new row
        EXPECT_EQ(ds->field(QStringLiteral("Situacao")).asString(),
                  QString::fromLatin1(c.expected));
        EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("Bia"));
    }
}

TEST_F(RefreshAfterPostTest, AnEditedRowIsReadAgainAndWithoutKeysTheOptionIsRefused)
{
    auto ds = defDataSet(true);
    // Re-reading must find one row by its key, and no key has been named yet. Either setKeyFields
    // beforehand or the second argument, as in the test above, supplies it.
    EXPECT_THROW(ds->setRefreshAfterPost(true), db::DbError);
    ds->setKeyFields(QStringLiteral("Cod"));
    ds->setRefreshAfterPost(true);
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Ana Maria"));
    // Updates are cached here, so the table still has the old Nome. That leaves room for the
    // statement below to change the row before the save.
    ds->post();
    exec("UPDATE T_DEF SET Situacao = 'mudado' WHERE Cod = 1"); // as a trigger would, before the
                                                                // save ends
    db::saveUpdates(db, {ds.get()});
    // Without the second reading this would still be 'antigo', the value read at open. The save
    // itself writes only Nome, so it does not undo 'mudado'.
    EXPECT_EQ(ds->field(QStringLiteral("Situacao")).asString(), QStringLiteral("mudado"));
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana Maria"));
}

// Six rows chosen to be hard to order: a lower-case name among capitals, two names that differ
// only in an accent, and one null. Cod follows the order of insertion, so it identifies a row
// wherever sorting puts it.
class MemoryOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ds.addField(fieldDef("Cod", FieldType::Integer));
        ds.addField(fieldDef("Nome", FieldType::String, 20));
        ds.addField(fieldDef("Grupo", FieldType::Integer));
        ds.open();
        const struct
        {
            int cod;
            const char* nome;
            int grupo;
        } rows[] = {
            {1, "bruno", 1}, {2, "Álvaro", 2}, {3, "Ana", 1}, {4, "Alvaro", 1}, {5, "Bernardo", 2}};
        for (const auto& r : rows)
            ds.appendRecord({r.cod, QString::fromUtf8(r.nome), r.grupo});
        ds.appendRecord({6, QVariant(), 2});
    }

    // Joins the names in the present row order without moving the current row. The null name gives
    // an empty piece, seen as a leading, trailing or doubled comma.
    QString names()
    {
        QStringList out;
        for (int r = 0; r < ds.fetchedCount(); ++r)
            out.append(ds.textAt(r, 1));
        return out.join(QLatin1Char(','));
    }

    db::MemoryDataSet ds;
};

TEST_F(MemoryOrderTest, SortsInPortugueseOrderAndKeepsTheCurrentRow)
{
    // By character code Á would come after bruno; here it stands beside A, and the accent only
    // decides between Alvaro and Álvaro. Null sorts lowest, so it is first ascending and last
    // descending. DESC holds for its own field only: "Grupo DESC;Nome" puts group 2 first but
    // keeps the names ascending within each group.
    const struct
    {
        const char* fields;
        const char* expected;
    } cases[] = {
        {"Nome", ",Alvaro,Álvaro,Ana,Bernardo,bruno"},
        {"Nome DESC", "bruno,Bernardo,Ana,Álvaro,Alvaro,"},
        {"Grupo DESC;Nome", ",Álvaro,Bernardo,Alvaro,Ana,bruno"},
        {"Grupo;Cod desc", "Alvaro,Ana,bruno,,Bernardo,Álvaro"},
    };
    // Ana is made current once, before the loop. The sorts move her to positions 3, 2, 4 and 1,
    // counted from 0, and she must stay current through all of them.
    ASSERT_TRUE(ds.locate(QStringLiteral("Cod"), 3));
    for (const auto& c : cases) {
        ds.sortBy(QString::fromLatin1(c.fields));
        EXPECT_EQ(names(), QString::fromUtf8(c.expected)) << c.fields;
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 3) << c.fields;
    }
    // Both an unknown direction word and an unknown field are refused, not ignored.
    EXPECT_THROW(ds.sortBy(QStringLiteral("Nome DOWN")), db::DbError);
    EXPECT_THROW(ds.sortBy(QStringLiteral("Inexistente")), db::DbError);
}

TEST_F(MemoryOrderTest, AnIndexKeepsRowsInOrderAsTheyArePosted)
{
    // Differs from sortBy in that it lasts: it orders the rows already there and also places those
    // posted later.
    ds.setIndexFields(QStringLiteral("Nome"));
    EXPECT_EQ(names(), QStringLiteral(",Alvaro,Álvaro,Ana,Bernardo,bruno"));
    ds.appendRecord({7, QStringLiteral("Carla"), 1});
    EXPECT_EQ(names(), QStringLiteral(",Alvaro,Álvaro,Ana,Bernardo,bruno,Carla"));
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    ASSERT_TRUE(ds.locate(QStringLiteral("Cod"), 4));
    ds.edit();
    // Changing an indexed field moves the row when it is posted: from second place, as Alvaro, to
    // fourth, between Ana and Bernardo.
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Beatriz"));
    ds.post();
    EXPECT_EQ(names(), QStringLiteral(",Álvaro,Ana,Beatriz,Bernardo,bruno,Carla"));
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 4); // the edited row stays current
    // An empty list drops the index. Aaron would sort ahead of the other names, so finding it last
    // shows that new rows go to the end again.
    ds.setIndexFields(QString());
    ds.appendRecord({8, QStringLiteral("Aaron"), 1});
    EXPECT_TRUE(names().endsWith(QLatin1String("Carla,Aaron")));
}

using CopyTest = DataSetTest;

TEST_F(CopyTest, ACopyTakesFieldsAndRowsOrOnlyTheSelectedOnes)
{
    db::QueryDataSet source(
        db, QStringLiteral("SELECT Cod, Nome, Valor, Dia FROM T_ITEM ORDER BY Cod"));
    db::FieldDef dobro = fieldDef("Dobro", FieldType::Integer);
    // The statement has no such column. The value comes from calcFields below, and both are set up
    // before open.
    dobro.kind = db::FieldKind::Calculated;
    source.addField(dobro);
    source.events().calcFields = [](db::DataSet& d) {
        d.field(QStringLiteral("Dobro")).setValue(d.field(QStringLiteral("Cod")).asInteger() * 2);
    };
    source.setFetchMode(db::FetchMode::Lazy);
    // With lazy reading in packets of two, the copy starts from a source that has not read all its
    // rows. The count of 5 below holds only if copyFrom fetches the rest.
    source.setPacketRows(2);
    source.open();
    // Set on the open dataset, not in a definition given beforehand, so the copy has to take the
    // label as it stands now.
    source.field(QStringLiteral("Nome")).setDisplayLabel(QStringLiteral("Nome do item"));

    db::MemoryDataSet copy;
    copy.copyFrom(source);
    ASSERT_EQ(copy.recordCount(), 5);
    EXPECT_EQ(copy.fieldCount(), 5);
    EXPECT_EQ(copy.field(QStringLiteral("Valor")).type(), FieldType::Decimal);
    EXPECT_EQ(copy.field(QStringLiteral("Nome")).def().label(), QStringLiteral("Nome do item"));
    // The calculated column becomes plain data: its values are copied, 8 for Cod 4, and the copy
    // needs no calcFields handler of its own.
    EXPECT_EQ(copy.field(QStringLiteral("Dobro")).kind(), db::FieldKind::Data);
    ASSERT_TRUE(copy.locate(QStringLiteral("Cod"), 4));
    EXPECT_EQ(copy.field(QStringLiteral("Nome")).asString(), QStringLiteral("Álvaro"));
    EXPECT_EQ(copy.field(QStringLiteral("Valor")).asString(), QStringLiteral("12345678901,23"));
    EXPECT_EQ(copy.field(QStringLiteral("Dia")).asDate(), QDate(2024, 1, 4));
    EXPECT_EQ(copy.field(QStringLiteral("Dobro")).asInteger(), 8);
    // Copied rows count as rows read, not as insertions waiting to be saved.
    EXPECT_FALSE(copy.updatesPending());

    // The search dialog's multiple selection; the copy keeps its own index.
    for (int cod : {5, 2}) {
        ASSERT_TRUE(source.locate(QStringLiteral("Cod"), cod));
        // Marks the current row, hence the locate before it. The mark stays when the next locate
        // moves away.
        source.setSelected(true);
    }
    copy.setIndexFields(QStringLiteral("Nome"));
    copy.copyFrom(source, true);
    // The second copy replaces the five earlier rows instead of adding to them. In the source's
    // order by Cod the names would be bruno,Bernardo; the index set before the copy turns them
    // round.
    EXPECT_EQ(names(copy), QStringLiteral("Bernardo,bruno"));
}

using GridSortTest = DataSetTest;

TEST_F(GridSortTest, SortingByAColumnOrdersEveryRowAndKeepsTheCurrentOne)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor FROM T_ITEM ORDER BY Cod"));
    ds.setFetchMode(db::FetchMode::Lazy);
    // Only part of the rows is in memory when the model is made. Sorting just those would give a
    // wrong order, so the five names expected below also show that sort reads the rest first.
    ds.setPacketRows(2);
    ds.open();
    db::DataSetModel model(&ds);
    // Watches the model's signals while it is sorted and aborts the run if they break the rules of
    // Qt's item models.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(ds.locate(QStringLiteral("Cod"), 3));
    const struct
    {
        int column;
        Qt::SortOrder order;
        const char* expected;
    } cases[] = {
        {1, Qt::AscendingOrder, "Álvaro,Ana,Bernardo,bruno,Carla"},
        {2, Qt::DescendingOrder, "Álvaro,Ana,Carla,Bernardo,bruno"},
        {0, Qt::DescendingOrder, "Bernardo,Álvaro,Carla,bruno,Ana"},
    };
    for (const auto& c : cases) {
        model.sort(c.column, c.order);
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown.append(model.data(model.index(r, 1)).toString());
        EXPECT_EQ(shown.join(QLatin1Char(',')), QString::fromUtf8(c.expected)) << c.column;
        EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 3) << c.column;
        // recNo counts from 1 and model rows from 0. Sorted by name, Carla is the fifth record and
        // so model row 4; the model and the dataset must agree on that place.
        EXPECT_EQ(model.data(model.index(ds.recNo() - 1, 0)).toString(), QStringLiteral("3"));
    }
}

} // namespace

namespace {

// Time stamps as the engines write them, and texts that only look like one.
TEST(DialectDates, TimeStampTextsAreReadExactlyOrNotAtAll)
{
    // An empty QDateTime marks a text that must be refused. 2024 is a leap year and 2023 is not,
    // so only the first 29 February exists. Hour 24 is refused and not carried over to the next
    // day. A stray character at the end spoils the whole text, so no time is made from the part
    // before it. A missing time means midnight, and missing seconds mean zero.
    const struct
    {
        const char* text;
        QDateTime want;
    } cases[] = {
        {"2024-02-29 23:59:58.123", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123))},
        {"2024-02-29T08:05:00", QDateTime(QDate(2024, 2, 29), QTime(8, 5))},
        {"2024-03-01 10:30", QDateTime(QDate(2024, 3, 1), QTime(10, 30))},
        {"2024-03-01", QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"2023-02-29 10:00:00", QDateTime()},
        {"2024-01-01 24:00:00", QDateTime()},
        {"2024-01-01 10:00:0x", QDateTime()},
        {"2024-01-01 10:00:00.12x", QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::Dialect::toDateTime(QString::fromLatin1(c.text)), c.want) << c.text;
}

} // namespace
