#include "platform/db/connection.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "tests/ui/dbfixture.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using dbtest::fieldDef;

namespace {

// Everything that may point at a dataset: a data source with a grid and an
// edit, a grid model of its own, a dataset with a lookup field into it, a
// lookup combo listing it, and a detail following it.
struct Users
{
    explicit Users(db::DataSet* ds)
    {
        source = std::make_unique<ui::DataSource>(ds);
        grid = std::make_unique<ui::DBGrid>();
        grid->setDataSource(source.get());
        edit = std::make_unique<ui::DBEdit>();
        edit->setDataSource(source.get());
        edit->setDataField(QStringLiteral("Nome"));
        combo = std::make_unique<ui::DBLookupComboBox>();
        combo->setListSource(source.get());
        model = std::make_unique<db::DataSetModel>(ds);

        lookupUser = std::make_unique<db::MemoryDataSet>();
        lookupUser->addField(fieldDef("CodCurso", db::FieldType::Integer));
        db::FieldDef curso = fieldDef("Curso", db::FieldType::String);
        curso.kind = db::FieldKind::Lookup;
        curso.keyFields = QStringLiteral("CodCurso");
        curso.lookupDataSet = ds;
        curso.lookupKeyFields = QStringLiteral("CodCurso");
        curso.lookupResultField = QStringLiteral("Nome");
        lookupUser->addField(curso);
        lookupUser->open();
        lookupUser->appendRecord({10});

        detail = std::make_unique<db::MemoryDataSet>();
        detail->addField(fieldDef("CodCurso", db::FieldType::Integer));
        detail->setMasterSource(ds, {QStringLiteral("CodCurso")});
        detail->open();
    }

    std::unique_ptr<ui::DataSource> source;
    std::unique_ptr<ui::DBGrid> grid;
    std::unique_ptr<ui::DBEdit> edit;
    std::unique_ptr<ui::DBLookupComboBox> combo;
    std::unique_ptr<db::DataSetModel> model;
    std::unique_ptr<db::MemoryDataSet> lookupUser;
    std::unique_ptr<db::MemoryDataSet> detail;
};

std::unique_ptr<db::MemoryDataSet> makeCourses()
{
    auto ds = std::make_unique<db::MemoryDataSet>();
    ds->addField(fieldDef("CodCurso", db::FieldType::Integer));
    ds->addField(fieldDef("Nome", db::FieldType::String, 40));
    ds->open();
    ds->appendRecord({10, "Matemática"});
    ds->appendRecord({20, "Física"});
    ds->first();
    return ds;
}

// Run under valgrind or AddressSanitizer these show no invalid access.
TEST(LifetimeTest, DataSetDestroyedBeforeItsUsers)
{
    auto courses = makeCourses();
    Users users(courses.get());
    ASSERT_EQ(users.lookupUser->field(QStringLiteral("Curso")).asString(),
              QStringLiteral("Matemática"));
    ASSERT_EQ(users.grid->model()->rowCount(), 2);
    ASSERT_EQ(users.edit->text(), QStringLiteral("Matemática"));

    courses.reset();
    // The controls hear of it from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(users.source->dataSet(), nullptr);
    EXPECT_FALSE(users.source->isActive());
    EXPECT_EQ(users.model->dataSet(), nullptr);
    EXPECT_EQ(users.model->rowCount(), 0);
    EXPECT_EQ(users.model->columnCount(), 0);
    EXPECT_TRUE(users.grid->model() == nullptr || users.grid->model()->rowCount() == 0);
    EXPECT_EQ(users.edit->text(), QString());
    EXPECT_TRUE(users.lookupUser->field(QStringLiteral("Curso")).isNull());
    EXPECT_EQ(users.detail->masterSource(), nullptr);
    users.detail->first(); // still usable on its own
    users.lookupUser->first();

    // Bound again to a new dataset, everything works.
    auto again = makeCourses();
    users.source->setDataSet(again.get());
    EXPECT_EQ(users.grid->model()->rowCount(), 2);
    EXPECT_EQ(users.edit->text(), QStringLiteral("Matemática"));
}

TEST(LifetimeTest, UsersDestroyedBeforeTheDataSet)
{
    auto courses = makeCourses();
    {
        Users users(courses.get());
        // In every order: each user lets go of the dataset on its own.
        users.grid.reset();
        users.detail.reset();
        users.source.reset();
        users.model.reset();
    }
    // The dataset holds no pointer to them: moving and changing notify no one.
    courses->next();
    courses->edit();
    courses->field(QStringLiteral("Nome")).setValue(QStringLiteral("Química"));
    courses->post();
    courses->close();
    courses.reset();
}

TEST(LifetimeTest, DetailAndMasterLetGoOfEachOther)
{
    auto master = makeCourses();
    auto detail = std::make_unique<db::MemoryDataSet>();
    detail->addField(fieldDef("CodCurso", db::FieldType::Integer));
    detail->setMasterSource(master.get(), {QStringLiteral("CodCurso")});
    detail->open();
    detail.reset();
    master->next(); // would tell the destroyed detail
    auto second = std::make_unique<db::MemoryDataSet>();
    second->addField(fieldDef("CodCurso", db::FieldType::Integer));
    second->setMasterSource(master.get(), {QStringLiteral("CodCurso")});
    second->open();
    master.reset();
    EXPECT_EQ(second->masterSource(), nullptr);
    second->setMasterSource(nullptr, {});
}

// A window's shape: a query declared before the generated form that its
// handlers read, and the grid, its model and a data source living on as the
// window's children. Destroyed, the query reaches none of its handlers: the
// form is already gone then.
class Window : public QWidget
{
public:
    struct Form
    {
        ui::DBGrid* grid = nullptr;
        ui::DBEdit* edit = nullptr;
    };

