// A save binds each value of a row the same whichever way the statement
// runs: what it stores equals what a prepared QSqlQuery stores for the same
// value, for every kind of value, in inserts, updates found by old values
// (null-safe) and deletes; a failing row reports the engine's error as
// before.
#include "platform/db/dialect.h"
#include "platform/db/driverhandle.h"
#include "platform/db/transaction.h"
#include "tests/db/datasetfixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using datasettest::DataSetTest;
using db::DbError;

namespace {

class SaveBindingTest : public DataSetTest
{
protected:
    // The stored value with its storage type, as the engine shows it.
    QString stored(int key)
    {
        const char* sql =
            db::engineOf(db) == db::Engine::Sqlite
                ? "SELECT typeof(V) || ':' || quote(V) FROM T_BIND WHERE K = :K"
                : "SELECT pg_typeof(V)::text || ':' || COALESCE(V::text, 'NULL') FROM T_BIND "
                  "WHERE K = :K";
        return value(sql, {{"K", key}}).toString();
    }

    // The row written by a prepared statement with the value bound as the
    // dataset holds it.
    void insertThroughQt(int key, const QVariant& typed)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO T_BIND (K, V) VALUES (:K, :V)")));
        q.bindValue(QStringLiteral(":K"), key);
        q.bindValue(QStringLiteral(":V"), db::Dialect::bindValue(typed));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    std::unique_ptr<db::QueryDataSet> bindDataSet()
    {
        auto ds = std::make_unique<db::QueryDataSet>(
            db, QStringLiteral("SELECT K, V FROM T_BIND WHERE K = 1"));
        ds->setCachedUpdates(true);
        // Updates and deletes find the row by its old values, null-safe.
        ds->setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(db), QStringLiteral("T_BIND"),
                                                    {QStringLiteral("K")}, {QStringLiteral("V")}));
        return ds;
    }
};

TEST_F(SaveBindingTest, EveryKindOfValueIsStoredAsAPreparedQueryStoresIt)
{
    const struct
    {
        const char* column;
        QVariant value;
        QVariant other; // the value an update changes it to
    } cases[] = {
        {"INTEGER", QVariant(42), QVariant(qlonglong(-1))},
        {"INTEGER", QVariant(2147483647), QVariant(qlonglong(-2147483647))},
        {"BIGINT", QVariant(qlonglong(9223372036854775807LL)), QVariant(0)},
        {"VARCHAR(40)", QVariant(QStringLiteral("Álvaro ção € 😀")),
         QVariant(QStringLiteral(" a "))},
        {"VARCHAR(40)", QVariant(QStringLiteral("x")), QVariant(QString())},
        // A lone surrogate: converted as the engine's client converts it.
        {"VARCHAR(40)", QVariant(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")),
         QVariant(QStringLiteral("b"))},
        {"NUMERIC(14,2)", QVariant(QStringLiteral("12345678901.23")), QVariant(7)},
        {"NUMERIC(14,2)", QVariant(QStringLiteral("-0.05")), QVariant(2.675)},
        {"NUMERIC(14,2)", QVariant(QStringLiteral("0.00")), QVariant(QStringLiteral("-100"))},
        // Units beyond 64 bits (a value SQLite's REAL keeps exactly).
        {"NUMERIC(30,4)", QVariant(QStringLiteral("-100000000000000000000")),
         QVariant(QStringLiteral("0"))},
        {"DOUBLE PRECISION", QVariant(0.1), QVariant(-1e300)},
        {"BOOLEAN", QVariant(true), QVariant(false)},
        {"DATE", QVariant(QDate(2024, 2, 29)), QVariant(QDate(1900, 1, 1))},
        {"DATE", QVariant(QDate(999, 12, 31)), QVariant(QDate(9999, 12, 31))},
        {"TIMESTAMP(3)", QVariant(QDateTime(QDate(2024, 3, 1), QTime(8, 1, 2, 125))),
         QVariant(QDate(2024, 3, 2))},
        {"TIME", QVariant(QTime(23, 59, 58, 999)), QVariant(QTime(0, 0))},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.column) + " " + c.value.toString().toStdString();
        exec("DROP TABLE IF EXISTS T_BIND");
        db::exec(db, QStringLiteral("CREATE TABLE T_BIND (K INTEGER NOT NULL PRIMARY KEY, V %1)")
                         .arg(QLatin1String(c.column)));
        auto ds = bindDataSet();
        ds->open();
        // Sets V of the row in edit (or a new one) and posts; the value as
        // the dataset holds it.
        const auto put = [&](const QVariant& v) {
            if (ds->state() == db::DataSetState::Browse)
                ds->edit();
            ds->field(1).setValue(v);
            const QVariant typed = ds->field(1).value();
            ds->post();
            return typed;
        };
        ds->append();
        ds->field(0).setValue(1);
        insertThroughQt(2, put(c.value));
        db::saveUpdates(db, {ds.get()});
        EXPECT_EQ(stored(1), stored(2)) << label;

        // Read back (engine text in place), changed, and changed back: each
        // update finds the row by the old value it read.
        ds->refresh();
        insertThroughQt(3, put(c.other));
        db::saveUpdates(db, {ds.get()});
        EXPECT_EQ(stored(1), stored(3)) << label;
        put(c.value);
        put(QVariant());
        db::saveUpdates(db, {ds.get()});
        EXPECT_TRUE(value("SELECT V FROM T_BIND WHERE K = 1").isNull()) << label;

        ds->refresh();
        put(c.value);
        db::saveUpdates(db, {ds.get()});
        ds->refresh();
        ds->deleteRecord();
        db::saveUpdates(db, {ds.get()});
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_BIND WHERE K = 1"), 0) << label;
    }
}

