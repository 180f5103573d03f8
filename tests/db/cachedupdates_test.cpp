/*
 * Runs cached updates against a real database: changes posted to a data set wait in memory until
 * db::saveUpdates writes them, and each test then compares the stored rows, the pending changes
 * and the field values. Most failing saves go through kindOfSave, which turns the thrown error
 * into a kind that can be compared, while a second connection stands for another user or desk.
 * Rows are read back with SQL, apart from the data set under test, so a cached value cannot pass
 * for a stored one. Loops over cases share one database, so a pass either restores the rows it
 * changed or relies on what the previous pass left. Where PostgreSQL and SQLite differ in types,
 * triggers or locking, a test branches on the engine and expects the same outcome from both.
 */
#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;
using db::UpdateAction;
using db::UpdateKind;

namespace {

// Adds text snapshots of tables, a probe for failing saves and a master-detail pair to the
// inherited fixture, which supplies the connection db and the T_ITEM rows the tests start from.
class CachedUpdatesTest : public DataSetTest
{
protected:
    // Reads the table and not a data set, so changes that are only cached do not show. The order
    // by Cod keeps the text stable: after key 3 becomes 30, that row moves to the end.
    QString itemNames() { return rowsOf("SELECT Cod, Nome FROM T_ITEM ORDER BY Cod"); }

    // "cod:name" of every row of a two-column query, joined by commas.
    QString rowsOf(const char* sql)
    {
        // Only columns 0 and 1 are read, so a query with more columns would lose the rest
        // silently. No rows give an empty string.
        const db::RowSet rs = db::select(db, QString::fromUtf8(sql));
        QStringList out;
        for (int i = 0; i < rs.size(); ++i)
            out.append(rs.value(i, 0).toString() + QLatin1Char(':') + rs.value(i, 1).toString());
        return out.join(QLatin1Char(','));
    }

    // Runs a save that is expected to fail and returns the kind of its DbError. The connection is
    // a parameter because the method is static and cannot reach the fixture's own.
    static DbError::Kind kindOfSave(const QSqlDatabase& conn, const QList<db::DataSet*>& sets)
    {
        try {
            db::saveUpdates(conn, sets);
        } catch (const DbError& e) {
            return e.kind();
        }
        // ADD_FAILURE records the failure without leaving the function, so a value must still be
        // returned. No caller here expects Other, so the caller's comparison fails as well.
        ADD_FAILURE() << "the save did not fail";
        return DbError::Kind::Other;
    }

    // A master (T_MESTRE) with a generated key and its detail (T_DETALHE)
    // whose sequence is generated within the master.
    struct MasterDetail
    {
        // Declared before detail, which keeps a pointer to it. Members are destroyed in reverse
        // order, so the detail goes first and never outlives its master.
        db::QueryDataSet master;
        db::QueryDataSet detail;
        // Sets up both data sets and opens them empty. The detail holds the address of master and
        // its handler captures this, so an object of this type must stay where it was built and
        // not be copied or moved.
        explicit MasterDetail(const QSqlDatabase& conn)
            : master(conn, QStringLiteral("SELECT Cod, Nome FROM T_MESTRE WHERE Cod = :Cod")),
              detail(conn, QStringLiteral("SELECT CodMestre, Seq, Texto FROM T_DETALHE "
                                          "WHERE CodMestre = :CodMestre ORDER BY Seq"))
        {
            const db::Dialect d = db::Dialect::of(conn);
            master.setCachedUpdates(true);
            master.setUpdateObject(db::UpdateSql::forTable(
                d, QStringLiteral("T_MESTRE"), {QStringLiteral("Cod")}, {QStringLiteral("Nome")}));
            // No scope is given, so the key is generated over the whole table: with a stored row
            // 1, the next master gets 2.
            master.addKeyGenerator({.field = "Cod", .table = "T_MESTRE"});
            detail.setCachedUpdates(true);
            detail.setUpdateObject(db::UpdateSql::forTable(
                d, QStringLiteral("T_DETALHE"),
                {QStringLiteral("CodMestre"), QStringLiteral("Seq")}, {QStringLiteral("Texto")}));
            // The scope limits the numbering to rows with the same CodMestre, so each master's
            // details count from 1: three texts under a new master get 1, 2 and 3.
            detail.addKeyGenerator(
                {.field = "Seq", .table = "T_DETALHE", .scopeFields = {"CodMestre"}});
            // Pairs the detail's CodMestre with the master's Cod, the same name its query uses as
            // the parameter :CodMestre.
            detail.setMasterSource(&master, {QStringLiteral("CodMestre=Cod")});
            // Copies the master's current key into every appended detail. The key must exist by
            // then, which is why enter posts the master before it appends details.
            detail.events().newRecord = [this](db::DataSet& ds) {
                ds.field(QStringLiteral("CodMestre"))
                    .setValue(master.field(QStringLiteral("Cod")).value());
            };
            // In SQL a comparison with NULL matches no row, so the master opens empty and the
            // detail after it. Rows already stored in T_MESTRE are therefore not loaded.
            master.setParam(QStringLiteral("Cod"), QVariant());
            master.open();
            detail.open();
        }
        // Caches one master and one detail per text without writing anything. The master is posted
        // first because its key is generated at the post and the new details copy it.
        void enter(const QString& name, const QStringList& texts)
        {
            master.append();
            master.field(QStringLiteral("Nome")).setValue(name);
            master.post();
            for (const QString& t : texts) {
                detail.append();
                // An empty text is stored as a null and not as an empty string. Texto is NOT NULL,
                // so such a row can be posted to the cache but makes the save fail with
                // MissingValue.
                detail.field(QStringLiteral("Texto"))
                    .setValue(t.isEmpty() ? QVariant() : QVariant(t));
                detail.post();
            }
        }
    };
};

// The stored row has to be found by its old key while the new one is written: the update looks for
// Cod 3 and sets Cod 30. Searching by the current value would find no row.
TEST_F(CachedUpdatesTest, ModifyWithOldKeyChangesTheKey)
{
    auto ds = itemDataSet();
    ds->open();
    // An assertion and not an expectation: if the row were not found, the edits below would change
    // whichever row is current.
    ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 3));
    ds->edit();
    ds->field(QStringLiteral("Cod")).setValue(30);
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla Souza"));
    // Before the post too, where a before-post rule compares it.
    EXPECT_EQ(ds->field(QStringLiteral("Cod")).oldValue().toLongLong(), 3);
    ds->post();
    // Posting to the cache does not make the new value the old one. The old key must last until
    // the save, which needs it to find the row.
    EXPECT_EQ(ds->field(QStringLiteral("Cod")).oldValue().toLongLong(), 3);
    EXPECT_EQ(ds->updateStatus(), db::UpdateStatus::Modified);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Cod = 30"), 0); // cached only
    db::saveUpdates(db, {ds.get()});
    EXPECT_EQ(itemNames(), QStringLiteral("1:Ana,2:bruno,4:Álvaro,5:Bernardo,30:Carla Souza"));
    // A save that went through leaves neither a pending change nor an open transaction behind.
    EXPECT_FALSE(ds->updatesPending());
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

