// The statement trace: each statement with its time and the kinds of its
// values, never the values.
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/db/transaction.h"
#include "tests/support/testdatabase.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

// Statement log messages are gathered in this list, which sits at file level because a Qt message
// handler is a plain function and can't reach a fixture. Tracing installs the handler and turns on
// the category's debug output; each case then runs one database operation and searches the joined
// messages for its statement, its kinds and a time, and for the absence of the secret. Teardown
// undoes both settings, since they hold for the whole process.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // Messages of other categories are dropped, not passed on, so they go unseen while this
    // handler is installed.
    if (QLatin1String(context.category) == QLatin1String("trelmo.db.sql"))
        g_messages << text;
}

class SqlTraceTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db::exec(db, QStringLiteral("CREATE TABLE T_SENHA (Cod INTEGER NOT NULL PRIMARY KEY, "
                                    "Senha VARCHAR(40), Dia DATE)"));
    }
    void TearDown() override
    {
        // Comes before the base teardown, so the process-wide handler and rule are restored even
        // when a test ends early.
        stopTracing();
        DatabaseTest::TearDown();
    }
    void startTracing()
    {
        g_messages.clear();
        // The replaced handler is kept for stopTracing; a second start without a stop would keep
        // collect itself.
        m_previous = qInstallMessageHandler(collect);
        QLoggingCategory::setFilterRules(QStringLiteral("trelmo.db.sql.debug=true"));
    }
    void stopTracing()
    {
        QLoggingCategory::setFilterRules(QString());
        // Null means tracing was not started, so the current handler stays.
        if (m_previous)
            qInstallMessageHandler(m_previous);
        m_previous = nullptr;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST_F(SqlTraceTest, PrintsEachStatementWithItsKindsAndTimeNeverAValue)
{
    const QString secret = QStringLiteral("s3nh4-Secreta");
    db::exec(db, QStringLiteral("INSERT INTO T_SENHA (Cod, Senha) VALUES (1, 'x')"));
    EXPECT_TRUE(g_messages.isEmpty()) << "off by default";

    startTracing();
    const struct
    {
        std::function<void()> run;
        const char* statement;
        const char* kinds;
    } cases[] = {
        {[&] {
             // The parameters are given as S, D, C but expected as C, D, S, in order of name.
             db::exec(db, QStringLiteral("UPDATE T_SENHA SET Senha = :S, Dia = :D WHERE Cod = :C"),
                      {{QStringLiteral("S"), secret},
                       {QStringLiteral("D"), QDate(2024, 3, 10)},
                       {QStringLiteral("C"), 1}});
         },
         "UPDATE T_SENHA SET Senha = :S", "[C:int, D:date, S:text]"},
        {[&] {
             db::select(db, QStringLiteral("SELECT Cod FROM T_SENHA WHERE Senha = :S"),
                        {{QStringLiteral("S"), secret}});
         },
         "SELECT Cod FROM T_SENHA WHERE Senha = :S", "[S:text]"},
        {[&] { db::exec(db, QStringLiteral("DELETE FROM T_SENHA WHERE Senha IS NULL")); },
         "DELETE FROM T_SENHA WHERE Senha IS NULL", "[]"},
        {[&] {
             db::TransactionGuard tx(db);
             tx.commit();
         },
         "COMMIT", "[]"},
        {[&] {
             // Needs the row with Cod 1, which the DELETE above leaves because its Senha is not
             // null. The new value is the secret plus a 2, so the search for the secret catches
             // both the old and the new text.
             db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Senha FROM T_SENHA"));
             ds.setCachedUpdates(true);
             ds.setUpdateObject(db::UpdateSql(
                 QStringLiteral("UPDATE T_SENHA SET Senha = :Senha WHERE Cod = :OLD_Cod"), {}, {}));
             ds.open();
             ds.edit();
             ds.field(QStringLiteral("Senha")).setValue(secret + QLatin1Char('2'));
             ds.post();
             db::saveUpdates(db, {&ds});
         },
         "UPDATE T_SENHA SET Senha = :Senha WHERE Cod = :OLD_Cod", "[OLD_Cod:int, Senha:text]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        // Without this, a match could come from an earlier case.
        g_messages.clear();
        c.run();
        const QString all = g_messages.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QLatin1String(c.statement))) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String(c.kinds))) << all.toStdString();
        EXPECT_TRUE(all.contains(QLatin1String(" ms "))) << all.toStdString();
        EXPECT_FALSE(all.contains(secret)) << all.toStdString();
    }
}

} // namespace
