/*
 * Checks what the database layer does when statements fail: which kind each error gets, what is
 * undone, and whether the connection can still be used. The ErrorsTest cases run real statements
 * against the seeded rows and read the tables back to see what survived. Where a failure aborts a
 * transaction, QtSaid collects Qt's messages to show that nothing more was sent to the engine. The
 * last test needs no database, since it builds the engines' errors by hand.
 */
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// What Qt's driver says while the object lives (it complains of a statement
// it could not free).
class QtSaid
{
public:
    // The message list is static and cleared here, so two objects alive at once would mix their
    // messages, and the second would erase what the first had collected.
    QtSaid()
    {
        said().clear();
        // Qt takes a plain function pointer, so the lambda can capture nothing and has to reach
        // the list through a static function.
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { said().append(m); });
    }
    // Restoring the handler in the destructor covers early exits too, such as a failed ASSERT or
    // an exception.
    ~QtSaid() { qInstallMessageHandler(m_previous); }
    // Messages of every severity count, because the handler ignores the type. The collected text
    // is printed on failure.
    void expectNothing() const
    {
        EXPECT_TRUE(said().isEmpty()) << said().join(QLatin1Char('\n')).toStdString();
    }

private:
    static QStringList& said()
    {
        static QStringList s;
        return s;
    }
    QtMessageHandler m_previous = nullptr;
};

