#include "platform/db/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbnavigator.h"
#include "platform/ui/dbwidgets.h"
#include "tests/ui/dbfixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using db::DataSetState;
using dbtest::Records;

class DBGridTest : public Records
{
protected:
    DBGridTest()
    {
        grid.resize(600, 300);
        grid.setDataSource(&source);
        grid.show();
    }

    int viewRow() const { return grid.currentIndex().isValid() ? grid.currentIndex().row() : -1; }
    QList<int> viewSelection() const
    {
        QList<int> rows;
        for (const QModelIndex& i : grid.selectionModel()->selectedRows())
            rows.append(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QList<qlonglong> selectedCodes()
    {
        QList<qlonglong> codes;
        const db::Bookmark here = people.bookmark();
        for (const db::Bookmark& b : people.selectedBookmarks()) {
            people.gotoBookmark(b);
            codes.append(people.field("Codigo").asInteger());
        }
        people.gotoBookmark(here);
        return codes;
    }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    ui::DBGrid grid;
};

TEST_F(DBGridTest, ShowsTheFieldsByTheirLabels)
{
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Bruno");
}

TEST_F(DBGridTest, TheCurrentRowFollowsTheCursor)
{
    EXPECT_EQ(viewRow(), 0);
    people.next();
    EXPECT_EQ(viewRow(), 1);
    EXPECT_EQ(viewSelection(), QList<int>{1});
    people.last();
    EXPECT_EQ(viewRow(), 2);
    people.deleteRecord();
    EXPECT_EQ(viewRow(), 1);
    people.append();
    EXPECT_EQ(viewRow(), 2);
    people.cancel();
    EXPECT_EQ(viewRow(), 1);

    // Read again: the view is reset and finds the cursor.
    people.setFilter([](db::DataSet& ds) { return ds.field("Codigo").asInteger() != 1; });
    people.setFiltered(true);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(viewRow(), 0);
    people.close();
    EXPECT_EQ(viewRow(), -1);
}

TEST_F(DBGridTest, ClickingARowMovesTheCursor)
{
    click(2);
    EXPECT_EQ(people.recNo(), 3);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(people.recNo(), 2);

    // Moving posts the record being edited, with what its controls hold.
    ui::DBEdit nome;
    nome.setDataSource(&source);
    nome.setDataField(QStringLiteral("Nome"));
    nome.end(false); // appended, after the loaded text
    QTest::keyClicks(&nome, QStringLiteral("!"));
    click(0);
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_EQ(people.state(), DataSetState::Browse);
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Bruno!");
}

TEST_F(DBGridTest, ARefusedRecordKeepsTheCursorAndTheGridWhereTheyAre)
{
    ui::DBEdit codigo;
    codigo.setDataSource(&source);
    codigo.setDataField(QStringLiteral("Codigo"));
    codigo.end(false); // appended, after the loaded text
    QTest::keyClicks(&codigo, QStringLiteral("x"));
    click(2);
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(codigo.text(), "1x");
    EXPECT_EQ(messages(), QStringList{"'1x' não é um valor válido para o campo Código."});

    // A record the dataset will not post (a required field left empty).
    codigo.selectAll();
    QTest::keyClick(&codigo, Qt::Key_Backspace);
    click(2);
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(messages().last(), "Campo 'Código' deve ser preenchido!");
}

TEST_F(DBGridTest, MultiSelectionIsTheDataSetsSelection)
{
    grid.setMultiSelect(true);
    click(0);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selectedCodes(), (QList<qlonglong>{1, 3}));
    EXPECT_EQ(people.recNo(), 3);

    click(0, Qt::ControlModifier); // off again
    EXPECT_EQ(selectedCodes(), QList<qlonglong>{3});

    // Moving the cursor by code keeps the selection.
    people.first();
    EXPECT_EQ(viewRow(), 0);
    EXPECT_EQ(viewSelection(), QList<int>{2});

    // A reset view shows the selection the dataset kept.
    people.setFilter([](db::DataSet& ds) { return ds.field("Codigo").asInteger() != 2; });
    people.setFiltered(true);
    EXPECT_EQ(viewSelection(), QList<int>{1});
    EXPECT_EQ(selectedCodes(), QList<qlonglong>{3});

    click(0);
    EXPECT_EQ(selectedCodes(), QList<qlonglong>{1});
}

TEST_F(DBGridTest, FollowsTheDataSourcesDataSet)
{
    source.setDataSet(&courses);
    ASSERT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Matemática");
    courses.next();
    EXPECT_EQ(viewRow(), 1);
    source.setDataSet(nullptr);
    EXPECT_EQ(grid.dataSetModel(), nullptr);
    EXPECT_EQ(viewRow(), -1);
}

// A re-read keeps the header's sections (a dragged column stays where it
// was put); a statement of other fields makes them again without reading
// the old ones.
TEST_F(DBGridTest, AReReadKeepsTheHeaderAndOtherFieldsRemakeIt)
{
    QHeaderView* header = grid.horizontalHeader();
    header->moveSection(0, 2);
    people.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    ASSERT_EQ(grid.model()->columnCount(), 8);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(grid.dataSetModel()->fieldIndexOfColumn(0), -1);
    people.open();
    people.appendRecord({4, "Davi"});
    EXPECT_EQ(header->visualIndex(0), 2);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Davi");

    people.copyFrom(courses);
    ASSERT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Física");
    EXPECT_EQ(viewRow(), 0);
}

// With its columns moved, a narrow grid opens on its leftmost column, not
// scrolled sideways to the first field's.
TEST_F(DBGridTest, ARowStartsAtTheLeftmostColumnShown)
{
    grid.resize(250, 300);
    grid.horizontalHeader()->moveSection(0, 7);
    people.close();
    people.open();
    people.appendRecord({4, "Davi"});
    QApplication::processEvents();
    EXPECT_EQ(grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.currentIndex().column(), grid.horizontalHeader()->logicalIndex(0));
}

// A column is never narrower than its heading as drawn, a narrow field
// under a long heading or one of wide letters included; the column sorted
// by a click keeps its heading whole beside the arrow.
TEST_F(DBGridTest, EveryColumnIsAtLeastAsWideAsItsHeading)
{
    db::MemoryDataSet periodos;
    for (const auto& [nome, titulo] :
         {std::pair{"NrSemanas", "Nr Semanas"}, std::pair{"Periodicidade", "Periodicidade"},
          std::pair{"Largas", "MMWW"}}) {
        db::FieldDef f = dbtest::fieldDef(nome, db::FieldType::String, 1);
        f.displayLabel = QString::fromLatin1(titulo);
        periodos.addField(f);
    }
    periodos.open();
    periodos.appendRecord({"1", "T", "M"});
    periodos.appendRecord({"2", "A", "W"});
    ui::DataSource fonte{&periodos};
    grid.setDataSource(&fonte);
    QApplication::processEvents();
    const QHeaderView* titulos = grid.horizontalHeader();
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(grid.columnWidth(c), titulos->sectionSizeHint(c))
            << grid.model()->headerData(c, Qt::Horizontal).toString().toStdString();
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(1) + 4, titulos->height() / 2));
    ASSERT_TRUE(titulos->isSortIndicatorShown());
    EXPECT_EQ(titulos->sortIndicatorSection(), 1);
    EXPECT_GE(grid.columnWidth(1), titulos->sectionSizeHint(1));
    grid.setDataSource(&source);
}

