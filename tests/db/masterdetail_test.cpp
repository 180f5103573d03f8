/*
 * Checks how a cached master dataset and its cached detail work together: detail edits are kept
 * while the master moves to other rows, and one save applies the changes of both or none of them.
 * The fixture opens the two datasets over seeded rows, small helpers move the master and change
 * the detail, and the tests compare the rows on show, the count of pending changes and the text
 * read back from the tables. The detail shows the rows of the master's current row, so a test
 * moves the master before touching another master's details.
 */
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

// Masters 1 and 2 with two details each, and master 3 without details, shown
// through a cached master (T_MESTRE) and its cached detail (T_DETALHE).
class MasterDetailTest : public DataSetTest
{
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        exec("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Um'), (2, 'Dois'), (3, 'Tres')");
        exec("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (1, 1, 'a'), (1, 2, 'b'), (2, "
             "1, 'c'), "
             "(2, 2, 'd')");
        const db::Dialect d = db::Dialect::of(db);
        master = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"));
        master->setCachedUpdates(true);
        master->setUpdateObject(db::UpdateSql::forTable(
            d, QStringLiteral("T_MESTRE"), {QStringLiteral("Cod")}, {QStringLiteral("Nome")}));
        detail = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT CodMestre, Seq, Texto FROM T_DETALHE WHERE CodMestre = "
                               ":CodMestre ORDER BY Seq"));
        detail->setCachedUpdates(true);
        // T_DETALHE is keyed by two columns, so CodMestre and Seq both go in the key list and
        // Texto is the one plain column.
        detail->setUpdateObject(db::UpdateSql::forTable(
            d, QStringLiteral("T_DETALHE"), {QStringLiteral("CodMestre"), QStringLiteral("Seq")},
            {QStringLiteral("Texto")}));
        // The pair reads detail=master: the :CodMestre parameter of the detail's query takes its
        // value from the master's Cod.
        detail->setMasterSource(master.get(), {QStringLiteral("CodMestre=Cod")});
        // The master opens first so that the detail has a current Cod to bind; tests therefore
        // start on master 1.
        master->open();
        detail->open();
    }

    void TearDown() override
    {
        // The detail was given a raw pointer to the master, so it is destroyed first, and both go
        // before the base class tears down.
        detail.reset();
        master.reset();
        DataSetTest::TearDown();
    }

    // A failed ASSERT returns from this helper alone; the test goes on with the master wherever
    // locate left it.
    void goToMaster(int cod) { ASSERT_TRUE(master->locate(QStringLiteral("Cod"), cod)); }
    void editDetail(int seq, const char* text)
    {
        ASSERT_TRUE(detail->locate(QStringLiteral("Seq"), seq));
        detail->edit();
        detail->field(QStringLiteral("Texto")).setValue(QString::fromUtf8(text));
        detail->post();
    }
    void appendDetail(int seq, const char* text)
    {
        detail->append();
        // The key is copied from the master's current row, so the new row belongs to whichever
        // master is current. Seq is not compared with the rows already there, which lets a test
        // build a duplicate key.
        detail->field(QStringLiteral("CodMestre"))
            .setValue(master->field(QStringLiteral("Cod")).value());
        detail->field(QStringLiteral("Seq")).setValue(seq);
        detail->field(QStringLiteral("Texto")).setValue(QString::fromUtf8(text));
        detail->post();
    }
    // Deletes the detail rows of the current master, then the master.
    void deleteMasterWithDetails()
    {
        detail->first();
        // Each deletion shortens the list until it is empty; for a master without details the loop
        // does not run at all.
        while (!detail->isEmpty())
            detail->deleteRecord();
        // The master goes last because deleting it makes another master current, and the detail
        // then shows that one's rows.
        master->deleteRecord();
    }
    QString stored()
    {
        // Reads the table itself, not the datasets, so unsaved changes don't appear. The seeded
        // rows give 1.1:a,1.2:b,2.1:c,2.2:d and an empty table gives an empty text.
        const db::RowSet rs =
            db::select(db, QStringLiteral("SELECT CodMestre, Seq, Texto FROM T_DETALHE "
                                          "ORDER BY CodMestre, Seq"));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out.append(QStringLiteral("%1.%2:%3")
                           .arg(rs.value(i, 0).toString(), rs.value(i, 1).toString(),
                                rs.value(i, 2).toString()));
        return out.join(QLatin1Char(','));
    }
    void save() { db::saveUpdates(db, {master.get(), detail.get()}); }

    std::unique_ptr<db::QueryDataSet> master;
    std::unique_ptr<db::QueryDataSet> detail;
};

TEST_F(MasterDetailTest, DetailKeepsItsChangesPerMasterRowAndOneSaveAppliesThemAll)
{
    editDetail(2, "b2");
    appendDetail(3, "e");
    goToMaster(2);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("c,d"));
    editDetail(1, "c2");
    goToMaster(3);
    EXPECT_TRUE(detail->isEmpty());
    goToMaster(1);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("a,b2,e"));
    goToMaster(2);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("c2,d"));
    // b2 and e under master 1 plus c2 under master 2 make three, though just master 2's rows are
    // on show.
    EXPECT_EQ(detail->pendingChangeCount(), 3);

    save();
    EXPECT_EQ(stored(), QStringLiteral("1.1:a,1.2:b2,1.3:e,2.1:c2,2.2:d"));
    EXPECT_FALSE(detail->updatesPending());
    goToMaster(1);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("a,b2,e"));
}

