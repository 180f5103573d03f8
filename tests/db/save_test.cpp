#include "platform/db/save.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

class SaveTest : public DataSetTest
{
protected:
    void insertLog(int cod, const char* texto = "x")
    {
        exec("INSERT INTO T_LOG (Cod, Texto) VALUES (:C, :T)", {{"C", cod}, {"T", texto}});
    }
    int logRows(int cod)
    {
        return count("SELECT COUNT(*) FROM T_LOG WHERE Cod = :C", {{"C", cod}});
    }
    bool running() { return db::Transaction(db).isRunning(); }
};

TEST_F(SaveTest, OwnTransactionIsCommittedOrRolledBackWhole)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing work" : "good work");
        exec("DELETE FROM T_LOG");
        int desfeitos = 0;
        db::Save salva(db);
        salva.afterFailure([&] { ++desfeitos; });
        const auto trabalho = [&] {
            EXPECT_TRUE(running());
            insertLog(1);
            if (fails)
                insertLog(1); // duplicate
        };
        if (fails)
            EXPECT_THROW(salva.run(trabalho), DbError);
        else
            salva.run(trabalho);
        EXPECT_TRUE(salva.startedTransaction());
        EXPECT_FALSE(running());
        EXPECT_EQ(logRows(1), fails ? 0 : 1);
        EXPECT_EQ(desfeitos, fails ? 1 : 0);
    }
}

// Joined to a caller's transaction, the save ends nothing of the caller's: a
// good save leaves its work for the caller to commit or roll back, a failing
// one undoes only its own work and leaves the transaction usable.
TEST_F(SaveTest, InsideACallersTransactionNeitherCommitsNorRollsItBack)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failing work" : "good work");
        exec("DELETE FROM T_LOG");
        db::Transaction tx(db);
        ASSERT_TRUE(tx.start());
        insertLog(1, "antes");
        db::Save salva(db);
        salva.retryOnDuplicateKey(); // never retried when joined
        int vezes = 0;
        const auto trabalho = [&] {
            ++vezes;
            EXPECT_FALSE(salva.mayRetry());
            insertLog(2);
            if (fails)
                insertLog(1); // duplicate of the caller's row
        };
        if (fails)
            EXPECT_THROW(salva.run(trabalho), DbError);
        else
            salva.run(trabalho);
        EXPECT_FALSE(salva.startedTransaction());
        EXPECT_EQ(vezes, 1);
        ASSERT_TRUE(running());
        EXPECT_FALSE(db::transactionFailed(db));
        EXPECT_EQ(logRows(1), 1);
        EXPECT_EQ(logRows(2), fails ? 0 : 1);
        // The caller still decides: its rollback takes the joined work too.
        tx.rollback();
        EXPECT_EQ(logRows(1), 0);
        EXPECT_EQ(logRows(2), 0);
    }
    // And its commit keeps what a failed joined save left.
    db::Transaction tx(db);
    tx.start();
    insertLog(1, "antes");
    EXPECT_THROW(db::save(db, [&] { insertLog(1); }), DbError);
    tx.commit();
    EXPECT_EQ(logRows(1), 1);
}

// A key "largest plus one" read inside the work, taken by someone else before
// the insert: the first attempt below reads a stale largest value.
TEST_F(SaveTest, DuplicateKeyStartsOverOnceInATransactionOfItsOwn)
{
    struct Case
    {
        const char* name;
        bool retry;
        bool allow;
        bool alwaysStale;
        int attempts;
        bool saved;
    };
    for (const Case c : {Case{"retried", true, true, false, 2, true},
                         Case{"not asked", false, true, false, 1, false},
                         Case{"refused after the rollback", true, false, false, 1, false},
                         Case{"only once", true, true, true, 2, false}}) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM T_LOG");
        insertLog(7, "outra estação");
        db::Save salva(db);
        if (c.retry)
            salva.retryOnDuplicateKey([&](const DbError& e) {
                EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
                EXPECT_FALSE(running());
                return c.allow;
            });
        int tentativas = 0;
        QList<bool> podiaRepetir;
        const auto trabalho = [&] {
            podiaRepetir << salva.mayRetry();
            const int maior = count("SELECT MAX(Cod) FROM T_LOG");
            insertLog(tentativas++ == 0 || c.alwaysStale ? maior : maior + 1, "nova");
        };
        if (c.saved)
            salva.run(trabalho);
        else
            EXPECT_THROW(
                {
                    try {
                        salva.run(trabalho);
                    } catch (const DbError& e) {
                        EXPECT_EQ(e.kind(), DbError::Kind::DuplicateKey);
                        throw;
                    }
                },
                DbError);
        EXPECT_EQ(tentativas, c.attempts);
        // Only the first attempt may start over.
        const QList<bool> esperado =
            c.attempts == 2 ? QList<bool>{true, false} : QList<bool>{c.retry};
        EXPECT_EQ(podiaRepetir, esperado);
        EXPECT_FALSE(running());
        EXPECT_EQ(logRows(8), c.saved ? 1 : 0);
    }
}

} // namespace
