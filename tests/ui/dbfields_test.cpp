/*
 * Follows text in both directions between controls and fields, using one record whose three fields
 * have a display format, a pair of text handlers and an edit mask. Typed keys go through the
 * control into the field, and the tests read the stored value first and the redisplayed text after
 * posting. The grid test clicks a heading to sort, and checks that the dataset's cursor and the
 * grid's current row stay on the same person.
 */
#include "platform/db/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "tests/ui/dbfixture.h"

#include <QHeaderView>
#include <QTest>

// Controls show and read text through the field: formats, text handlers,
// edit masks; a grid heading sorts.

namespace {

using dbtest::fieldDef;
using dbtest::Records;

// Replaces the whole text with real key events, so an input mask filters each character as it
// would for a user. The closing Return passes the text to the field, which callers read right
// afterwards.
void retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

class FieldTextInControlsTest : public Records
{
protected:
    FieldTextInControlsTest()
    {
        auto valor = fieldDef("Valor", db::FieldType::Decimal);
        valor.precision = 12;
        valor.scale = 2;
        // The pattern is written with a comma for thousands and a point for decimals, but the text
        // shown uses the Brazilian signs: 1234.56 appears as "1.234,56".
        valor.displayFormat = QStringLiteral("#,##0.00");
        amounts.addField(valor);
        auto sexo = fieldDef("Sexo", db::FieldType::String, 1);
        // Null shows as empty text, "F" as "Feminino" and every other value as "Masculino".
        sexo.events.onGetText = [](const db::Field& f) {
            if (f.isNull())
                return QString();
            return f.asString() == QLatin1String("F") ? QStringLiteral("Feminino")
                                                      : QStringLiteral("Masculino");
        };
        // The reverse of the handler above keeps one capital letter, which fits the field's size
        // of 1: "masculino" is stored as "M".
        sexo.events.onSetText = [](const db::Field& f, const QString& text) {
            f.setValue(text.trimmed().left(1).toUpper());
        };
        amounts.addField(sexo);
        auto cep = fieldDef("Cep", db::FieldType::String, 9);
        // The hyphen is part of the stored text, so a full code takes 9 characters, the size of
        // the field. The underscore after the semicolon marks unfilled places.
        cep.editMask = QStringLiteral("00000-000;_");
        amounts.addField(cep);
        amounts.open();
        amounts.appendRecord({QStringLiteral("1234.56"), "F", "88040-900"});
    }

    db::MemoryDataSet amounts;
    ui::DataSource amountSource{&amounts};
};

TEST_F(FieldTextInControlsTest, AnEditShowsTheFieldsTextAndReadsWhatIsTypedBack)
{
    ui::DBEdit valor;
    valor.setDataSource(&amountSource);
    valor.setDataField(QStringLiteral("Valor"));
    EXPECT_EQ(valor.text(), QStringLiteral("1.234,56"));
    // One decimal is typed and the field's scale of 2 completes it, so 2345678.90 is stored. The
    // edit shows the second decimal once the record is posted.
    retype(&valor, QStringLiteral("2.345.678,9"));
    EXPECT_EQ(amounts.field(QStringLiteral("Valor")).asDecimal().toString(),
              QStringLiteral("2345678.90"));
    amounts.post();
    EXPECT_EQ(valor.text(), QStringLiteral("2.345.678,90"));

    ui::DBEdit sexo;
    sexo.setDataSource(&amountSource);
    sexo.setDataField(QStringLiteral("Sexo"));
    EXPECT_EQ(sexo.text(), QStringLiteral("Feminino"));
    retype(&sexo, QStringLiteral("masculino"));
    EXPECT_EQ(amounts.field(QStringLiteral("Sexo")).asString(), QStringLiteral("M"));
    amounts.post();
    EXPECT_EQ(sexo.text(), QStringLiteral("Masculino"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FieldTextInControlsTest, TheEditAppliesTheFieldsMaskAndAnEmptyMaskIsNoValue)
{
    ui::DBEdit cep;
    cep.setDataSource(&amountSource);
    cep.setDataField(QStringLiteral("Cep"));
    EXPECT_EQ(cep.inputMask(), QStringLiteral("00000-000;_"));
    EXPECT_EQ(cep.text(), QStringLiteral("88040-900"));
    // The letters are dropped, leaving 8801234: five digits fill the places before the hyphen and
    // two follow it, which gives "88012-34".
    retype(&cep, QStringLiteral("88x01a234")); // the mask lets digits only through
    EXPECT_EQ(amounts.field(QStringLiteral("Cep")).asString(), QStringLiteral("88012-34"));
    // With every digit erased, the mask's hyphen is all that is left. That must be stored as null,
    // not as the text "-".
    cep.selectAll();
    QTest::keyClick(&cep, Qt::Key_Backspace);
    QTest::keyClick(&cep, Qt::Key_Return);
    EXPECT_TRUE(amounts.field(QStringLiteral("Cep")).isNull());

    // Bound to a field without a mask, the edit drops it; the date edit keeps its own.
    cep.setDataField(QStringLiteral("Valor"));
    EXPECT_TRUE(cep.inputMask().isEmpty());
    // The same unmasked field is used for both controls, so the difference comes from the control:
    // the date edit's mask is its own and not the field's.
    ui::DBDateEdit date;
    date.setDataSource(&amountSource);
    date.setDataField(QStringLiteral("Valor"));
    EXPECT_FALSE(date.inputMask().isEmpty());
}

using GridHeadingTest = Records;

TEST_F(GridHeadingTest, ClickingAHeadingSortsAndASecondClickReversesKeepingTheCurrentRow)
{
    ui::DBGrid grid;
    grid.resize(600, 300);
    grid.setDataSource(&source);
    grid.show();
    // The cursor starts away from the first row, so a sort that sent it back to the top would be
    // noticed.
    ASSERT_TRUE(people.locate(QStringLiteral("Nome"), QStringLiteral("Bruno")));
    const int nomeColumn = 1;
    ASSERT_EQ(grid.model()->headerData(nomeColumn, Qt::Horizontal).toString(),
              QStringLiteral("Nome"));
    // Reads the names through the grid's model, so the order compared is the one the grid shows.
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            out.append(grid.model()->index(r, nomeColumn).data().toString());
        return out.join(QLatin1Char(','));
    };
    // A point just inside the Nome heading, in the coordinates of the header's viewport, which
    // receives the clicks.
    const QPoint heading(grid.horizontalHeader()->sectionViewportPosition(nomeColumn) + 5, 5);
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, heading);
    EXPECT_EQ(names(), QStringLiteral("Ana,Bruno,Carla"));
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, heading);
    EXPECT_EQ(names(), QStringLiteral("Carla,Bruno,Ana"));
    EXPECT_EQ(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(people.field("Nome").asString(), QStringLiteral("Bruno"));
    // Record numbers start at 1 and grid rows at 0, so Bruno's record 2 is row 1.
    EXPECT_EQ(grid.currentIndex().row(), people.recNo() - 1);

    people.last();
    // Sorting through the model, without a click, must keep the current record too. Codigo
    // descending is 3, 2, 1, so Ana comes last, at row 2.
    grid.dataSetModel()->sort(0, Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringLiteral("Carla,Bruno,Ana"));
    EXPECT_EQ(people.field("Nome").asString(), QStringLiteral("Ana"));
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

} // namespace
