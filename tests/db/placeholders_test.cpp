/*
 * Checks how named parameters such as :Cod are found in a statement's text and how their values
 * reach the engine. Two tests work on text alone, comparing the names found and the rewritten
 * numbered form. The last runs statements through the select functions and a query dataset: a
 * parameter without a value raises an error that names it, while a null is bound like other
 * values.
 */
#include "platform/db/dberror.h"
#include "platform/db/placeholders.h"
#include "platform/db/sql.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceholderTest, FindsNamesOutsideQuotesCommentsAndCasts)
{
    // A digit after the colon starts no name, so :1 and a[1:2] give none. Block comments nest, so
    // :M is still skipped after the inner comment ends, and an unclosed quote runs to the end of
    // the text.
    const struct
    {
        const char* sql;
        const char* names; // joined by ','
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b_2", "A,b_2"},
        {"SELECT ':X', \"a:Y\" FROM T WHERE C = :C", "C"},
        {"SELECT 'it''s :X', :Y", "Y"},
        {"SELECT \"a\"\":X\", :Y", "Y"},
        {"SELECT x::int, :P::text", "P"},
        {"SELECT :1, :_a, :a1b2", "_a,a1b2"},
        {"-- :X\nSELECT :Y /* :Z */, :W", "Y,W"},
        {"/* a /* nested :N */ :M */ SELECT :K", "K"},
        {"SELECT :A, :a, :A", "A,a,A"},
        {"SELECT a[1:2] FROM t", ""},
        {"SELECT 1 -- :unterminated", ""},
        {"SELECT ':open", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        QStringList names;
        for (const db::Placeholder& p : db::scanPlaceholders(QString::fromUtf8(c.sql)))
            names.append(p.name);
        EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), c.names);
        // The statement runner and the datasets see the same names.
        EXPECT_EQ(db::placeholderNames(QString::fromUtf8(c.sql)), names);
    }
}

TEST(PlaceholderTest, PositionalFormKeepsOneNumberPerName)
{
    QStringList names;
    // Names match whatever their case: :A and :a share $1, :b and :B share $2, and the list keeps
    // the first spelling. The quoted ':B' and the cast stay as written.
    EXPECT_EQ(db::toPositional(QStringLiteral("SELECT :A, ':B', :b, :a::int, :B"), QLatin1Char('$'),
                               &names),
              QStringLiteral("SELECT $1, ':B', $2, $1::int, $2"));
    EXPECT_EQ(names, QStringList({"A", "b"}));
}

class PlaceholderDbTest : public datasettest::DataSetTest
{
};

TEST_F(PlaceholderDbTest, MissingParameterIsAnErrorAndNullIsAValue)
{
    // The statement runner.
    try {
        db::select(db, QStringLiteral("SELECT Nome FROM T_ITEM WHERE Cod = :Cod"), {});
        FAIL() << "a missing parameter was bound as null";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(QLatin1String(":Cod"))) << e.text().toStdString();
    }
    // A comparison with null matches no row, so the result is empty and no error is raised.
    EXPECT_EQ(db::select(db, QStringLiteral("SELECT Nome FROM T_ITEM WHERE Cod = :Cod"),
                         {{"Cod", QVariant()}})
                  .size(),
              0);
    EXPECT_EQ(db::selectValue(db,
                              QStringLiteral("SELECT Nome || '::x' FROM T_ITEM WHERE Cod = :cod"),
                              {{"COD", 1}})
                  .toString(),
              QStringLiteral("Ana::x"));

    // The query dataset, lazy or not.
    for (const db::FetchMode mode : {db::FetchMode::All, db::FetchMode::Lazy}) {
        db::QueryDataSet ds(
            db, QStringLiteral("SELECT Nome FROM T_ITEM WHERE Cod = :Cod OR Nome = :Nome"));
        ds.setFetchMode(mode);
        ds.setParam(QStringLiteral("Cod"), 1);
        try {
            ds.open();
            FAIL() << "opened without :Nome";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(":Nome"))) << e.text().toStdString();
        }
        // The failed open leaves the dataset closed, so the missing value can be set and the open
        // tried again.
        EXPECT_FALSE(ds.isActive());
        ds.setParam(QStringLiteral("Nome"), QVariant());
        ds.open();
        // Cod = 1 finds one row, and Nome = null adds none.
        EXPECT_EQ(ds.recordCount(), 1);
        // An explicit null survives a change of the text.
        ds.setSql(QStringLiteral("SELECT Nome FROM T_ITEM WHERE Nome = :Nome"));
        ds.open();
        EXPECT_EQ(ds.recordCount(), 0);
    }
}

} // namespace