// Makes the same two changes in both orders. Appending first sends the insert of a second 'Ana'
// while row 1 still holds the name, so it is refused; deleting first frees the name. A layer that
// sorted changes by kind would give both cases the same result.
TEST_F(CachedUpdatesTest, ChangesApplyInTheOrderTheyWereMade)
{
    // A key change done as delete plus append of a copy. Nome is unique, so
    // the copy can only be written after the original is gone.
    struct Case
    {
        const char* name;
        bool deleteFirst;
    };
    // The failing case has to come first: its rollback leaves all five rows for the second case.
    // The other way round, row 1 would already be gone and the locate would fail.
    for (const Case c : {Case{"append then delete", false}, Case{"delete then append", true}}) {
        SCOPED_TRACE(c.name);
        auto ds = itemDataSet();
        ds->open();
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 1));
        // Both values are copied out before either order of changes, because row 1 is no longer
        // the current record once it is deleted or another row is appended.
        const QVariant nome = ds->field(QStringLiteral("Nome")).value();
        const QVariant valor = ds->field(QStringLiteral("Valor")).value();
        auto appendCopy = [&] {
            ds->append();
            ds->field(QStringLiteral("Cod")).setValue(11);
            ds->field(QStringLiteral("Nome")).setValue(nome);
            ds->field(QStringLiteral("Valor")).setValue(valor);
            ds->post();
        };
        if (c.deleteFirst) {
            ds->deleteRecord();
            appendCopy();
        } else {
            appendCopy();
            // The append left the copy as the current record, so the original has to be found
            // again. Without this the delete would hit the new row 11.
            ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 1));
            ds->deleteRecord();
        }
        // The delete and the append stay two separate changes and are not merged into one update
        // of the key.
        EXPECT_EQ(ds->pendingChangeCount(), 2);
        if (c.deleteFirst) {
            db::saveUpdates(db, {ds.get()});
            EXPECT_EQ(itemNames(), QStringLiteral("2:bruno,3:Carla,4:Álvaro,5:Bernardo,11:Ana"));
            // The exact comparison of doubles works because 10.5 has an exact binary form; a value
            // such as 10.1 would need a tolerance or a decimal type.
            EXPECT_EQ(value("SELECT Valor FROM T_ITEM WHERE Cod = 11").toString().toDouble(), 10.5);
        } else {
            EXPECT_EQ(kindOfSave(db, {ds.get()}), DbError::Kind::DuplicateKey);
            // The refused save keeps both changes in the cache, and the table shows neither of
            // them.
            EXPECT_EQ(ds->pendingChangeCount(), 2);
            EXPECT_EQ(itemNames(), QStringLiteral("1:Ana,2:bruno,3:Carla,4:Álvaro,5:Bernardo"));
        }
    }
}

// The valid update of row 1 is made before the insert that collides, so the test shows that work
// already done in the save is undone with the failing statement.
TEST_F(CachedUpdatesTest, FailedApplyRollsBackWholeAndTheCorrectedSaveSucceeds)
{
    auto ds = itemDataSet();
    ds->open();
    ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 1));
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Ana Paula"));
    ds->post();
    ds->append();
    ds->field(QStringLiteral("Cod")).setValue(2); // taken
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Duda"));
    ds->post();

    EXPECT_EQ(kindOfSave(db, {ds.get()}), DbError::Kind::DuplicateKey);
    EXPECT_FALSE(db::Transaction(db).isRunning());
    // Row 1 reads 'Ana' and not 'Ana Paula': its update was part of the same transaction and went
    // back with it.
    EXPECT_EQ(itemNames(), QStringLiteral("1:Ana,2:bruno,3:Carla,4:Álvaro,5:Bernardo"));
    EXPECT_EQ(ds->pendingChangeCount(), 2);
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(),
              QStringLiteral("Duda")); // rows keep what was typed

    // The appended row is still current after the failure, so it can be corrected in place.
    // Editing it changes what the pending insert will write, Cod 6 where it had 2, and does not
    // turn it into an update of a stored row.
    ds->edit();
    ds->field(QStringLiteral("Cod")).setValue(6);
    ds->post();
    db::saveUpdates(db, {ds.get()});
    // Both changes arrive: the update of row 1 was still cached and did not have to be typed
    // again.
    EXPECT_EQ(itemNames(),
              QStringLiteral("1:Ana Paula,2:bruno,3:Carla,4:Álvaro,5:Bernardo,6:Duda"));
    EXPECT_FALSE(ds->updatesPending());
}

// Joined to a caller's transaction, the save leaves it running: the caller
// commits or rolls back, and a failing save undoes only its own work.
TEST_F(CachedUpdatesTest, SaveJoiningARunningTransactionLeavesItToTheCaller)
{
    // The good save must run first. It leaves 'Beto' in row 5, and the last check of the failing
    // pass counts on that name still being there.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing save" : "good save");
        auto ds = itemDataSet("WHERE Cod = 5");
        ds->open();
        db::Transaction tx(db);
        ASSERT_TRUE(tx.start());
        // The caller's own work, done before the save. Each pass uses its own key, 1 and then 2,
        // because the first pass commits its row and a repeated key would collide.
        exec("INSERT INTO T_LOG (Cod, Texto) VALUES (:C, 'antes')", {{"C", fails ? 2 : 1}});
        ds->edit();
        ds->field(QStringLiteral("Nome"))
            .setValue(fails ? QStringLiteral("Ana") /* unique */ : QStringLiteral("Beto"));
        ds->post();
        if (fails)
            EXPECT_EQ(kindOfSave(db, {ds.get()}), DbError::Kind::DuplicateKey);
        else
            db::saveUpdates(db, {ds.get()});
        // Checked before the commit, since a save that had ended the transaction would leave the
        // caller nothing to commit.
        ASSERT_TRUE(tx.isRunning());
        // PostgreSQL refuses further statements after an error until the transaction is rolled
        // back, wholly or to a savepoint. The failed save must therefore have undone its own part,
        // or the commit below could not keep the T_LOG row.
        EXPECT_FALSE(db::transactionFailed(db));
        // The good save empties the cache and the failing one leaves its change in it, so the
        // pending state equals fails.
        EXPECT_EQ(ds->updatesPending(), fails);
        tx.commit();
        // The caller's own work is kept either way.
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_LOG WHERE Cod = :C", {{"C", fails ? 2 : 1}}), 1);
        // In the second pass the refused name 'Ana' has not replaced what the first pass stored.
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Cod = 5 AND Nome = 'Beto'"), 1);
    }
}

// Crosses two kinds of change with two answers. Fail lets the database error reach the caller as a
// DbError, Abort ends the save with db::Abort, and in both the change stays pending and the table
// keeps its row.
TEST_F(CachedUpdatesTest, ErrorHandlersAnswerFailOrAbort)
{
    struct Case
    {
        const char* name;
        bool deleting;
        UpdateAction answer;
    };
    for (const Case c : {Case{"update fails", false, UpdateAction::Fail},
                         Case{"update aborts", false, UpdateAction::Abort},
                         Case{"delete fails", true, UpdateAction::Fail},
                         Case{"delete aborts", true, UpdateAction::Abort}}) {
        SCOPED_TRACE(c.name);
        // Every pass inserts its own master and detail and removes them at the end. The detail is
        // what makes deleting the master impossible.
        exec("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Um')");
        exec("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (1, 1, 'a')");
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_MESTRE"));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_MESTRE"),
                                                   {QStringLiteral("Cod")},
                                                   {QStringLiteral("Nome")}));
        // Both handlers write to this list with a prefix, so the comparison below also shows that
        // the other handler stayed silent and that the right one ran exactly once.
        QStringList seen;
        ds.events().updateError = [&](db::DataSet&, const DbError& e, UpdateKind) {
            seen.append(QStringLiteral("update:") + db::kindName(e.kind()));
            return c.answer;
        };
        ds.events().deleteError = [&](db::DataSet&, const DbError& e) {
            seen.append(QStringLiteral("delete:") + db::kindName(e.kind()));
            return c.answer;
        };
        ds.open();
        if (c.deleting) {
            ds.deleteRecord(); // still referenced by its detail
        } else {
            ds.edit();
            // The null is accepted by the post, which only caches it; the column's rule is
            // enforced by the database when the save sends the update.
            ds.field(QStringLiteral("Nome")).clear(); // NOT NULL
            ds.post();
        }
        // Starting values that no case with a DbError expects, so a save that throws nothing is
        // also caught by the checks below.
        bool aborted = false;
        DbError::Kind kind = DbError::Kind::Other;
        try {
            db::saveUpdates(db, {&ds});
            ADD_FAILURE() << "saved";
        } catch (const db::Abort&) {
            aborted = true;
        } catch (const DbError& e) {
            kind = e.kind();
        }
        // Only the answer decides which exception arrives, not whether a row was updated or
        // deleted.
        EXPECT_EQ(aborted, c.answer == UpdateAction::Abort);
        if (!aborted) {
            EXPECT_EQ(kind,
                      c.deleting ? DbError::Kind::StillReferenced : DbError::Kind::MissingValue);
        }
        EXPECT_EQ(seen.join(','), c.deleting ? QStringLiteral("delete:row still referenced")
                                             : QStringLiteral("update:missing required value"));
        // One change is still waiting, whichever exception ended the save, and the stored row is
        // untouched.
        EXPECT_EQ(ds.pendingChangeCount(), 1);
        EXPECT_EQ(rowsOf("SELECT Cod, Nome FROM T_MESTRE"), QStringLiteral("1:Um"));
        // The deleted row comes back when the cache is cancelled.
        ds.cancelUpdates();
        EXPECT_EQ(names(ds), QStringLiteral("Um"));
        // The detail refers to the master, so it has to be deleted first; the other order would be
        // refused like the delete under test.
        exec("DELETE FROM T_DETALHE");
        exec("DELETE FROM T_MESTRE");
    }
}