TEST_F(MasterDetailTest, MasterAndItsDetailsDeletedInOneSave)
{
    deleteMasterWithDetails(); // master 1
    EXPECT_EQ(master->field(QStringLiteral("Cod")).asInteger(), 2);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("c,d"));
    deleteMasterWithDetails(); // master 2
    // Two details of master 1 and two of master 2; the deleted masters are counted by their own
    // dataset.
    EXPECT_EQ(detail->pendingChangeCount(), 4);
    save();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_MESTRE"), 1);
    EXPECT_EQ(stored(), QString());
}

TEST_F(MasterDetailTest, AFailureInTheMiddleStoresNothingAndKeepsEveryChange)
{
    editDetail(1, "a2");
    goToMaster(2);
    editDetail(2, "d2");
    // The post takes the repeated key (2, 1); it is the save that fails on it.
    appendDetail(1, "repetida"); // the key of row c
    master->edit();
    master->field(QStringLiteral("Nome")).setValue(QStringLiteral("Dois2"));
    master->post();
    goToMaster(3);
    deleteMasterWithDetails(); // master 3: no details
    const QString before = stored();
    try {
        save();
        ADD_FAILURE() << "the save went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << e.what();
    }
    // This Transaction is never started; it just asks whether the failed save left one running on
    // the connection.
    EXPECT_FALSE(db::Transaction(db).isRunning());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_MESTRE"), 3);
    // The new name of master 2 and the deletion of master 3; the detail's three are a2, d2 and
    // repetida.
    EXPECT_EQ(master->pendingChangeCount(), 2);
    EXPECT_EQ(detail->pendingChangeCount(), 3);

    // Corrected, the same changes save.
    goToMaster(2);
    ASSERT_TRUE(detail->locate(QStringLiteral("Texto"), QStringLiteral("repetida")));
    detail->edit();
    detail->field(QStringLiteral("Seq")).setValue(3);
    detail->post();
    goToMaster(1);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("a2,b"));
    save();
    EXPECT_EQ(stored(), QStringLiteral("1.1:a2,1.2:b,2.1:c,2.2:d2,2.3:repetida"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_MESTRE WHERE Cod = 3"), 0);
    EXPECT_EQ(value("SELECT Nome FROM T_MESTRE WHERE Cod = 2").toString(), QStringLiteral("Dois2"));
}

// A new master and its first details, left for another master before the
// save: the details follow the master's final key.
TEST_F(MasterDetailTest, NewMasterKeyReachesTheDetailsKeptAside)
{
    master->addKeyGenerator({.field = "Cod", .table = "T_MESTRE"});
    master->append();
    master->field(QStringLiteral("Nome")).setValue(QStringLiteral("Novo"));
    master->post();
    // The highest stored Cod is 3, so the post gives 4, and n1 and n2 are first entered under that
    // key.
    ASSERT_EQ(master->field(QStringLiteral("Cod")).asInteger(), 4);
    appendDetail(1, "n1");
    appendDetail(2, "n2");
    goToMaster(1);
    editDetail(1, "a2");
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    // Another connection takes Cod 4 before the save, so the new master has to become 5 and its
    // two details must follow it.
    exec(other, "INSERT INTO T_MESTRE (Cod, Nome) VALUES (4, 'Outro')");
    save();
    EXPECT_EQ(stored(), QStringLiteral("1.1:a2,1.2:b,2.1:c,2.2:d,5.1:n1,5.2:n2"));
    goToMaster(5);
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("n1,n2"));
}

TEST_F(MasterDetailTest, PendingChangesAreNeverDroppedByACloseOrANewStatement)
{
    editDetail(1, "a2");
    // Leaves the change under a master that is not on show, so the refusals have to look beyond
    // the visible rows.
    goToMaster(2);
    const struct
    {
        const char* name;
        std::function<void()> action;
    } refusals[] = {
        {"close", [this] { detail->close(); }},
        {"setSql", [this] { detail->setSql(detail->sql()); }},
        {"refresh", [this] { detail->refresh(); }},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_THROW(r.action(), DbError);
        EXPECT_TRUE(detail->isActive());
        EXPECT_EQ(detail->pendingChangeCount(), 1);
    }
    // A closed master shows no row; its details keep theirs until cancelled.
    master->cancelUpdates();
    EXPECT_NO_THROW(master->close());
    EXPECT_EQ(detail->pendingChangeCount(), 1);
    detail->cancelUpdates();
    EXPECT_NO_THROW(detail->close());
    master->open();
    detail->open();
    EXPECT_EQ(names(*detail, "Texto"), QStringLiteral("a,b"));
}

} // namespace