TEST_F(SaveBindingTest, FailingRowReportsTheEngineErrorAndKeepsTheChange)
{
    exec("CREATE TABLE T_BIND (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(40) NOT NULL)");
    exec("INSERT INTO T_BIND (K, V) VALUES (1, 'antes')");
    // The error the same statement gives through Qt.
    QSqlQuery q(db);
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO T_BIND (K, V) VALUES (:K, :V)")));
    q.bindValue(QStringLiteral(":K"), 1);
    q.bindValue(QStringLiteral(":V"), QStringLiteral("outro"));
    ASSERT_FALSE(q.exec());
    const DbError expected = DbError::fromSqlError(db, q.lastError());
    q.finish();

    const struct
    {
        int key;
        QVariant text;
        DbError::Kind kind;
    } cases[] = {
        {1, QVariant(QStringLiteral("outro")), DbError::Kind::DuplicateKey},
        {2, QVariant(), DbError::Kind::MissingValue},
    };
    for (const auto& c : cases) {
        db::QueryDataSet ds(db, QStringLiteral("SELECT K, V FROM T_BIND WHERE 1 = 0"));
        ds.setCachedUpdates(true);
        ds.setUpdateObject(db::UpdateSql(
            QString(), QStringLiteral("INSERT INTO T_BIND (K, V) VALUES (:K, :V)"), QString()));
        ds.open();
        for (int k : {10, c.key, 11}) {
            ds.append();
            ds.field(0).setValue(k);
            ds.field(1).setValue(k == c.key ? c.text : QVariant(QStringLiteral("bom")));
            ds.post();
        }
        try {
            db::saveUpdates(db, {&ds});
            ADD_FAILURE() << "the save did not fail: " << c.key;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.key;
            if (c.kind == DbError::Kind::DuplicateKey) {
                EXPECT_EQ(e.code(), expected.code());
                EXPECT_EQ(e.text(), expected.text());
            }
        }
        EXPECT_EQ(ds.pendingChangeCount(), 3) << c.key;
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_BIND"), 1) << c.key;
        EXPECT_FALSE(db::Transaction(db).isRunning()) << c.key;
        ds.cancelUpdates();
    }
}

} // namespace