// The handler takes over the writing of a row: it applies the update object itself and then adds a
// log row for inserts. Both statements use the connection being saved, so they stand or fall
// together.
TEST_F(CachedUpdatesTest, UpdateRecordHandlerWritesMoreInTheSameTransaction)
{
    auto ds = itemDataSet();
    ds->events().updateRecord = [this](db::DataSet& d, UpdateKind kind) {
        // The handler has to make this call itself for the row to be written; the extra insert
        // then follows the row it describes.
        d.applyUpdateObject(kind);
        if (kind == UpdateKind::Insert)
            exec("INSERT INTO T_LOG (Cod, Texto) VALUES (:C, :T)",
                 {{"C", d.field(QStringLiteral("Cod")).value()},
                  {"T", QStringLiteral("novo ") + d.field(QStringLiteral("Nome")).asString()}});
        // Reports that the row has been dealt with here, by the update object applied above.
        return UpdateAction::Applied;
    };
    ds->open();
    for (int cod : {7, 8}) {
        ds->append();
        ds->field(QStringLiteral("Cod")).setValue(cod);
        ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Item %1").arg(cod));
        ds->post();
    }
    db::saveUpdates(db, {ds.get()});
    EXPECT_EQ(rowsOf("SELECT Cod, Texto FROM T_LOG ORDER BY Cod"),
              QStringLiteral("7:novo Item 7,8:novo Item 8"));

    // When the extra statement fails, the row it belongs to is not written either.
    exec("INSERT INTO T_LOG (Cod, Texto) VALUES (9, 'ocupado')");
    ds->append();
    ds->field(QStringLiteral("Cod")).setValue(9);
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Item 9"));
    ds->post();
    EXPECT_EQ(kindOfSave(db, {ds.get()}), DbError::Kind::DuplicateKey);
    // The insert into T_ITEM had already run when the log insert hit key 9. Its absence shows that
    // the rollback covers both statements.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Cod = 9"), 0);
    EXPECT_TRUE(ds->updatesPending());
}

// Takes one master with three details through a failing save, a correction, a key taken by another
// user and a save that works. The rows are typed once; only the missing text is filled in between
// the two saves.
TEST_F(CachedUpdatesTest, MasterAndDetailsAreSavedAllOrNothing)
{
    exec("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Existente')");
    MasterDetail md(db);
    // The null QString in the middle becomes a null Texto, which the save refuses.
    md.enter(QStringLiteral("Novo"), {QStringLiteral("a"), QString(), QStringLiteral("c")});
    EXPECT_EQ(md.master.field(QStringLiteral("Cod")).asInteger(), 2); // read when posted
    EXPECT_EQ(names(md.detail, "Seq"), QStringLiteral("1,2,3"));

    // The second detail has no text (NOT NULL): nothing of the save is written.
    EXPECT_EQ(kindOfSave(db, {&md.master, &md.detail}), DbError::Kind::MissingValue);
    // Only 'Existente' is stored: the new master could be written by itself, but it went back
    // together with its details.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_MESTRE"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_DETALHE"), 0);
    // The failed save leaves one master and three details pending, the valid ones included.
    EXPECT_EQ(md.master.pendingChangeCount(), 1);
    EXPECT_EQ(md.detail.pendingChangeCount(), 3);

    // Meanwhile another user takes the master's key: the save reads the key
    // again inside its transaction and the details follow it.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    // This connection has no open transaction, so the insert is committed at once and the
    // following save can see key 2 as taken.
    exec(other, "INSERT INTO T_MESTRE (Cod, Nome) VALUES (2, 'Outro')");
    // Seq 2 is the row that was entered without a text.
    ASSERT_TRUE(md.detail.locate(QStringLiteral("Seq"), 2));
    md.detail.edit();
    md.detail.field(QStringLiteral("Texto")).setValue(QStringLiteral("b"));
    md.detail.post();
    // The master is given before its detail, whose rows refer to it and take over its new key.
    db::saveUpdates(db, {&md.master, &md.detail});
    // The post had shown 2. The save finds 2 as the largest stored key and gives 3, and the field
    // shows the key really written.
    EXPECT_EQ(md.master.field(QStringLiteral("Cod")).asInteger(), 3);
    EXPECT_EQ(rowsOf("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"),
              QStringLiteral("1:Existente,2:Outro,3:Novo"));
    // Each detail was posted with CodMestre 2 and is stored under 3. Had they kept the old key,
    // they would now belong to the other user's master.
    EXPECT_EQ(rowsOf("SELECT CodMestre, Texto FROM T_DETALHE ORDER BY Seq"),
              QStringLiteral("3:a,3:b,3:c"));
    EXPECT_EQ(names(md.detail, "Texto"), QStringLiteral("a,b,c"));
    EXPECT_FALSE(md.master.updatesPending() || md.detail.updatesPending());
}

TEST_F(CachedUpdatesTest, NullNonKeyValueIsNoFalseConflict)
{
    // Row 2 has a null Valor. Comparing old values with '=' finds no row;
    // the comparison the layer adds is null-safe.
    const db::Dialect d = db::Dialect::of(db);
    // The refused case leaves row 2 as it was, so the second case can use it without a reset. The
    // parameters with the OLD_ prefix carry the values as read.
    const struct
    {
        const char* name;
        db::UpdateSql update;
        bool applies;
    } cases[] = {
        {"plain equality",
         db::UpdateSql(QStringLiteral("UPDATE T_ITEM SET Nome = :Nome WHERE Cod = :OLD_Cod AND "
                                      "Valor = :OLD_Valor"),
                       {}, {}),
         false},
        {"null-safe",
         db::UpdateSql::forTable(d, QStringLiteral("T_ITEM"), {QStringLiteral("Cod")},
                                 {QStringLiteral("Nome")}),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Valor is read although the update object names only Cod and Nome. Columns that were read
        // take part in the comparison, and this brings the null into it.
        db::QueryDataSet ds(
            db, QStringLiteral("SELECT Cod, Nome, Valor, Dia, Momento FROM T_ITEM WHERE Cod = 2"));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(c.update);
        ds.open();
        ds.edit();
        ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("Bruno"));
        ds.post();
        if (c.applies) {
            db::saveUpdates(db, {&ds});
            EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 2").toString(),
                      QStringLiteral("Bruno"));
        } else {
            // With a null parameter the condition on Valor is unknown and not true, so the update
            // matches no row although nobody changed it.
            EXPECT_EQ(kindOfSave(db, {&ds}), DbError::Kind::NoRowAffected);
        }
    }
}

// A change aimed at a row that is no longer there under the key this desk read must fail the whole
// save, not pass as an update or delete of zero rows.
TEST_F(CachedUpdatesTest, ChangeOfARowAnotherUserChangedIsAnError)
{
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    // The statement in otherUser runs after the row was read. Moving key 3 to 33 and deleting the
    // row look the same from here: the old key finds nothing.
    const struct
    {
        const char* name;
        const char* otherUser;
        bool deleting;
    } cases[] = {
        {"key changed, then modified", "UPDATE T_ITEM SET Cod = 33 WHERE Cod = 3", false},
        {"deleted, then modified", "DELETE FROM T_ITEM WHERE Cod = 3", false},
        {"deleted, then deleted", "DELETE FROM T_ITEM WHERE Cod = 3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ds = itemDataSet();
        ds->open();
        // A first change that would apply fine, then the row the other user touched.
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 1));
        ds->edit();
        ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Ana Maria"));
        ds->post();
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 3));
        // Runs between the read and the save. Before the open, the data set would simply have read
        // the new state and there would be no conflict.
        exec(other, c.otherUser);
        if (c.deleting) {
            ds->deleteRecord();
        } else {
            ds->edit();
            ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla Dias"));
            ds->post();
        }
        EXPECT_EQ(kindOfSave(db, {ds.get()}), DbError::Kind::NoRowAffected);
        // The change of row 1 comes first and matches a row, so 'Ana' here shows that it was
        // rolled back with the failing one.
        EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 1").toString(), QStringLiteral("Ana"));
        // Covers the row that was moved to key 33: the new name must not have reached it under any
        // key.
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Nome = 'Carla Dias'"), 0);
        EXPECT_EQ(ds->pendingChangeCount(), 2);
        // The first case leaves the row under 33 and the others delete it, so both keys are
        // cleared before row 3 is put back for the next pass.
        exec("DELETE FROM T_ITEM WHERE Cod IN (3, 33)");
        exec("INSERT INTO T_ITEM (Cod, Nome) VALUES (3, 'Carla')");
    }
}

