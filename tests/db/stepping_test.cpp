// Stepping through a query's rows with next() goes the same way whoever
// watches: the positions, bof and eof are those of a dataset whose hooks and
// observers hear of every move, and a pending edit or the end of a packet
// read lazily is handled on the way.
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

using datasettest::DataSetTest;

namespace {

class SteppingTest : public DataSetTest
{
protected:
    struct Counter : db::DataSetObserver
    {
        int moves = 0;
        void currentChanged(db::DataSet&) override { ++moves; }
    };

    // Each step from first() to one past the end: "recNo:Cod" with b or e
    // for bof and eof.
    static QString trace(db::DataSet& ds)
    {
        QStringList out;
        const auto note = [&] {
            out.append(QStringLiteral("%1:%2%3%4")
                           .arg(ds.recNo())
                           .arg(ds.field(0).asInteger())
                           .arg(ds.bof() ? QStringLiteral("b") : QString())
                           .arg(ds.eof() ? QStringLiteral("e") : QString()));
        };
        ds.first();
        note();
        while (!ds.eof()) {
            ds.next();
            note();
        }
        ds.next(); // at the end: stays
        note();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(SteppingTest, NextMovesTheSameWhoeverWatches)
{
    const QString all = QStringLiteral("1:1b 2:2 3:3 4:4 5:5 5:5e 5:5e");
    const QString even = QStringLiteral("1:2b 2:4 2:4e 2:4e");
    const struct
    {
        const char* name;
        std::function<void(db::QueryDataSet&, int& hooks, Counter&)> setUp;
        const QString& expected;
        int moves; // the hooks' or observer's count, -1 when none watches
    } cases[] = {
        {"nothing watches", [](db::QueryDataSet&, int&, Counter&) {}, all, -1},
        {"after-scroll hook",
         [](db::QueryDataSet& ds, int& hooks, Counter&) {
             ds.events().afterScroll = [&hooks](db::DataSet&) { ++hooks; };
         },
         all, 4},
        {"before-scroll hook",
         [](db::QueryDataSet& ds, int& hooks, Counter&) {
             ds.events().beforeScroll = [&hooks](db::DataSet&) { ++hooks; };
         },
         all, 4},
        {"observer", [](db::QueryDataSet& ds, int&, Counter& c) { ds.addObserver(&c); }, all, 4},
        {"lazy packets of two",
         [](db::QueryDataSet& ds, int&, Counter&) {
             ds.setFetchMode(db::FetchMode::Lazy);
             ds.setPacketRows(2);
         },
         all, -1},
        {"filtered",
         [](db::QueryDataSet& ds, int&, Counter&) {
             ds.setFilter([](db::DataSet& d) { return d.field(0).asInteger() % 2 == 0; });
             ds.setFiltered(true);
         },
         even, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM ORDER BY Cod"));
        int hooks = 0;
        Counter counter;
        c.setUp(ds, hooks, counter);
        ds.open();
        hooks = 0;
        counter.moves = 0;
        EXPECT_EQ(trace(ds), c.expected);
        if (c.moves >= 0) {
            EXPECT_EQ(std::max(hooks, counter.moves), c.moves);
        }
        ds.removeObserver(&counter);
    }
}

TEST_F(SteppingTest, NextPostsAPendingEditFirst)
{
    db::QueryDataSet ds(db, QStringLiteral("SELECT Cod, Nome FROM T_ITEM ORDER BY Cod"));
    ds.open();
    ds.edit();
    ds.field(1).setValue(QStringLiteral("Ana Maria"));
    ds.next();
    EXPECT_EQ(ds.state(), db::DataSetState::Browse);
    EXPECT_EQ(ds.recNo(), 2);
    ds.prior();
    EXPECT_EQ(ds.field(1).asString(), QStringLiteral("Ana Maria"));
}

} // namespace
