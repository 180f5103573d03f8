#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/util/seam.h"
#include "platform/util/walltime.h"
#include "tests/support/fixedclock.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using ClockTest = testsupport::DatabaseTest;

TEST_F(ClockTest, ServerClockReadsTheServerAndRefusesToGuess)
{
    db::DatabaseClock server(db.connectionName());
    const QDateTime now = server.now();
    EXPECT_TRUE(now.isValid());
    // The server runs on this machine here, its own zone UTC: the session
    // reads the office's wall time.
    EXPECT_LT(std::abs(now.secsTo(util::wallNow())), 120);

    // A connection that does not exist, and one registered but never opened.
    QSqlDatabase::cloneDatabase(db, QStringLiteral("fechada"));
    for (const QString& name : {QStringLiteral("inexistente"), QStringLiteral("fechada")}) {
        EXPECT_THROW(db::DatabaseClock(name).now(), db::DbError) << name.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fechada"));
}

TEST(ClockSeam, ScopedSwapRestoresThePreviousClock)
{
    const QDateTime first(QDate(2026, 6, 1), QTime(10, 0));
    const QDateTime second(QDate(2030, 1, 2), QTime(8, 30));
    util::ScopedSeam<db::Clock, testsupport::FixedClock> outer(first);
    {
        util::ScopedSeam<db::Clock, testsupport::FixedClock> inner(second);
        EXPECT_EQ(db::Clock::instance().now(), second);
        EXPECT_EQ(db::Clock::instance().today(), second.date());
    }
    EXPECT_EQ(db::Clock::instance().now(), first);
    outer->set(second);
    EXPECT_EQ(db::Clock::instance().now(), second);
}

} // namespace