// Both users see key 1 while typing, and the second to save gets 2. A generated key is a proposal
// until the save, which reads it again inside its transaction.
TEST_F(CachedUpdatesTest, TwoUsersGeneratingKeysEndWithDistinctKeys)
{
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    MasterDetail a(db);
    MasterDetail b(other);
    // Both read "largest plus one" when posting: the same key, 1.
    a.enter(QStringLiteral("Primeiro"), {QStringLiteral("a1")});
    b.enter(QStringLiteral("Segundo"), {QStringLiteral("b1"), QStringLiteral("b2")});
    EXPECT_EQ(a.master.field(QStringLiteral("Cod")).asInteger(), 1);
    EXPECT_EQ(b.master.field(QStringLiteral("Cod")).asInteger(), 1);
    // The first save commits master 1 before the second save reads the largest key, so the second
    // one finds 1 and takes 2 without a collision.
    db::saveUpdates(db, {&a.master, &a.detail});
    db::saveUpdates(other, {&b.master, &b.detail});
    EXPECT_EQ(rowsOf("SELECT Cod, Nome FROM T_MESTRE ORDER BY Cod"),
              QStringLiteral("1:Primeiro,2:Segundo"));
    // Both details of the second user follow their master to key 2, each group still in the order
    // of its own Seq.
    EXPECT_EQ(rowsOf("SELECT CodMestre, Texto FROM T_DETALHE ORDER BY CodMestre, Seq"),
              QStringLiteral("1:a1,2:b1,2:b2"));
}

TEST_F(CachedUpdatesTest, GeneratedKeyTakenMeanwhileIsReadAgainOnce)
{
    // The second user reads its key inside its transaction, before the first
    // user's commit is visible; its insert then hits the key and the save is
    // retried once with the key read again.
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("b"));
    const bool postgres = db::Dialect::of(db).engine() == db::Engine::Postgres;
    // The keys used here start at 1, so the condition opens the data set without rows and leaves
    // it ready for an append.
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Texto FROM T_LOG WHERE Cod < 0"));
    ds.setCachedUpdates(true);
    ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_LOG"),
                                               {QStringLiteral("Cod")}, {QStringLiteral("Texto")}));
    // Counts the calls of the generator: the first is the post, the second the save's first
    // attempt, the third its retry. The generator uses the number to make only the second call
    // return a key that is already taken.
    int computed = 0;
    qlonglong staleKey = 0;
    ds.addKeyGenerator(
        {.field = "Cod", .compute = [&](const QSqlDatabase& conn, db::DataSet&) -> QVariant {
             ++computed;
             const qlonglong fresh =
                 db::maxValue(conn, QStringLiteral("T_LOG"), QStringLiteral("Cod")) + 1;
             // Trace on both engines: call 1 gives 1 on the empty table, call 2 gives 1 while the
             // other user's row 1 is or becomes stored, and call 3 finds 1 as the largest key and
             // gives 2.
             if (computed != 2)
                 return fresh;
             // The insert goes through the other connection and is committed at once, so the key
             // just computed is taken before this save can use it.
             if (postgres) {
                 // The other user commits the same key between our read and our insert.
                 exec(other, "INSERT INTO T_LOG (Cod, Texto) VALUES (:C, 'outro')", {{"C", fresh}});
                 return fresh;
             }
             // SQLite's write lock keeps the other user out of our transaction:
             // their commit came just before it, and our read is the stale one.
             return staleKey;
         }});
    ds.open();
    ds.append();
    ds.field(QStringLiteral("Texto")).setValue(QStringLiteral("meu"));
    ds.post(); // first computation: the key shown while editing
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 1);
    // On SQLite the other user's row is stored before the save starts, and staleKey makes the
    // second call answer as if that row had not been seen.
    if (!postgres) {
        staleKey = 1;
        exec(other, "INSERT INTO T_LOG (Cod, Texto) VALUES (1, 'outro')");
    }
    db::saveUpdates(db, {&ds});
    EXPECT_EQ(computed, 3); // posted, first attempt, retry
    // The other user keeps key 1 and this row is stored under 2, so the retry neither overwrote
    // nor lost anything.
    EXPECT_EQ(rowsOf("SELECT Cod, Texto FROM T_LOG ORDER BY Cod"), QStringLiteral("1:outro,2:meu"));
    EXPECT_EQ(ds.field(QStringLiteral("Cod")).asInteger(), 2);

    // A key that keeps colliding ends in the duplicate-key error after one retry.
    computed = 0;
    // A second data set with a generator that answers 1 each time. That key belongs to the row
    // 'outro', so reading it again cannot help.
    db::QueryDataSet again(db, QStringLiteral("SELECT Cod, Texto FROM T_LOG WHERE Cod < 0"));
    again.setCachedUpdates(true);
    again.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_LOG"),
                                                  {QStringLiteral("Cod")},
                                                  {QStringLiteral("Texto")}));
    again.addKeyGenerator(
        {.field = "Cod", .compute = [&](const QSqlDatabase&, db::DataSet&) -> QVariant {
             ++computed;
             return 1;
         }});
    again.open();
    again.append();
    again.field(QStringLiteral("Texto")).setValue(QStringLiteral("de novo"));
    again.post();
    EXPECT_EQ(kindOfSave(db, {&again}), DbError::Kind::DuplicateKey);
    // One call for the post, one for the first attempt and one for the single retry. A larger
    // number would mean that the save goes on trying.
    EXPECT_EQ(computed, 3);
    EXPECT_TRUE(again.updatesPending());

    // Inside a transaction the caller started there is no retry: the caller's
    // earlier work would have to be done again. The transaction stays the
    // caller's to end.
    computed = 0;
    db::Transaction tx(db);
    tx.start();
    EXPECT_EQ(kindOfSave(db, {&again}), DbError::Kind::DuplicateKey);
    // The row was posted earlier, so this one call is the save's only attempt.
    EXPECT_EQ(computed, 1);
    EXPECT_TRUE(tx.isRunning());
    tx.rollback();
}

// Mixes a change, a delete and an insert, changes one row a second time, and then cancels
// everything. The rows must come back with their values, their order and their number.
TEST_F(CachedUpdatesTest, CancelUpdatesRestoresTheRowsAsRead)
{
    auto ds = itemDataSet();
    ds->open();
    ds->setRecNo(2);
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Bruno"));
    ds->post();
    // The fourth row is 'Álvaro', the one with the long decimal value checked at the end.
    ds->setRecNo(4);
    ds->deleteRecord();
    // The insert goes in front of the current record, so moving to the first row puts 'Zero' at
    // the top.
    ds->first();
    ds->insert();
    ds->field(QStringLiteral("Cod")).setValue(0);
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Zero"));
    ds->post();
    // The inserted row moved the others down by one: 'Bruno' was record 2 and is now 3.
    ds->setRecNo(3);
    ds->edit();
    ds->field(QStringLiteral("Nome"))
        .setValue(QStringLiteral("Bruno Lima")); // a second change of row 2
    ds->post();
    // Three rows are affected by four posts or deletes. The two changes of the same row count as
    // one pending update.
    EXPECT_EQ(ds->pendingChangeCount(), 3);
    EXPECT_EQ(names(*ds), QStringLiteral("Zero,Ana,Bruno Lima,Carla,Bernardo"));
    ds->cancelUpdates();
    EXPECT_FALSE(ds->updatesPending());
    // The name is 'bruno' again and not 'Bruno': cancelling goes back to the value read, not to
    // the one before the latest change.
    EXPECT_EQ(names(*ds), QStringLiteral("Ana,bruno,Carla,Álvaro,Bernardo"));
    // The restored delete must bring back all its fields. The decimal is compared as text because
    // a trip through a narrower number type could change its digits.
    ds->setRecNo(4);
    EXPECT_EQ(ds->field(QStringLiteral("Valor")).asDecimal().toString(),
              QStringLiteral("12345678901.23"));
}

