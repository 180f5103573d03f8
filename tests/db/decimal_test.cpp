/*
 * Fixes the behaviour expected of db::Decimal, from parsing and arithmetic to rounding,
 * formatting, comparison and refusal. Most tests walk a table of text operands, turn them into
 * values with dec and compare the text that str gives back. Comparing text checks the number of
 * decimals as well as the value. The tests share no state, so they can run in any order.
 */
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"

#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using db::Decimal;

namespace {

// Throws on text that is not a number, so a mistyped operand fails its test instead of
// dereferencing an empty optional.
Decimal dec(const char* text)
{
    const std::optional<Decimal> d = Decimal::parse(QString::fromLatin1(text));
    if (!d)
        throw std::invalid_argument(text);
    return *d;
}

// Text shows what equality hides: 1.5 and 1.50 compare equal but print differently.
std::string str(const Decimal& d)
{
    return d.toString().toStdString();
}

TEST(DecimalTest, ParsesTextAndWritesItBack)
{
    // Trailing zeros survive, outer blanks are dropped and inner ones refused, and a comma works
    // as the decimal mark. An exponent moves the point: 1.5e-2 becomes 0.015. The row of 38 nines
    // must pass unrounded.
    const struct
    {
        const char* text;
        const char* expected; // nullptr: not a number
    } cases[] = {
        {"1234.56", "1234.56"},
        {" -0.50 ", "-0.50"},
        {"1,5", "1.5"},
        {"+.5", "0.5"},
        {"1e3", "1000"},
        {"1.5e-2", "0.015"},
        {"007", "7"},
        {"-0", "0"},
        {"0.1234567890123456789", "0.123456789012345679"}, // beyond 18 decimals: rounded
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"", nullptr},
        {"abc", nullptr},
        {"1.2.3", nullptr},
        {"1e", nullptr},
        {"--1", nullptr},
        {"1 2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Decimal> d = Decimal::parse(QString::fromLatin1(c.text));
        // This stops the whole test on a mismatch, so later rows are not tried.
        ASSERT_EQ(d.has_value(), c.expected != nullptr);
        if (d) {
            EXPECT_EQ(str(*d), c.expected);
        }
    }
    // The same digits from 8-bit text (the engines' own buffers).
    EXPECT_EQ(str(*Decimal::parse("12.30", 5)), "12.30");
}

TEST(DecimalTest, ArithmeticIsExact)
{
    // A sum keeps the longer scale, so -7.05 + 7.05 prints 0.00 and not 0. A product adds the
    // scales: -0.5 * 0.5 has two decimals, -0.25.
    const struct
    {
        const char* a;
        char op;
        const char* b;
        int scale; // for division
        const char* expected;
    } cases[] = {
        {"0.1", '+', "0.2", 0, "0.3"},
        {"1.5", '+', "2.25", 0, "3.75"},
        {"0.1", '-', "0.3", 0, "-0.2"},
        {"-7.05", '+', "7.05", 0, "0.00"},
        {"1.25", '*', "3", 0, "3.75"},
        {"-0.5", '*', "0.5", 0, "-0.25"},
        {"10", '/', "3", 2, "3.33"},
        {"2", '/', "3", 2, "0.67"},
        {"-2", '/', "3", 2, "-0.67"},
        {"1", '/', "8", 2, "0.13"}, // 0.125: half away from zero
        {"-1", '/', "8", 2, "-0.13"},
        {"100.00", '/', "0.3", 4, "333.3333"},
        {"12345678901.23", '+', "0.77", 0, "12345678902.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + c.op + c.b);
        Decimal r;
        switch (c.op) {
        case '+':
            r = dec(c.a) + dec(c.b);
            break;
        case '-':
            r = dec(c.a) - dec(c.b);
            break;
        case '*':
            r = dec(c.a) * dec(c.b);
            break;
        // Division alone takes a scale, because a quotient such as 10 / 3 has no last digit.
        default:
            r = dec(c.a).divided(dec(c.b), c.scale);
            break;
        }
        EXPECT_EQ(str(r), c.expected);
    }
}

TEST(DecimalTest, RoundsHalfAwayFromZero)
{
    // Rounding can carry into a new digit, as 9.995 to 10.00, or pad with zeros, as 1.5 to 1.500.
    // A negative value that rounds to zero loses its sign: -0.004 gives 0.00.
    const struct
    {
        const char* value;
        int scale;
        const char* expected;
    } cases[] = {
        {"2.675", 2, "2.68"}, {"-2.675", 2, "-2.68"}, {"2.665", 2, "2.67"},  {"0.005", 2, "0.01"},
        {"1.994", 2, "1.99"}, {"9.995", 2, "10.00"},  {"-0.004", 2, "0.00"}, {"2.5", 0, "3"},
        {"-2.5", 0, "-3"},    {"1.5", 3, "1.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(str(dec(c.value).rounded(c.scale)), c.expected);
    }
}

TEST(DecimalTest, FormatsTheBrazilianWay)
{
    // Groups are counted from the decimal mark leftwards, and a full leading group gets no dot
    // before it: 123456 becomes 123.456.
    const struct
    {
        const char* value;
        bool grouping;
        const char* expected;
    } cases[] = {
        {"1234.56", true, "1.234,56"},
        {"1234.56", false, "1234,56"},
        {"-1234567.8", true, "-1.234.567,8"},
        {"999.99", true, "999,99"},
        {"0.05", true, "0,05"},
        {"-0.05", true, "-0,05"},
        {"1000000", true, "1.000.000"},
        {"123456", true, "123.456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(dec(c.value).toBrazilian(c.grouping).toStdString(), c.expected);
    }
}

TEST(DecimalTest, ComparesByValue)
{
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    // Equal values must hash alike, or a hash lookup would miss 1.500 stored as 1.5.
    EXPECT_EQ(dec("1.5").hash(), dec("1.500").hash());
    EXPECT_LT(dec("1.49"), dec("1.5"));
    EXPECT_LT(dec("-2"), dec("-1.5"));
    EXPECT_LT(dec("-0.5"), dec("0.3"));
    // The scales differ, so the digits must be aligned first: ...901.230000 against ...901.229999.
    EXPECT_GT(dec("12345678901.23"), dec("12345678901.229999"));
    // Also inside a QVariant, as the rows hold it.
    EXPECT_EQ(QVariant::fromValue(dec("1.5")), QVariant::fromValue(dec("1.50")));
    // This line and the next need conversions between Decimal and QString registered with Qt's
    // meta types.
    EXPECT_EQ(QVariant::fromValue(dec("1234.56")).toString(), QStringLiteral("1234.56"));
    EXPECT_EQ(QVariant(QStringLiteral("7.25")).value<Decimal>(), dec("7.25"));
}

TEST(DecimalTest, ReadsDoublesAsTheDecimalsTheyStandFor)
{
    // Rounding the exact binary value would give 2.67, so the conversion has to recover 2.675
    // before it rounds.
    EXPECT_EQ(str(Decimal::fromDouble(2.675, 2)), "2.68"); // 2.67499999... in binary
    EXPECT_EQ(str(Decimal::fromDouble(0.1 + 0.2, 2)), "0.30");
    EXPECT_EQ(str(Decimal::fromDouble(12345678901.23, 2)), "12345678901.23");
    EXPECT_EQ(str(Decimal::fromDouble(-7.05, 2)), "-7.05");
    // 10^20 is beyond a 64-bit integer, so the digits cannot travel through one.
    EXPECT_EQ(str(Decimal::fromDouble(1e20, 0)), "100000000000000000000");
}

TEST(DecimalTest, RefusesWhatDoesNotFit)
{
    const Decimal big = dec("10000000000000000000000000000000000000"); // 10^37
    EXPECT_THROW(big * dec("100"), db::DbError);
    // 9 * 10^37 still has 38 digits and fits. Adding 10^37 makes 10^38, with 39 digits, so the sum
    // is what throws.
    EXPECT_THROW(big + big * dec("9"), db::DbError);
    EXPECT_THROW(Decimal::parse(QStringLiteral("100000000000000000000000000000000000000")),
                 db::DbError); // 39 digits
    EXPECT_THROW(dec("1").divided(dec("0.00"), 2), db::DbError);
    EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity(), 2), db::DbError);
    EXPECT_THROW(Decimal::fromDouble(std::nan(""), 2), db::DbError);
    // The limit is 18 decimals, the same at which parsing rounds.
    EXPECT_THROW(dec("1").rounded(19), db::DbError);
    // A fraction gives an empty result instead of being cut to 1, while -42.00 counts as whole.
    EXPECT_FALSE(dec("1.5").toInt64().has_value());
    EXPECT_EQ(dec("-42.00").toInt64(), -42);
}

} // namespace
