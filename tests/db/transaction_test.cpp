/*
 * Checks how transactions, statements and their errors behave on the engine the tests run with.
 * Most tests provoke a failure through the fixture's connection, catch it, and then look at the
 * error's kind, the state of the transaction and the rows left in the tables. The rule behind the
 * first two is that a failure not confined to a savepoint, or run through execIgnoringError, dooms
 * the whole transaction, even if the caller caught it. The others cover prepared statements,
 * parameters, error kinds, case folding and the wait for a locked file.
 */
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

class TransactionTest : public DataSetTest
{
protected:
    // A Cod already in T_LOG makes this throw a DbError of kind DuplicateKey; a second call with
    // the same number is how the tests get a failing statement.
    void insertLog(int cod)
    {
        exec("INSERT INTO T_LOG (Cod, Texto) VALUES (:C, 'x')", {{"C", cod}});
    }
    int logRows() { return count("SELECT COUNT(*) FROM T_LOG"); }
};

// A statement fails inside a transaction and the caller catches the error:
// the commit must not report success for half (SQLite) or none (PostgreSQL)
// of the work, unless the failure ran under a savepoint.
TEST_F(TransactionTest, CommitAfterACaughtFailureRollsBackAndThrows)
{
    // Each fail runs inside an open transaction that has already inserted Cod 1; commits tells
    // whether that transaction can still be committed afterwards.
    const struct
    {
        const char* name;
        std::function<void()> fail;
        bool commits;
    } cases[] = {
        {"exec", [this] { insertLog(1); }, false},
        {"select", [this] { db::select(db, QStringLiteral("SELECT * FROM T_NAO_EXISTE")); }, false},
        {"batch under savepoint",
         [this] {
             // The first statement succeeds and the second hits the taken Cod 1. Going back to the
             // savepoint removes Cod 2 as well, so one row is left after the commit, not two.
             db::runBatch(db,
                          {{QStringLiteral("INSERT INTO T_LOG (Cod, Texto) VALUES (2, 'y')"), {}},
                           {QStringLiteral("INSERT INTO T_LOG (Cod, Texto) VALUES (1, 'z')"), {}}});
         },
         true},
        {"dataset apply",
         [this] {
             // Nothing reaches the database at post(); the duplicate is found when applyUpdates()
             // writes the row.
             auto ds = itemDataSet();
             ds->open();
             ds->append();
             ds->field("Cod").setValue(1); // taken
             ds->field("Nome").setValue("Repetida");
             ds->post();
             ds->applyUpdates();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before committed Cod 7, and Cod 1 too if its transaction survived; both would
        // upset the inserts and counts here.
        exec("DELETE FROM T_LOG");
        db::Transaction tx(db);
        ASSERT_TRUE(tx.start());
        // Serves twice: it is the work that must be kept or undone as a whole, and the row the
        // failing inserts collide with.
        insertLog(1);
        EXPECT_THROW(c.fail(), DbError);
        if (c.commits) {
            EXPECT_FALSE(db::transactionFailed(db));
            EXPECT_NO_THROW(tx.commit());
            EXPECT_EQ(logRows(), 1);
        } else {
            EXPECT_TRUE(db::transactionFailed(db));
            // The refused commit also ends the transaction: it is no longer running and Cod 1 is
            // gone, so the caller has nothing left to roll back.
            EXPECT_THROW(tx.commit(), DbError);
            EXPECT_FALSE(tx.isRunning());
            EXPECT_EQ(logRows(), 0);
        }
        // The mark ends with its transaction.
        ASSERT_TRUE(tx.start());
        // The same object and connection are used again, so a mark left over from the failure
        // would show here and make the commit of Cod 7 throw.
        EXPECT_FALSE(db::transactionFailed(db));
        insertLog(7);
        tx.commit();
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_LOG WHERE Cod = 7"), 1);
    }
}

TEST_F(TransactionTest, IgnoredFailuresAndGuardsFollowTheSameRule)
{
    {
        db::TransactionGuard guard(db);
        insertLog(1);
        // The failure is reported as false and does not doom the transaction, so Cod 1 and Cod 2
        // are both committed.
        EXPECT_FALSE(db::execIgnoringError(
            db, QStringLiteral("INSERT INTO T_LOG (Cod, Texto) VALUES (1, 'y')")));
        insertLog(2);
        guard.commit();
    }
    EXPECT_EQ(logRows(), 2);
    {
        db::TransactionGuard guard(db);
        insertLog(3);
        EXPECT_THROW(insertLog(3), DbError);
        // Written out instead of EXPECT_THROW because the kind of the error is checked too.
        try {
            guard.commit();
            ADD_FAILURE() << "the commit of a failed transaction succeeded";
        } catch (const DbError& e) {
            // The cause is the failed statement's.
            EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey) << e.what();
        }
    }
    // The first insert of Cod 3 had succeeded, yet it is undone with the rest: the count stays at
    // the 2 rows of the first block.
    EXPECT_EQ(logRows(), 2);
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

// A failed apply inside the caller's transaction frees its prepared
// statements (PostgreSQL cannot free them in an aborted transaction).
TEST_F(TransactionTest, FailedAppliesLeaveNoPreparedStatements)
{
    // The PostgreSQL view lists the statements of the current session, so the count has to run on
    // the connection the dataset uses. On SQLite both counts are 0.
    auto prepared = [&] {
        return testsupport::testEngine() == db::Engine::Postgres
                   ? count("SELECT COUNT(*) FROM pg_prepared_statements")
                   : 0;
    };
    const int before = prepared();
    // Repeated so that statements left behind add up: one per apply would make the final count 3
    // too high.
    for (int i = 0; i < 3; ++i) {
        auto ds = itemDataSet();
        ds->open();
        ds->edit();
        ds->field("Nome").setValue("Carla"); // unique name taken by row 3
        ds->post();
        db::Transaction tx(db);
        tx.start();
        EXPECT_THROW(ds->applyUpdates(), DbError);
        tx.rollback();
        // A failed apply keeps the edit pending in the dataset, so it has to be cancelled
        // explicitly.
        EXPECT_TRUE(ds->updatesPending());
        ds->cancelUpdates();
    }
    EXPECT_EQ(prepared(), before);
}

TEST_F(TransactionTest, MissingParameterIsAnErrorAndExplicitNullIsBound)
{
    const QString sql =
        QStringLiteral("INSERT INTO T_ITEM (Cod, Nome, Valor) VALUES (:Cod, :Nome, :Valor)");
    try {
        db::exec(db, sql, {{"Cod", 10}, {"Nome", "Dez"}});
        ADD_FAILURE() << "a missing parameter was bound as null";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral(":Valor"))) << e.what();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Cod = 10"), 0);
    // The key "nome" fills :Nome, so names match whatever their case. A null is accepted when it
    // is given as an empty QVariant, unlike the parameter left out above.
    db::exec(db, sql, {{"Cod", 10}, {"nome", "Dez"}, {"Valor", QVariant()}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ITEM WHERE Cod = 10 AND Valor IS NULL"), 1);
}

TEST_F(TransactionTest, ForeignKeyAndSizeErrorsHaveTheirOwnKinds)
{
    using K = DbError::Kind;
    exec("INSERT INTO T_MESTRE (Cod, Nome) VALUES (1, 'Um')");
    exec("INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (1, 1, 'a')");
    // SQLite gives the same message for a missing parent and for a parent still referenced, so its
    // text alone cannot tell the kinds apart. The second row has leading blanks and lower case to
    // show that the way a statement is written does not change the result.
    const struct
    {
        const char* sql;
        K kind;
    } cases[] = {
        {"INSERT INTO T_DETALHE (CodMestre, Seq, Texto) VALUES (9, 1, 'b')", K::MissingParent},
        {"  insert into T_DETALHE (CodMestre, Seq, Texto) VALUES (8, 1, 'b')", K::MissingParent},
        {"DELETE FROM T_MESTRE WHERE Cod = 1", K::StillReferenced},
    };
    for (const auto& c : cases) {
        try {
            exec(c.sql);
            ADD_FAILURE() << "no error from " << c.sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.sql << ": " << e.what();
        }
    }
    // SQLite keeps any length in a VARCHAR; the dataset checks sizes itself.
    if (testsupport::testEngine() == db::Engine::Postgres) {
        try {
            exec("INSERT INTO T_LOG (Cod, Texto) VALUES (1, :T)",
                 {{"T", QString(81, QLatin1Char('x'))}});
            ADD_FAILURE() << "a too long value was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), K::ValueTooLong) << e.what();
        }
    }
}

TEST_F(TransactionTest, UpperLikeOfAParameterFoldsLikeTheColumn)
{
    exec("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, :N)",
         {{"N", QStringLiteral("Rua Straße")}});
    const db::Dialect d = db::Dialect::of(db);
    // Column and pattern must fold alike: "Rua Straße" becomes "RUA STRASSE", which a
    // letter-by-letter folding that keeps the ß would not match. The last pattern shows that %
    // still works as a wildcard.
    for (const QString& pattern :
         {QStringLiteral("RUA STRASSE"), QStringLiteral("rua straße"), QStringLiteral("rua str%")})
        EXPECT_EQ(
            count(("SELECT COUNT(*) FROM ADMINI.PESSOA WHERE " + d.upperLike("NomePessoa", ":P"))
                      .toUtf8()
                      .constData(),
                  {{"P", pattern}}),
            1)
            << pattern.toStdString();
}

// A write blocked by another writer waits once, for the entry's busy
// timeout, and then fails as busy.
TEST_F(TransactionTest, BusyFileWaitsOnceForTheConfiguredTime)
{
    if (testsupport::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "a SQLite file's lock";
    db::ServerEntry entry = tdb->entry();
    // Changes a copy of the entry, so the short timeout applies to the second connection and not
    // to the fixture's.
    entry.busyTimeoutMs = 300;
    const QString name = tdb->connectionName() + QStringLiteral("_busy");
    QSqlDatabase waiting = db::openConnection(entry, name);
    db::Transaction holder(db);
    holder.start();
    // This write takes the file's lock, which is held until the rollback; it comes before the
    // timer so that its own time is not measured.
    insertLog(1);
    QElapsedTimer timer;
    timer.start();
    try {
        db::exec(waiting, QStringLiteral("INSERT INTO T_LOG (Cod, Texto) VALUES (2, 'y')"));
        ADD_FAILURE() << "the blocked write went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Busy) << e.what();
    }
    const qint64 waited = timer.elapsed();
    // The lower bound leaves 50 ms of tolerance under the configured 300. The upper one allows for
    // a slow machine, but five waits in a row would already reach it.
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 1500);
    holder.rollback();
    // Qt wants no QSqlDatabase copy left when a named connection is removed, so the variable is
    // emptied first.
    waiting = QSqlDatabase();
    db::closeConnection(name);
}

} // namespace