// With the cache off, a post or a delete goes to the database directly, so errors come from the
// post itself and not from a later save.
TEST_F(CachedUpdatesTest, WithoutCacheEachPostIsWrittenAtOnce)
{
    auto ds = itemDataSet();
    // The fixture's data set caches by default, as the other tests rely on; this switches it off
    // before the open.
    ds->setCachedUpdates(false);
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Ana Clara"));
    ds->post();
    EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 1").toString(),
              QStringLiteral("Ana Clara"));
    EXPECT_FALSE(ds->updatesPending());
    // A refused post keeps the record in edit with what was typed.
    ds->next();
    ds->edit();
    // The name belongs to row 3 and Nome is unique, so the database refuses the change.
    ds->field(QStringLiteral("Nome")).setValue(QStringLiteral("Carla"));
    EXPECT_THROW(ds->post(), DbError);
    EXPECT_EQ(ds->state(), db::DataSetState::Edit);
    EXPECT_EQ(ds->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    // Ends the edit that the refused post left open and drops the typed name; the delete then
    // removes the row itself, taking the table from five rows to four.
    ds->cancel();
    ds->deleteRecord();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM"), 4);
}

} // namespace

namespace {

// A row read by this desk while another desk saves it: the stale copy's
// update or delete refuses to go over what the other desk wrote in any
// column this desk read, written by the update or not, whatever its type;
// it goes through when what was read is still stored (the same values
// written again, in another text form, or a column this desk did not read).
TEST_F(CachedUpdatesTest, AStaleCopyNeverOverwritesWhatAnotherDeskSavedMeanwhile)
{
    // The tables differ only in the type for bytes and in the collation given to Nome on SQLite.
    // Carimbo is in both, but the data set below does not read it.
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    exec(pg ? "CREATE TABLE T_VARIOS (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40), "
              "Valor NUMERIC(14,2), Razao DOUBLE PRECISION, Dia DATE, Momento TIMESTAMP(3), "
              "Texto TEXT, Dados BYTEA, Carimbo INTEGER)"
            : "CREATE TABLE T_VARIOS (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40) COLLATE "
              "PTBR, Valor NUMERIC(14,2), Razao DOUBLE PRECISION, Dia DATE, Momento "
              "TIMESTAMP(3), Texto TEXT, Dados BLOB, Carimbo INTEGER)");
    // Long enough that the 'large text' case, which adds a single letter at the very end, would
    // slip past a comparison of only the beginning.
    const QString longo = QString(20000, QLatin1Char('x'));
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    // otherDesk is run after this desk has read the row, and refused tells whether the save must
    // then fail. The small differences are deliberate edges: 0.1000000000000001 is another double
    // than 0.1, and .126 is one millisecond after .125.
    const struct
    {
        const char* name;
        const char* otherDesk;
        bool refused;
    } cases[] = {
        {"text", "UPDATE T_VARIOS SET Nome = 'Outra' WHERE Cod = 1", true},
        {"only a letter's case", "UPDATE T_VARIOS SET Nome = 'ANA' WHERE Cod = 1", true},
        {"null to a value", "UPDATE T_VARIOS SET Valor = 1 WHERE Cod = 1", true},
        {"a value to null", "UPDATE T_VARIOS SET Razao = NULL WHERE Cod = 1", true},
        {"floating", "UPDATE T_VARIOS SET Razao = 0.1000000000000001 WHERE Cod = 1", true},
        {"a written date", "UPDATE T_VARIOS SET Dia = '2024-03-11' WHERE Cod = 1", true},
        {"a millisecond", "UPDATE T_VARIOS SET Momento = '2024-03-10 08:00:00.126' WHERE Cod = 1",
         true},
        {"large text", "UPDATE T_VARIOS SET Texto = Texto || 'y' WHERE Cod = 1", true},
        {"bytes",
         pg ? "UPDATE T_VARIOS SET Dados = '\\x0103'::bytea WHERE Cod = 1"
            : "UPDATE T_VARIOS SET Dados = x'0103' WHERE Cod = 1",
         true},
        {"deleted", "DELETE FROM T_VARIOS WHERE Cod = 1", true},
        {"the same values again",
         "UPDATE T_VARIOS SET Nome = 'Ana', Razao = 0.1, Dia = '2024-03-10', Texto = Texto "
         "WHERE Cod = 1",
         false},
        // Another program writes date-times without milliseconds or with a 'T'.
        {"the same instant in other words",
         pg ? "UPDATE T_VARIOS SET Momento = '2024-03-10T08:00:00.125' WHERE Cod = 1"
            : "UPDATE T_VARIOS SET Momento = '2024-03-10T08:00:00.125', Dia = '2024-03-10 "
              "00:00:00' WHERE Cod = 1", // another program's form
         false},
        {"a column this desk did not read", "UPDATE T_VARIOS SET Carimbo = 7 WHERE Cod = 1", false},
    };
    for (const auto& c : cases) {
        // A delete is held to the same comparison as an update: it must not remove a row holding
        // values this desk never saw.
        for (const bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deleting ? ", deleting" : ", updating"));
            // The row is rebuilt for every combination, since the previous pass may have changed
            // or deleted it.
            exec("DELETE FROM T_VARIOS");
            exec("INSERT INTO T_VARIOS (Cod, Nome, Valor, Razao, Dia, Momento, Texto, Dados) "
                 "VALUES (1, 'Ana', NULL, 0.1, :D, :M, :T, :B)",
                 {{"D", QDate(2024, 3, 10)},
                  {"M", QDateTime(QDate(2024, 3, 10), QTime(8, 0, 0, 125))},
                  {"T", longo},
                  {"B", QByteArray("\x01\x02", 2)}});
            db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor, Razao, Dia, Momento, "
                                                   "Texto, Dados FROM T_VARIOS"));
            ds.setCachedUpdates(true);
            // The update writes the day only.
            ds.setUpdateObject(
                db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_VARIOS"),
                                        {QStringLiteral("Cod")}, {QStringLiteral("Dia")}));
            ds.open();
            if (deleting) {
                ds.deleteRecord();
            } else {
                ds.edit();
                // Only Dia is written, so in most of the refused cases the two desks touch
                // different columns. The save must fail there too.
                ds.field(QStringLiteral("Dia")).setValue(QDate(2024, 3, 12));
                ds.post();
            }
            // Runs after this desk has read the row and posted its change, but before its save.
            exec(other, c.otherDesk);
            // Joins every column of every row, including Carimbo, which the data set does not
            // read. A deleted row gives an empty text, so a row that came back would show as well.
            const auto stored = [&] {
                const db::RowSet r = db::select(db, QStringLiteral("SELECT * FROM T_VARIOS"));
                QStringList out;
                for (int row = 0; row < r.size(); ++row)
                    for (int i = 0; i < r.columns().size(); ++i)
                        out << r.value(row, i).toString();
                return out.join(QLatin1Char('|'));
            };
            const QString before = stored();
            if (c.refused) {
                // The database reports no error of its own here: the statement simply matches no
                // row, and that counts as the conflict.
                EXPECT_EQ(kindOfSave(db, {&ds}), DbError::Kind::NoRowAffected);
                EXPECT_EQ(stored(), before) << "the other desk's row stays as it saved it";
                EXPECT_TRUE(ds.updatesPending())
                    << "the change stays, to be saved again or cancelled";
                EXPECT_FALSE(db::Transaction(db).isRunning());
            } else {
                db::saveUpdates(db, {&ds});
                // An update leaves the one row with the new day, a delete leaves none. The second
                // count separates a row that was deleted from one that merely has another day.
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_VARIOS WHERE Dia = '2024-03-12'"),
                          deleting ? 0 : 1);
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_VARIOS"), deleting ? 0 : 1);
            }
        }
    }
}

