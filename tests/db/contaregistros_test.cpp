/*
 * Checks db::ContaRegistros against a table of statements run on the fixture's database. Each
 * count must be the number of result rows, even with ORDER BY, DISTINCT, UNION, GROUP BY, LIMIT or
 * a trailing comment in the text.
 */
#include "platform/db/contaregistros.h"
#include "tests/db/datasetfixture.h"

#include <gtest/gtest.h>

namespace {

class ContaRegistrosTest : public datasettest::DataSetTest
{
};

// Counts what the statement returns, not one count per SELECT of its text.
TEST_F(ContaRegistrosTest, CountsTheRowsTheStatementReturns)
{
    // The two UNION halves give 3 and 4 rows: UNION ALL counts 7, while UNION drops the shared Cod
    // 2 and 3 and counts 5. The parameter Outro is absent from its statement and must be
    // tolerated.
    const struct
    {
        const char* sql;
        db::Params params;
        qlonglong linhas;
    } casos[] = {
        {"SELECT Nome FROM T_ITEM ORDER BY Nome", {}, 5},
        {"SELECT DISTINCT Cod / 2 AS Metade FROM T_ITEM ORDER BY Metade", {}, 3},
        {"SELECT Nome FROM T_ITEM WHERE Cod <= 3\nUNION\nSELECT Nome FROM T_ITEM WHERE Cod >= 2\n"
         "ORDER BY 1",
         {},
         5},
        {"SELECT Nome FROM T_ITEM WHERE Cod <= 3 UNION ALL SELECT Nome FROM T_ITEM WHERE Cod >= 2",
         {},
         7},
        {"SELECT Cod / 2 AS Metade, COUNT(*) AS Quantos FROM T_ITEM GROUP BY Cod / 2", {}, 3},
        {"SELECT Cod FROM T_ITEM ORDER BY Cod LIMIT 2", {}, 2},
        {"SELECT Cod FROM T_ITEM WHERE Cod > :Min -- maiores", {{"Min", 2}, {"Outro", 9}}, 3},
        {"SELECT Cod FROM T_ITEM WHERE Nome = 'order by' ORDER BY Cod", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(db::ContaRegistros(db, QString::fromUtf8(c.sql), c.params), c.linhas);
    }
    EXPECT_THROW(db::ContaRegistros(db, QStringLiteral("SELECT Cod FROM T_NENHUMA")), db::DbError);
}

} // namespace
