/*
 * Checks the reading of typed numbers in which '.' groups thousands and ',' marks decimals, and
 * the messages shown when a reading is refused. An accepted number becomes canonical text with '.'
 * as its decimal mark and no grouping. Comparing that text instead of a floating-point value also
 * pins the digits kept, such as the final zero of "0.750".
 */
#include "platform/util/typednumber.h"

#include <gtest/gtest.h>

namespace {

using Outcome = util::TypedNumber::Outcome;

TEST(TypedNumber, ReadAsTheOfficeTypesThem)
{
    const struct
    {
        const char* typed;
        // Decides the case of one '.' before exactly three digits: "1.500" is 1500 for -1 or 2,
        // but for 3 it could also be one and a half. "1.500.000" and "0.750" have a single reading
        // even with 3.
        int decimals;
        Outcome outcome;
        // Stays empty for every outcome other than Number.
        const char* canonical;
    } casos[] = {
        {"1.500", -1, Outcome::Number, "1500"},
        {"1.500", 2, Outcome::Number, "1500"},
        {"1.500,50", -1, Outcome::Number, "1500.50"},
        {"12.345.678,9", -1, Outcome::Number, "12345678.9"},
        {"1.500.000", 3, Outcome::Number, "1500000"},
        {"-1.500,5", -1, Outcome::Number, "-1500.5"},
        {" 1500,5 ", -1, Outcome::Number, "1500.5"},
        {",5", -1, Outcome::Number, "0.5"},
        // A '.' that cannot group thousands is the decimal mark.
        {"12.5", -1, Outcome::Number, "12.5"},
        {"0.75", 2, Outcome::Number, "0.75"},
        {"1.5", 3, Outcome::Number, "1.5"},
        {"0.750", 3, Outcome::Number, "0.750"},
        {"1234.5", -1, Outcome::Number, "1234.5"},
        {"42", 3, Outcome::Number, "42"},
        // Either mark in a box of three decimals: not guessed.
        {"1.500", 3, Outcome::Ambiguous, ""},
        {"2.250", 3, Outcome::Ambiguous, ""},
        {"", -1, Outcome::Blank, ""},
        {"   ", 3, Outcome::Blank, ""},
        {"1,500,5", -1, Outcome::Invalid, ""},
        {"12.34,5", -1, Outcome::Invalid, ""},
        {"1.50.000", -1, Outcome::Invalid, ""},
        {"1.2.3", -1, Outcome::Invalid, ""},
        {"0.500,1", -1, Outcome::Invalid, ""},
        {"1 500", -1, Outcome::Invalid, ""},
        {"1e3", -1, Outcome::Invalid, ""},
        {"R$ 10", -1, Outcome::Invalid, ""},
        {"abc", -1, Outcome::Invalid, ""},
        {"1,", -1, Outcome::Invalid, ""},
        {"-", -1, Outcome::Invalid, ""},
        {"12.", -1, Outcome::Invalid, ""},
    };
    for (const auto& c : casos) {
        // The same text appears with different decimals, so the trace needs both to identify a
        // row.
        SCOPED_TRACE(std::string(c.typed) + " / " + std::to_string(c.decimals));
        const util::TypedNumber n = util::readTypedNumber(QString::fromUtf8(c.typed), c.decimals);
        EXPECT_EQ(n.outcome, c.outcome);
        EXPECT_EQ(n.canonical.toStdString(), c.canonical);
    }
}

TEST(TypedNumber, RefusalsNameTheTextAndTheField)
{
    const QString ambiguous = util::typedNumberRefusal(
        util::readTypedNumber(u"1.500", 3), QStringLiteral("1.500"), QStringLiteral("Horas"));
    EXPECT_EQ(ambiguous.toStdString(),
              "'1.500' pode ser lido de duas formas no campo Horas: use a vírgula para os "
              "decimais (1,500) ou escreva o número sem o ponto (1500).");
    // The blank is only in the text handed to typedNumberRefusal, and the message quotes it
    // trimmed.
    const QString invalid = util::typedNumberRefusal(
        util::readTypedNumber(u"1,2,3"), QStringLiteral(" 1,2,3"), QStringLiteral("Valor"));
    EXPECT_EQ(invalid.toStdString(), "'1,2,3' não é um valor válido para o campo Valor.");
}

} // namespace