// After a save the row holds what the server stored, read inside the save:
// a value a trigger rewrote, or one the column rounded, is what the next
// save of the same desk compares, and no conflict with itself.
TEST_F(CachedUpdatesTest, TheNextSaveComparesWhatTheServerStored)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    exec("CREATE TABLE T_SERVIDOR (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40), Valor "
         "NUMERIC(14,2), Carimbo INTEGER)");
    // PostgreSQL can change NEW before the row is stored. A SQLite trigger cannot assign to NEW,
    // so there it updates the row afterwards; the written name ends in capitals either way.
    if (pg) {
        exec("CREATE FUNCTION t_servidor_carimbo() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "NEW.Nome := upper(NEW.Nome); NEW.Carimbo := COALESCE(NEW.Carimbo, 0) + 1; RETURN "
             "NEW; END $$");
        exec("CREATE TRIGGER t_servidor BEFORE INSERT OR UPDATE ON T_SERVIDOR FOR EACH ROW "
             "EXECUTE FUNCTION t_servidor_carimbo()");
    } else {
        // One trigger each for insert and update. The text passed to exec points into a temporary
        // that lives until the end of the full statement, which is long enough for the call.
        for (const char* when : {"INSERT", "UPDATE"})
            exec(QStringLiteral("CREATE TRIGGER t_servidor_%1 AFTER %1 ON T_SERVIDOR BEGIN "
                                "UPDATE T_SERVIDOR SET Nome = upper(Nome), Carimbo = "
                                "COALESCE(Carimbo, 0) + 1 WHERE Cod = NEW.Cod; END")
                     .arg(QLatin1String(when))
                     .toUtf8()
                     .constData());
    }
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome, Valor, Carimbo FROM T_SERVIDOR"));
    ds.setCachedUpdates(true);
    // Carimbo is read but never written by this desk. It still takes part in the comparison, so a
    // copy left at the old number would make the next save fail.
    ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_SERVIDOR"),
                                               {QStringLiteral("Cod")},
                                               {QStringLiteral("Nome"), QStringLiteral("Valor")}));
    ds.open();
    ds.append();
    ds.field(QStringLiteral("Cod")).setValue(1);
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("ana"));
    ds.post();
    db::saveUpdates(db, {&ds});
    // Each save leaves the next one something to trip over: 7.125 does not fit two decimals, and
    // 'bia' is turned into capitals by the trigger. All of them use the same data set without
    // reading it again.
    const struct
    {
        const char* field;
        QVariant value;
    } saves[] = {{"Valor", QStringLiteral("7.125")},
                 {"Nome", QStringLiteral("bia")},
                 {"Valor", QStringLiteral("8")}};
    for (const auto& s : saves) {
        SCOPED_TRACE(s.field);
        ds.edit();
        ds.field(QString::fromLatin1(s.field)).setValue(s.value);
        ds.post();
        db::saveUpdates(db, {&ds});
        // Compared with the stored number and not with a constant, because the count differs by
        // engine: on SQLite the update inside the insert trigger also fires the update trigger.
        EXPECT_EQ(ds.field(QStringLiteral("Carimbo")).value(),
                  value("SELECT Carimbo FROM T_SERVIDOR WHERE Cod = 1"));
    }
    // The user typed 'bia'; the field shows what the trigger stored.
    EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), QStringLiteral("BIA"));
    // The delete compares the old values too, so it also depends on the last save having taken
    // over the stored ones.
    ds.deleteRecord();
    db::saveUpdates(db, {&ds});
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SERVIDOR"), 0);
}

// What a save knows of a table's triggers holds only until the schema
// changes: a trigger made between two saves of one connection is read back
// by the next, whose row then holds what the trigger stored.
TEST_F(CachedUpdatesTest, ATriggerMadeBetweenTwoSavesIsSeenByTheNext)
{
    exec("CREATE TABLE T_DEPOIS (Cod INTEGER NOT NULL PRIMARY KEY, Nome VARCHAR(40))");
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_DEPOIS"));
    ds.setCachedUpdates(true);
    ds.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_DEPOIS"),
                                               {QStringLiteral("Cod")}, {QStringLiteral("Nome")}));
    ds.open();
    ds.append();
    ds.field(QStringLiteral("Cod")).setValue(1);
    ds.field(QStringLiteral("Nome")).setValue(QStringLiteral("ana"));
    ds.post();
    // This save runs while the table has no trigger, so anything remembered about the table at
    // this point is out of date after the next step.
    db::saveUpdates(db, {&ds});
    if (testsupport::testEngine() == db::Engine::Postgres) {
        exec("CREATE FUNCTION t_depois_maiusculas() RETURNS trigger LANGUAGE plpgsql AS $$ "
             "BEGIN NEW.Nome := upper(NEW.Nome); RETURN NEW; END $$");
        exec("CREATE TRIGGER t_depois BEFORE UPDATE ON T_DEPOIS FOR EACH ROW EXECUTE FUNCTION "
             "t_depois_maiusculas()");
    } else {
        exec("CREATE TRIGGER t_depois AFTER UPDATE ON T_DEPOIS BEGIN UPDATE T_DEPOIS SET Nome = "
             "upper(Nome) WHERE Cod = NEW.Cod; END");
    }
    // The first name shows that the stored value is read back. The second depends on it: if the
    // row still held 'bia', the comparison with the stored 'BIA' would refuse the save. The names
    // use plain ASCII letters, the ones SQLite's built-in upper converts.
    for (const char* nome : {"bia", "caio"}) {
        SCOPED_TRACE(nome);
        ds.edit();
        ds.field(QStringLiteral("Nome")).setValue(QString::fromLatin1(nome));
        ds.post();
        db::saveUpdates(db, {&ds});
        EXPECT_EQ(ds.field(QStringLiteral("Nome")).asString(), QString::fromLatin1(nome).toUpper());
    }
    EXPECT_EQ(value("SELECT Nome FROM T_DEPOIS WHERE Cod = 1").toString(), QStringLiteral("CAIO"));
}

// A statement meant for one stored row that touches none or several fails
// the save and writes nothing, inside a save and on its own.
TEST_F(CachedUpdatesTest, AStatementForOneRowTouchingAnotherNumberWritesNothing)
{
    // Of keys 1 to 5, the condition Cod = 3 matches one row, Cod = 9 none and Cod > 3 two. Only
    // the first is accepted; two rows are refused like none.
    const struct
    {
        const char* sql;
        bool refused;
    } cases[] = {
        {"UPDATE T_ITEM SET Nome = 'Outro' WHERE Cod = 3", false},
        {"UPDATE T_ITEM SET Nome = 'Outro' WHERE Cod = 9", true},
        {"UPDATE T_ITEM SET Dia = '2025-01-01' WHERE Cod > 3", true},
        {"DELETE FROM T_ITEM WHERE Cod = 9", true},
        {"DELETE FROM T_ITEM WHERE Cod > 3", true},
        {"DELETE FROM T_ITEM WHERE Cod = 3", false},
    };
    // Nome is left out because the statements write recognisable names, which are counted
    // separately; Dia covers the update of several rows.
    const QString before = rowsOf("SELECT Cod, Dia FROM T_ITEM ORDER BY Cod");
    for (const auto& c : cases) {
        for (const bool inSave : {false, true}) {
            SCOPED_TRACE(std::string(c.sql) + (inSave ? " in a save" : " alone"));
            // Inside a save an earlier statement renames row 1 to 'Antes', so a refusal has
            // something of its own to undo. Alone, execOneRow must itself take back the two rows
            // it has already touched.
            const auto run = [&] {
                if (inSave)
                    db::save(db, [&] {
                        db::exec(db, QStringLiteral("UPDATE T_ITEM SET Nome = 'Antes' WHERE "
                                                    "Cod = 1"));
                        db::execOneRow(db, QString::fromLatin1(c.sql));
                    });
                else
                    db::execOneRow(db, QString::fromLatin1(c.sql));
            };
            if (c.refused) {
                try {
                    run();
                    ADD_FAILURE() << "not refused";
                } catch (const DbError& e) {
                    EXPECT_EQ(e.kind(), DbError::Kind::NoRowAffected);
                    // Only the beginning is compared, so the text may carry further details after
                    // it.
                    EXPECT_TRUE(e.text().startsWith(
                        QStringLiteral("O registro foi alterado ou excluído por outro usuário")))
                        << e.text().toStdString();
                }
                EXPECT_EQ(rowsOf("SELECT Cod, Dia FROM T_ITEM ORDER BY Cod"), before);
                // Neither the refused statement nor the earlier rename of row 1 has survived.
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Nome IN ('Antes', 'Outro')"), 0);
                EXPECT_FALSE(db::Transaction(db).isRunning());
            } else {
                run();
                // Counts row 1 if it was renamed in a save and row 3 if it still exists. An update
                // in a save gives 2, an update alone 1, a delete in a save 1 and a delete alone 0.
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Nome IN ('Antes', 'Outro') "
                                "OR Cod = 3"),
                          (inSave ? 1 : 0) + (QByteArray(c.sql).startsWith("DELETE") ? 0 : 1));
                // Restores what the next pass needs: row 3 with the same Dia, which the snapshot
                // contains, and the old name of row 1. Deleting first works whether row 3 was
                // updated or is already gone.
                exec("DELETE FROM T_ITEM WHERE Cod = 3");
                exec("INSERT INTO T_ITEM (Cod, Nome, Dia) VALUES (3, 'Carla', '2024-01-03')");
                exec("UPDATE T_ITEM SET Nome = 'Ana' WHERE Cod = 1");
            }
        }
    }
}