// Seeds one person and one SERVIDOR row that refers to it, which gives the tests a key to repeat
// and a parent that cannot be deleted.
class ErrorsTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The person goes in first, because the SERVIDOR row refers to it.
        db::exec(db, QStringLiteral(
                         "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Ana')"));
        db::exec(db,
                 QStringLiteral(
                     "INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (10, 1)"));
    }

    // Runs a statement that must fail and returns the kind of its error, checking on the way that
    // the error carries both a code and a text.
    db::DbError::Kind kindOf(const QString& sql)
    {
        try {
            db::exec(db, sql);
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.code().isEmpty()) << e.what();
            EXPECT_FALSE(e.text().isEmpty());
            return e.kind();
        }
        // The failure is recorded before Other is returned. Otherwise a statement that wrongly
        // succeeded would pass in the case that expects Other.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return db::DbError::Kind::Other;
    }

    // A table name cannot be bound as a value, so it is joined to the SQL text and should come
    // from a literal in the test.
    int count(const QString& table)
    {
        return db::selectValue(db, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_F(ErrorsTest, EngineErrorsAreClassified)
{
    using K = db::DbError::Kind;
    // Each statement breaks one rule: key 1 exists already, NomePessoa is left out, person 1 is
    // still referred to, person 99 does not exist. An unknown table falls under Other. As none of
    // them succeeds, the seeded rows stay the same for the next case.
    const struct
    {
        const char* sql;
        K kind;
    } cases[] = {
        {"INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Outra')", K::DuplicateKey},
        {"INSERT INTO ADMINI.PESSOA (CodPessoa) VALUES (2)", K::MissingValue},
        {"DELETE FROM ADMINI.PESSOA WHERE CodPessoa = 1", K::StillReferenced},
        {"INSERT INTO ADMINI.SERVIDOR (MatriculaServidor, CodPessoa) VALUES (11, 99)",
         K::MissingParent},
        {"SELECT * FROM TABELA_QUE_NAO_EXISTE", K::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindOf(QString::fromUtf8(c.sql)), c.kind) << c.sql;
}

TEST_F(ErrorsTest, FailedBatchLeavesNoPartialWrite)
{
    // The two valid writes come before the repeated key, so there is work to undo when the third
    // statement fails.
    const QList<db::Statement> batch{
        {QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (2, 'Bia')"), {}},
        {QStringLiteral("UPDATE ADMINI.PESSOA SET NomePessoa = 'Ana Maria' WHERE CodPessoa = 1"),
         {}},
        {QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (1, 'Repetida')"),
         {}},
    };
    EXPECT_THROW(db::runBatch(db, batch), db::DbError);
    // A count of 1 shows that the insert was undone, and the name Ana that the update was too.
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 1);
    EXPECT_EQ(
        db::selectValue(db, QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA")).toString(),
        QStringLiteral("Ana"));
    // A new Transaction object reports the state of the connection, so false means the failed
    // batch left no transaction open.
    EXPECT_FALSE(db::Transaction(db).isRunning());

    // Inside a running transaction the batch undoes only its own work, and the
    // transaction stays usable on both engines.
    db::Transaction tx(db);
    // Caio is written before the failing batch and Duda after it. Both must survive the commit,
    // while the batch's own rows must not.
    ASSERT_TRUE(tx.start());
    db::exec(
        db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (3, 'Caio')"));
    EXPECT_THROW(db::runBatch(db, batch), db::DbError);
    EXPECT_TRUE(tx.isRunning());
    db::exec(
        db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (4, 'Duda')"));
    tx.commit();
    // Ana, Caio and Duda.
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 3);

    // Without its failing third statement the batch goes through: Bia makes four rows, and the
    // update adds none.
    db::runBatch(db, {batch[0], batch[1]});
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 4);

    // With values: nothing runs in the transaction the failure aborted, not
    // even the freeing of a prepared statement (Qt's driver would complain).
    const QString insert =
        QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (:C, :N)");
    const QtSaid qt;
    // Eva's insert succeeds and the next one repeats key 1, so the failure comes after a statement
    // with bound values has already run.
    EXPECT_THROW(
        db::runBatch(
            db, {{insert, {{QStringLiteral("C"), 5}, {QStringLiteral("N"), QStringLiteral("Eva")}}},
                 {insert,
                  {{QStringLiteral("C"), 1}, {QStringLiteral("N"), QStringLiteral("Repetida")}}}}),
        db::DbError);
    qt.expectNothing();
    // Still four rows, so Eva was undone as well.
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 4);
}

TEST_F(ErrorsTest, RowsByPlaceholderOrderAreWrittenAllOrNothing)
{
    // A repeated placeholder takes its row's value once.
    const QString sql = QStringLiteral(
        "INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa, NomeConsulta) VALUES (:C, :N, :N)");
    // Each row holds one value for each distinct placeholder, in order of first appearance: two
    // values, C and N, serve the three places in the statement.
    const QList<QVariantList> linhas{{2, QStringLiteral("Bia")}, {3, QStringLiteral("Caio")}};
    db::execMany(db, sql, linhas);
    EXPECT_EQ(db::selectValue(db, QStringLiteral("SELECT NomeConsulta FROM ADMINI.PESSOA WHERE "
                                                 "CodPessoa = 3"))
                  .toString(),
              QStringLiteral("Caio"));
    // A failing row leaves none of the run, and nothing runs in the
    // transaction it aborted; a row of the wrong size is refused.
    const QtSaid qt;
    // Duda's row is valid and comes first, so the count of 3 further down proves that it was
    // undone.
    EXPECT_THROW(
        db::execMany(db, sql,
                     QList<QVariantList>{{4, QStringLiteral("Duda")}, {1, QStringLiteral("Ana")}}),
        db::DbError);
    qt.expectNothing();
    // One value for two placeholders is a mistake in the call, not an engine error, hence the
    // different exception type.
    EXPECT_THROW(db::execMany(db, sql, QList<QVariantList>{{5}}), std::invalid_argument);
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 3);
    EXPECT_FALSE(db::Transaction(db).isRunning());
}

TEST_F(ErrorsTest, TransactionStateComesFromTheEngine)
{
    // start returns true only for the call that opened the transaction, which tells a caller
    // whether it owns the transaction or has joined one.
    db::Transaction tx(db);
    EXPECT_FALSE(tx.isRunning());
    EXPECT_TRUE(tx.start());
    EXPECT_FALSE(tx.start()); // joins the running one
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (2, 'Bia')"));
    {
        // A guard that joined ends the transaction it joined when it rolls back.
        db::TransactionGuard guard(db);
        // The guard is never committed, so leaving this block rolls back, and the insert of Bia
        // made through tx goes with it.
        EXPECT_FALSE(guard.startedHere());
    }
    // Nothing was called on tx since the guard ended the transaction, so a flag kept in tx at
    // start would still say it was running.
    EXPECT_FALSE(tx.isRunning());
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 1);

    // An ignored failure inside a transaction does not abort it (PostgreSQL would).
    tx.start();
    // The insert fails for want of NomePessoa and reports false instead of throwing. The next
    // insert reuses code 5, which works only if the transaction is still usable and the failed row
    // left nothing behind.
    EXPECT_FALSE(db::execIgnoringError(
        db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa) VALUES (5)")));
    db::exec(db,
             QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (5, 'Eva')"));
    tx.commit();
    EXPECT_EQ(count(QStringLiteral("ADMINI.PESSOA")), 2);
}

TEST_F(ErrorsTest, QuotedValuesCannotChangeTheStatement)
{
    const db::Dialect d = db::Dialect::of(db);
    // The quote would end the literal early if it were not escaped, and the DELETE would then
    // empty ADMINI.SERVIDOR. The text must come back unchanged, final backslash included, and the
    // SERVIDOR row must still be there.
    const QString hostile = QStringLiteral("x'); DELETE FROM ADMINI.SERVIDOR; --\\");
    db::exec(db, QStringLiteral("INSERT INTO ADMINI.PESSOA (CodPessoa, NomePessoa) VALUES (7, %1)")
                     .arg(d.quote(hostile)));
    EXPECT_EQ(db::selectValue(
                  db, QStringLiteral("SELECT NomePessoa FROM ADMINI.PESSOA WHERE CodPessoa = 7"))
                  .toString(),
              hostile);
    EXPECT_EQ(count(QStringLiteral("ADMINI.SERVIDOR")), 1);
    // The table argument has to be a name: text that carries a second statement is refused with
    // DbError.
    EXPECT_THROW(db::maxValue(db, QStringLiteral("ADMINI.PESSOA; DROP TABLE X"),
                              QStringLiteral("CodPessoa")),
                 db::DbError);
    // The codes present are 1 and 7, so this is the highest code itself and not the next free one.
    EXPECT_EQ(db::maxValue(db, QStringLiteral("ADMINI.PESSOA"), QStringLiteral("CodPessoa")), 7);
    EXPECT_EQ(db::maxValue(db, QStringLiteral("TIPOATUACAO"), QStringLiteral("CodTipoAtuacao")), 0);
}

} // namespace

namespace {

// What the engines report for a wait that ran out or a session that ended,
// and the kind the windows word from it; no text reaches a person empty.
TEST(ErrorKinds, WaitsAndLostSessionsHaveTheirOwnKinds)
{
    using K = db::DbError::Kind;
    // The code usually decides the kind. The closed connection arrives without one and has to be
    // recognised by its text, and an error with neither still gets a message. SQLite's 262 is an
    // extended code: its low byte, 262 - 256 = 6, is the primary code for a locked table.
    const struct
    {
        db::Engine engine;
        const char* code;
        const char* text;
        K kind;
        const char* says;
    } cases[] = {
        {db::Engine::Postgres, "55P03", "canceling statement due to lock timeout", K::Busy,
         "O registro está em uso por outra estação (bloqueado)"},
        {db::Engine::Postgres, "40P01", "deadlock detected", K::Busy, "bloqueado"},
        {db::Engine::Postgres, "57014", "canceling statement due to statement timeout", K::Timeout,
         "A operação excedeu o tempo limite"},
        {db::Engine::Postgres, "57P01", "terminating connection due to administrator command",
         K::ConnectionLost, "A conexão com o servidor foi perdida"},
        {db::Engine::Postgres, "08006", "connection failure", K::ConnectionLost,
         "A conexão com o servidor foi perdida"},
        {db::Engine::Postgres, "",
         "server closed the connection unexpectedly\n\tThis probably means the server terminated "
         "abnormally",
         K::ConnectionLost, "A conexão com o servidor foi perdida"},
        {db::Engine::Postgres, "", "", K::Other, "sem informar o motivo"},
        {db::Engine::Sqlite, "5", "database is locked", K::Busy,
         "O banco de dados está em uso por outra estação (bloqueado)"},
        {db::Engine::Sqlite, "262", "database table is locked", K::Busy, "bloqueado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The driver text is left empty, so the engine's message and code are all that
        // fromSqlError has to work from.
        const QSqlError error(QString(), QString::fromUtf8(c.text), QSqlError::StatementError,
                              QString::fromLatin1(c.code));
        const db::DbError e = db::DbError::fromSqlError(c.engine, error);
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        // Only a fragment is looked for, so the message may say more around it.
        EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
    }
}

} // namespace