    Window(const QSqlDatabase& database, int* heard)
        : query(database, QStringLiteral("SELECT 1 AS Codigo, 'Ana' AS Nome"))
    {
        form = std::make_unique<Form>();
        form->grid = new ui::DBGrid(this);
        form->edit = new ui::DBEdit(this);
        auto* source = new ui::DataSource(&query, this);
        form->grid->setDataSource(source);
        form->edit->setDataSource(source);
        form->edit->setDataField(QStringLiteral("Nome"));
        query.open();
        connect(form->grid->model(), &QAbstractItemModel::modelReset, this, [this, heard] {
            ++*heard;
            form->grid->setMinimumWidth(form->grid->horizontalHeader()->length());
        });
        connect(source, &ui::DataSource::recordChanged, this, [this, heard] {
            ++*heard;
            form->edit->setToolTip(form->edit->text());
        });
        connect(source, &ui::DataSource::stateChanged, this, [this, heard] {
            ++*heard;
            form->grid->setEnabled(true);
        });
    }

    db::QueryDataSet query;
    std::unique_ptr<Form> form;
};

TEST(LifetimeTest, AWindowsQueryDestroyedWithItReachesNoneOfItsHandlers)
{
    const QString name = QStringLiteral("lifetime-window");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(database.open());
        int heard = 0;
        auto window = std::make_unique<Window>(database, &heard);
        window->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->form->edit->text(), QStringLiteral("Ana"));
        // Reading again is heard, as it should be.
        window->query.close();
        window->query.open();
        ASSERT_GT(heard, 0);

        heard = 0;
        window.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, 0);
    }
    // The program's own close: it lets go of the statements kept for the
    // connection first, without which the connection stays open and leaks.
    db::closeConnection(name);
}

// A failing dataset for the grid: its rows cannot be fetched.
class FailingDataSet : public db::MemoryDataSet
{
public:
    int fetches = 0;
    bool broken = false;

protected:
    bool doHasMore() const override { return broken; }
    int doFetch(int) override
    {
        ++fetches;
        throw db::DbError(db::DbError::Kind::Connection, QStringLiteral("08006"),
                          QStringLiteral("a conexão caiu"));
    }
};

class GridFetchErrorTest : public dbtest::Records
{
};

TEST_F(GridFetchErrorTest, FetchErrorIsShownAndTheGridStaysUsable)
{
    FailingDataSet failing;
    failing.addField(fieldDef("Nome", db::FieldType::String, 10));
    failing.open();
    failing.broken = true;
    ui::DataSource failingSource(&failing);
    ui::DBGrid grid;
    grid.resize(300, 200);
    grid.setDataSource(&failingSource);
    grid.show();
    // The view asks for rows as it lays out; nothing escapes into it.
    ASSERT_NO_THROW({
        if (grid.model()->canFetchMore({}))
            grid.model()->fetchMore({});
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(messages(), QStringList{QStringLiteral("a conexão caiu")});
    // No second attempt until the dataset is read again.
    const int fetches = failing.fetches;
    EXPECT_FALSE(grid.model()->canFetchMore({}));
    QCoreApplication::processEvents();
    EXPECT_EQ(failing.fetches, fetches);

    // The grid still shows another dataset.
    failingSource.setDataSet(&people);
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

} // namespace