// A desk that saves the same row twice, or reads it again in between, is
// not another desk: each save goes through.
TEST_F(CachedUpdatesTest, SavingTheSameRowTwiceOrAfterARefreshIsNoConflict)
{
    auto ds = itemDataSet();
    ds->open();
    // The saves follow one another on one data set, so each compares values left by the one
    // before. Valor 7.125 is stored rounded, and the Momento save after it would fail if the row
    // still held the typed number.
    const struct
    {
        const char* field;
        QVariant value;
        bool refresh;
    } saves[] = {{"Nome", QStringLiteral("Carla Dias"), false},
                 {"Valor", QStringLiteral("7.125"), false}, // stored rounded to the cents
                 {"Momento", QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 1)), false},
                 {"Nome", QStringLiteral("Carla D."), true},
                 {"Dia", QDate(2024, 5, 2), false}};
    for (const auto& s : saves) {
        SCOPED_TRACE(s.field);
        if (s.refresh)
            ds->refresh();
        // Finds the row by key in every pass, so the test does not depend on which record is
        // current after a refresh.
        ASSERT_TRUE(ds->locate(QStringLiteral("Cod"), 3));
        ds->edit();
        ds->field(QString::fromLatin1(s.field)).setValue(s.value);
        ds->post();
        db::saveUpdates(db, {ds.get()});
        EXPECT_FALSE(ds->updatesPending());
    }
    // 'Carla D.' comes from the fourth save; the fifth writes only Dia and must leave the name
    // alone.
    EXPECT_EQ(value("SELECT Nome FROM T_ITEM WHERE Cod = 3").toString(),
              QStringLiteral("Carla D."));
}

} // namespace