// The row numbers' column is as wide as the widest number shown and follows
// the rows and the font.
TEST_F(DBGridTest, TheRowNumbersWidenWithTheirDigitsAndTheFont)
{
    QHeaderView* numeros = grid.verticalHeader();
    QApplication::processEvents();
    const int tres = numeros->width();
    for (int i = 4; i <= 1000; ++i)
        people.appendRecord({i, QStringLiteral("P%1").arg(i)});
    QApplication::processEvents();
    const int mil = numeros->width();
    EXPECT_GT(mil, tres);
    QFont maior = grid.font();
    maior.setPointSizeF(maior.pointSizeF() * 2);
    grid.setFont(maior);
    QApplication::processEvents();
    EXPECT_GT(numeros->width(), mil);
    grid.setFont(QFont());
    people.close();
    people.open();
    people.appendRecord({1, "Ana"});
    QApplication::processEvents();
    EXPECT_LT(numeros->width(), mil);
}

class DBNavigatorTest : public Records
{
protected:
    DBNavigatorTest() { navigator.setDataSource(&source); }

    // First, prior, next and last: enabled as a string of 1s and 0s.
    QString enabled() const
    {
        QString s;
        for (auto b : {ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next,
                       ui::DBNavigator::Last})
            s += navigator.button(b)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    void press(ui::DBNavigator::Button b)
    {
        QTest::mouseClick(navigator.button(b), Qt::LeftButton);
    }

    ui::DBNavigator navigator;
};

TEST_F(DBNavigatorTest, ButtonsAreNamedAndHinted)
{
    const struct
    {
        ui::DBNavigator::Button button;
        const char* name;
        const char* hint;
    } cases[] = {
        {ui::DBNavigator::First, "nbFirst", "Primeiro"},
        {ui::DBNavigator::Prior, "nbPrior", "Anterior"},
        {ui::DBNavigator::Next, "nbNext", "Próximo"},
        {ui::DBNavigator::Last, "nbLast", "Último"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(navigator.findChild<QToolButton*>(QString::fromLatin1(c.name)),
                  navigator.button(c.button));
        EXPECT_EQ(navigator.button(c.button)->toolTip(), QString::fromUtf8(c.hint));
    }
}

TEST_F(DBNavigatorTest, MovesAndDisablesAtTheEnds)
{
    const struct
    {
        ui::DBNavigator::Button press;
        int recNo;
        const char* enabled;
    } steps[] = {
        {ui::DBNavigator::Next, 2, "1111"},
        {ui::DBNavigator::Next, 3, "1111"},
        {ui::DBNavigator::Next, 3, "1100"}, // tried past the end: eof
        {ui::DBNavigator::Prior, 2, "1111"},
        {ui::DBNavigator::First, 1, "0011"},
        {ui::DBNavigator::Last, 3, "1100"},
        {ui::DBNavigator::Prior, 2, "1111"},
        {ui::DBNavigator::Prior, 1, "1111"},
        {ui::DBNavigator::Prior, 1, "0011"}, // tried before the start: bof
    };
    EXPECT_EQ(enabled(), "0011");
    for (const auto& s : steps) {
        press(s.press);
        EXPECT_EQ(people.recNo(), s.recNo) << s.press;
        EXPECT_EQ(enabled(), QString::fromLatin1(s.enabled)) << s.press << " to " << s.recNo;
    }
}

TEST_F(DBNavigatorTest, FollowsMovesMadeElsewhere)
{
    people.last();
    EXPECT_EQ(enabled(), "1100");
    people.prior();
    EXPECT_EQ(enabled(), "1111");
    people.setRecNo(1);
    EXPECT_EQ(enabled(), "1111");
    people.prior();
    EXPECT_EQ(enabled(), "0011");
    people.moveBy(5);
    EXPECT_EQ(enabled(), "1100");
    people.emptyDataSet();
    EXPECT_EQ(enabled(), "0000");
    people.close();
    EXPECT_EQ(enabled(), "0000");
    people.open();
    people.appendRecord({1, "Ana"});
    people.first();
    EXPECT_EQ(enabled(), "0011");

    navigator.setDataSource(nullptr);
    EXPECT_EQ(enabled(), "0000");
    {
        ui::DataSource gone(&people);
        navigator.setDataSource(&gone);
        EXPECT_EQ(enabled(), "0011");
    }
    EXPECT_EQ(enabled(), "0000");
}

TEST_F(DBNavigatorTest, MovingPostsWhatTheControlsHoldOrStays)
{
    ui::DBEdit codigo;
    codigo.setDataSource(&source);
    codigo.setDataField(QStringLiteral("Codigo"));
    codigo.end(false); // appended, after the loaded text
    QTest::keyClicks(&codigo, QStringLiteral("0"));
    press(ui::DBNavigator::Next);
    EXPECT_EQ(people.recNo(), 2);
    EXPECT_EQ(people.state(), DataSetState::Browse);
    people.prior();
    EXPECT_EQ(people.field("Codigo").asInteger(), 10);

    codigo.end(false); // appended, after the loaded text
    QTest::keyClicks(&codigo, QStringLiteral("x"));
    press(ui::DBNavigator::Next);
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_EQ(codigo.text(), "10x");
    EXPECT_EQ(messages(), QStringList{"'10x' não é um valor válido para o campo Código."});

    // A refusal of the dataset itself is shown too; the record stays in edit.
    codigo.selectAll();
    QTest::keyClick(&codigo, Qt::Key_Backspace);
    press(ui::DBNavigator::Next);
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_EQ(people.state(), DataSetState::Edit);
    EXPECT_EQ(messages().last(), "Campo 'Código' deve ser preenchido!");
}

// A layout that asks for ten rows gets them even in the smallest window.
TEST_F(Records, MinimumRowsKeepThatManyRowsInView)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new ui::DBGrid(&window);
    grid->setDataSource(&source);
    layout->addWidget(grid);
    const int before = window.minimumSizeHint().height();
    ASSERT_TRUE(grid->setProperty("minimumRows", 10)); // as a window's layout sets it
    window.resize(300, window.minimumSizeHint().height());
    window.show();
    QTest::qWait(10);
    EXPECT_GT(window.minimumSizeHint().height(), before);
    EXPECT_GE(grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(), 10);
}

// The titles are counted before the grid has columns: a window laid out while
// its list is still closed keeps the rows once the list opens.
TEST_F(Records, MinimumRowsCountTheTitlesBeforeTheColumnsExist)
{
    ui::DBGrid grid;
    grid.setMinimumRows(10);
    const int semColunas = grid.minimumSizeHint().height();
    grid.setDataSource(&source);
    ASSERT_GT(grid.horizontalHeader()->count(), 0);
    EXPECT_EQ(grid.minimumSizeHint().height(), semColunas);
}

} // namespace
