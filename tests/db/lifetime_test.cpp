#include "platform/db/datasetmodel.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;

namespace {

class LifetimeDbTest : public DataSetTest
{
protected:
    std::unique_ptr<db::QueryDataSet> names()
    {
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM ORDER BY Cod"));
        ds->open();
        return ds;
    }
    // T_LOG rows pointing at T_ITEM by code, with the item's name looked up.
    std::unique_ptr<db::QueryDataSet> logWithLookup(db::DataSet* items)
    {
        exec("INSERT INTO T_LOG (Cod, Texto) VALUES (3, 'x')");
        auto ds =
            std::make_unique<db::QueryDataSet>(db, QStringLiteral("SELECT Cod, Texto FROM T_LOG"));
        db::FieldDef nome;
        nome.name = QStringLiteral("NomeItem");
        nome.type = db::FieldType::String;
        nome.kind = db::FieldKind::Lookup;
        nome.keyFields = QStringLiteral("Cod");
        nome.lookupDataSet = items;
        nome.lookupKeyFields = QStringLiteral("Cod");
        nome.lookupResultField = QStringLiteral("Nome");
        ds->addField(nome);
        ds->open();
        return ds;
    }
};

TEST_F(LifetimeDbTest, QueryDestroyedBeforeAndAfterItsModelAndLookupUsers)
{
    for (const bool dataSetFirst : {true, false}) {
        SCOPED_TRACE(dataSetFirst ? "dataset first" : "users first");
        auto items = names();
        auto model = std::make_unique<db::DataSetModel>(items.get());
        auto log = logWithLookup(items.get());
        auto logModel = std::make_unique<db::DataSetModel>(log.get());
        ASSERT_EQ(model->rowCount(), 5);
        ASSERT_EQ(logModel->data(logModel->index(0, 2)).toString(), QStringLiteral("Carla"));
        if (dataSetFirst) {
            items.reset();
            EXPECT_EQ(model->dataSet(), nullptr);
            EXPECT_EQ(model->rowCount(), 0);
            EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
            EXPECT_TRUE(log->field(QStringLiteral("NomeItem")).isNull());
            EXPECT_EQ(logModel->data(logModel->index(0, 2)).toString(), QString());
        } else {
            model.reset();
            log.reset();
            items->next();
        }
        logModel.reset();
        log.reset();
        model.reset();
        items.reset();
        exec("DELETE FROM T_LOG");
    }
}

// A lazily read query that fails part way: the model reports the error to
// its handler, keeps the rows it has and asks for no more.
TEST_F(LifetimeDbTest, FetchErrorGoesToTheModelsHandler)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    // SQLite steps one row ahead: rows 1 to 3 read, row 4 fails when it is
    // computed (a name is no JSON). PostgreSQL's cursor holds computed rows: its connection is
    // lost instead.
    db::QueryDataSet ds(
        db, pg ? QStringLiteral("SELECT Cod FROM T_ITEM ORDER BY Cod")
               : QStringLiteral("SELECT Cod, json(CASE WHEN Cod < 4 THEN '1' ELSE Nome END) AS J "
                                "FROM T_ITEM ORDER BY Cod"));
    ds.setFetchMode(db::FetchMode::Lazy);
    ds.setPacketRows(2);
    ds.open();
    db::DataSetModel model(&ds);
    QStringList errors;
    model.setErrorHandler([&](const db::DbError& e) { errors.append(e.text()); });
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_TRUE(model.canFetchMore({}));
    if (pg) {
        const QSqlDatabase other = tdb->openConnection(QStringLiteral("killer"));
        db::selectValue(other, QStringLiteral("SELECT pg_terminate_backend(:P)"),
                        {{"P", value("SELECT pg_backend_pid()")}});
    }
    EXPECT_NO_THROW(model.fetchMore({}));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("2"));
}

} // namespace