namespace {

// A value stored in a form the reader reads back as another value: a save of
// another column of the row goes through and leaves it as it is; another
// desk's real change is still refused, also one to the very value read (a
// real NULL where the form read as null), by the first write and the hold.
TEST_F(CachedUpdatesTest, AValueStoredInAnotherFormIsKeptUnlessThisDeskWritesItsColumn)
{
    const bool pg = testsupport::testEngine() == db::Engine::Postgres;
    // Momento is part of the key, so a date-time stored in another text form also affects how the
    // row is found, not only how its values are compared. Obs starts as null and is the column
    // edited when the odd one must stay untouched.
    exec(pg ? "CREATE TABLE T_FORMA (Cod INTEGER NOT NULL, Momento TIMESTAMP(3) NOT NULL, "
              "Valor NUMERIC(14,2), Inteiro INTEGER, Texto VARCHAR(40), Dados BYTEA, Dia DATE, "
              "Quando TIMESTAMP(3), Obs VARCHAR(40), PRIMARY KEY (Cod, Momento))"
            : "CREATE TABLE T_FORMA (Cod INTEGER NOT NULL, Momento TIMESTAMP(3) NOT NULL, "
              "Valor NUMERIC(14,2), Inteiro INTEGER, Texto VARCHAR(40) COLLATE PTBR, Dados "
              "BLOB, Dia DATE, Quando TIMESTAMP(3), Obs VARCHAR(40), PRIMARY KEY (Cod, "
              "Momento))");
    const QSqlDatabase other = tdb->openConnection(QStringLiteral("outra"));
    // stored, otherDesk, savedAs and alike are pieces of SQL put after SET or WHERE. A case
    // without a column cannot run the acts that type into it, and one without alike skips the act
    // that needs a second form.
    const struct
    {
        const char* name;
        // SQLite can keep a value of another type in most columns, which makes the majority of
        // these forms possible. PostgreSQL refuses them but has its own odd values, NaN and
        // infinity.
        bool onPostgres;
        const char* stored;    // the form another program left
        const char* otherDesk; // a real change of the same column
        // The form after a save that does not write its column.
        const char* savedAs = nullptr;
        // The column this desk edits (none for a key), what it types, and
        // another form that reads back as the stored one does.
        const char* column = nullptr;
        QVariant typed{};
        const char* alike = nullptr;
    } cases[] = {
        {"a number past its column's scale", false, "Valor = 440.00000000000006", "Valor = 441",
         nullptr, "Valor", 12.5, "Valor = 440.0000000000001"},
        {"text in a number column", false, "Valor = 'abc'", "Valor = 12.5", nullptr, "Valor", 7.25,
         "Valor = 'xyz'"},
        {"a fraction in an integer column", false, "Inteiro = 2.5", "Inteiro = 7", nullptr,
         "Inteiro", 9, "Inteiro = 2.6"},
        {"bytes in a text column", false, "Texto = X'00FF41'", "Texto = 'outro'", nullptr, "Texto",
         QStringLiteral("novo"), "Texto = X'00FE41'"},
        {"text in a byte column", false, "Dados = 'abc'", "Dados = X'0102'", nullptr, "Dados",
         QByteArray("\x09", 1)}, // its only other form is the one read: the same bytes
        {"text that is not UTF-8", false, "Texto = CAST(X'41FF42' AS TEXT)", "Texto = 'outro'",
         nullptr, "Texto", QStringLiteral("novo"), "Texto = CAST(X'41FE42' AS TEXT)"},
        {"a date the reader does not decode", false, "Dia = '10/03/2024'", "Dia = '2024-03-11'",
         nullptr, "Dia", QDate(2024, 5, 1), "Dia = '10/03/2024 '"},
        {"a date-time key in another text", false, "Momento = '2024-03-10T08:00:00'", "Valor = 1",
         "Momento = '2024-03-10T08:00:00'"},
        {"a date-time in another program's text", false, "Quando = '2024-03-10 08:15:30'",
         "Quando = '2024-03-10 09:00:00'", "Quando = '2024-03-10 08:15:30'", "Quando",
         QDateTime(QDate(2024, 5, 1), QTime(10, 0)), "Quando = '2024-03-10T08:15:30'"},
        {"NaN in a decimal", true, "Valor = 'NaN'", "Valor = 3", nullptr, "Valor", 5},
        {"infinity in a date-time", true, "Quando = 'infinity'", "Quando = '2024-01-01 10:00:00'",
         nullptr, "Quando", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), "Quando = '-infinity'"},
    };
    // Shows the row as stored and not as the reader decodes it. On SQLite quote keeps text and
    // bytes apart and turns a null into the word NULL, so one null does not empty the whole text.
    // Obs is left out, so editing it does not alter the result.
    const auto raw = [&] {
        const db::RowSet r = db::select(
            db, pg ? QStringLiteral("SELECT CAST(ROW(Cod, Momento, Valor, Inteiro, Texto, Dados, "
                                    "Dia, Quando) AS TEXT) FROM T_FORMA")
                   : QStringLiteral("SELECT quote(Cod) || quote(Momento) || quote(Valor) || "
                                    "quote(Inteiro) || quote(Texto) || quote(Dados) || "
                                    "quote(Dia) || quote(Quando) FROM T_FORMA"));
        return r.isEmpty() ? QString() : r.value(0, 0).toString();
    };
    for (const auto& c : cases) {
        if (c.onPostgres != pg)
            continue;
        for (const char* act :
             {"edit", "edit twice", "delete", "hold", "another desk", "edit the column",
              "another form, then edit the column", "the value read stored since, edit the column",
              "the value read stored since, edit another column",
              "the value read stored since, delete", "the value read stored since, hold"}) {
            const std::string what = act;
            const bool valueRead = what.starts_with("the value read");
            // Skips the combinations the case has no data for. The search for 'the column' also
            // matches the longer act names that end in it, but not 'another column'.
            if ((!c.column && (valueRead || what.find("the column") != std::string::npos)) ||
                (!c.alike && what.find("another form") != std::string::npos))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + act);
            exec("DELETE FROM T_FORMA");
            // Starts from a row in which every column but Obs has an ordinary value; the next
            // statement then puts only the column under test into its odd form.
            exec("INSERT INTO T_FORMA (Cod, Momento, Valor, Inteiro, Texto, Dados, Dia, Quando) "
                 "VALUES (1, :M, 10, 2, 'Ana', :B, :D, :M)",
                 {{"M", QDateTime(QDate(2024, 3, 10), QTime(8, 0))},
                  {"B", QByteArray("\x01", 1)},
                  {"D", QDate(2024, 3, 10)}});
            // Written as literal SQL, so the database receives the form exactly as given and not
            // as a bound value would be encoded.
            exec(("UPDATE T_FORMA SET " + std::string(c.stored)).c_str());
            const QString before = raw();
            db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Momento, Valor, Inteiro, Texto, "
                                                   "Dados, Dia, Quando, Obs FROM T_FORMA"));
            ds.setCachedUpdates(true);
            // The update object names every column outside the key, yet an edit of Obs must leave
            // the others as stored. Writing back the value read would replace the odd form with
            // its decoded one.
            ds.setUpdateObject(db::UpdateSql::forTable(
                db::Dialect::of(db), QStringLiteral("T_FORMA"),
                {QStringLiteral("Cod"), QStringLiteral("Momento")},
                {QStringLiteral("Valor"), QStringLiteral("Inteiro"), QStringLiteral("Texto"),
                 QStringLiteral("Dados"), QStringLiteral("Dia"), QStringLiteral("Quando"),
                 QStringLiteral("Obs")}));
            ds.open();
            if (valueRead) {
                // Another desk stores the very value this desk read of a form
                // its reader could not hold (a null, a rounded number): read
                // alike, it is still another desk's change of the row.
                const QString column = QString::fromUtf8(c.column);
                const QVariant read = ds.field(column).value();
                db::exec(other, QStringLiteral("UPDATE T_FORMA SET %1 = :v").arg(column),
                         {{QStringLiteral("v"), read}});
                if (raw() == before)
                    continue; // held exactly (a text's bytes): stored again, nothing changed
                // Confirms that the reader cannot tell the new value from the old form. Otherwise
                // an ordinary comparison of values would find the change and the case would prove
                // nothing.
                db::QueryDataSet again(db, QStringLiteral("SELECT %1 FROM T_FORMA").arg(column));
                again.open();
                ASSERT_EQ(again.field(column).value(), read) << "the value stored reads alike";
                const QString changed = raw();
                if (what.ends_with("hold")) {
                    db::Transaction tx(db);
                    tx.start();
                    // The hold checks the stored row without writing, and must see the change even
                    // though the value reads the same.
                    EXPECT_THROW(ds.requireRowsAsRead(), DbError);
                    tx.rollback();
                    continue;
                }
                if (what.ends_with("delete")) {
                    ds.deleteRecord();
                } else {
                    ds.edit();
                    // Runs the conflict both ways: typing into the column the other desk changed,
                    // and typing only into Obs. Both must be refused.
                    if (what.ends_with("edit the column"))
                        ds.field(column).setValue(c.typed);
                    else
                        ds.field(QStringLiteral("Obs")).setValue(QStringLiteral("editado"));
                    ds.post();
                }
                EXPECT_EQ(kindOfSave(db, {&ds}), DbError::Kind::NoRowAffected);
                EXPECT_EQ(raw(), changed) << "the other desk's row stays as it saved it";
                // Obs is not part of raw, so it is checked on its own: it is null unless this
                // desk's refused edit got through.
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_FORMA WHERE Obs IS NULL"), 1);
                continue;
            }
            if (what == "edit the column" || what == "another form, then edit the column") {
                // This desk writes the column the other program stored in a
                // form its reader cannot hold: its own edit saves, but a
                // value another desk stored there since, read alike, is not
                // overwritten.
                const QString column = QString::fromUtf8(c.column);
                const QVariant read = ds.field(column).value();
                // The other desk stores a second form that decodes to the same value, for instance
                // 'xyz' where 'abc' was. The decoded value alone cannot show this change.
                if (what != "edit the column") {
                    exec(other, ("UPDATE T_FORMA SET " + std::string(c.alike)).c_str());
                    db::QueryDataSet again(db,
                                           QStringLiteral("SELECT %1 FROM T_FORMA").arg(column));
                    again.open();
                    ASSERT_EQ(again.field(column).value(), read)
                        << "the fixture's form reads alike";
                }
                // Taken after the other desk's write, if there was one, and before this desk's
                // save, so it is the state a refused save has to leave.
                const QString stored = raw();
                ds.edit();
                ds.field(column).setValue(c.typed);
                ds.post();
                if (what == "edit the column") {
                    ASSERT_NO_THROW(db::saveUpdates(db, {&ds}));
                    // A fresh data set reads the column again, so the saved field is compared with
                    // what the database really returns.
                    db::QueryDataSet again(db,
                                           QStringLiteral("SELECT %1 FROM T_FORMA").arg(column));
                    again.open();
                    EXPECT_EQ(again.field(column).value(), ds.field(column).value());
                    // Guards against a save that reports success but leaves the odd form in place.
                    EXPECT_NE(raw(), stored);
                } else {
                    EXPECT_EQ(kindOfSave(db, {&ds}), DbError::Kind::NoRowAffected);
                    EXPECT_EQ(raw(), stored) << "the other desk's value stays as it stored it";
                }
                continue;
            }
            // First the odd form alone must not count as a change; then a real change by the other
            // desk must. The same Transaction object is started twice.
            if (what == "hold") {
                db::Transaction tx(db);
                tx.start();
                EXPECT_NO_THROW(ds.requireRowsAsRead());
                // Ended before the other connection writes, since locks kept by an open
                // transaction could hold that write up.
                tx.rollback();
                exec(other, ("UPDATE T_FORMA SET " + std::string(c.otherDesk)).c_str());
                tx.start();
                EXPECT_THROW(ds.requireRowsAsRead(), DbError);
                tx.rollback();
                continue;
            }
            if (what == "delete") {
                ds.deleteRecord();
                // The delete has to find the row although one of its columns or its key is stored
                // in a form that differs from the value read.
                db::saveUpdates(db, {&ds});
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_FORMA"), 0);
                continue;
            }
            // From here on only 'edit', 'edit twice' and 'another desk' remain, and all three
            // begin with an edit of Obs.
            ds.edit();
            ds.field(QStringLiteral("Obs")).setValue(QStringLiteral("editado"));
            ds.post();
            if (what == "another desk") {
                // Comes after the post and before the save, so the cached change was made on a row
                // that is now out of date.
                exec(other, ("UPDATE T_FORMA SET " + std::string(c.otherDesk)).c_str());
                const QString changed = raw();
                EXPECT_EQ(kindOfSave(db, {&ds}), DbError::Kind::NoRowAffected);
                EXPECT_EQ(raw(), changed) << "the other desk's row stays as it saved it";
                EXPECT_EQ(count("SELECT COUNT(*) FROM T_FORMA WHERE Obs IS NULL"), 1);
                continue;
            }
            db::saveUpdates(db, {&ds});
            // The second edit compares what the first save left in the row, which must still match
            // the odd form in the table.
            if (what == "edit twice") {
                ds.edit();
                ds.field(QStringLiteral("Obs")).setValue(QStringLiteral("de novo"));
                ds.post();
                db::saveUpdates(db, {&ds});
            }
            // Tells the two acts apart by the last text saved: 'editado' after one edit, 'de novo'
            // after two.
            EXPECT_EQ(value("SELECT Obs FROM T_FORMA").toString(),
                      what == "edit" ? QStringLiteral("editado") : QStringLiteral("de novo"));
            // Where savedAs is given, the date-time's exact text is checked by a condition in the
            // database; otherwise the whole stored row, without Obs, must equal the one before the
            // save.
            if (c.savedAs)
                EXPECT_EQ(
                    count(("SELECT COUNT(*) FROM T_FORMA WHERE " + std::string(c.savedAs)).c_str()),
                    1);
            else
                EXPECT_EQ(raw(), before) << "what this desk did not change stays as stored";
        }
    }
}

} // namespace
