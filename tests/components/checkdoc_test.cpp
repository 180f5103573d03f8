/*
 * Runs the document checker over typed CPF and CNPJ numbers and compares both its verdict and the
 * text it gives back. A table drives one fresh checker per case, mode first and input second; a
 * second test then changes the mode on a checker that already holds an input.
 */
#include "components/checkdoc/checkdoc.h"

#include <gtest/gtest.h>

using components::TCheckDoc;
using components::TCheckDocMode;

namespace {

struct CasoCheckDoc
{
    TCheckDocMode modo;
    const char* entrada;
    bool valido;
    const char* saida;
};

// The two bad CPFs alter one digit each of the valid pair 35: 36 the last and 45 the one before
// it, so both check digits are covered. Repeated digits such as 99999999999 count as valid,
// because their check digits do add up.
const CasoCheckDoc kCasos[] = {
    {TCheckDocMode::moCPF, "111.444.777-35", true, "111.444.777-35"},
    {TCheckDocMode::moCPF, "11144477735", true, "111.444.777-35"},
    {TCheckDocMode::moCPF, " 111 444 777/35 ", true, "111.444.777-35"},
    {TCheckDocMode::moCPF, "00000000000", true, "000.000.000-00"},
    {TCheckDocMode::moCPF, "99999999999", true, "999.999.999-99"},
    // Wrong check digits: the cleaned digits stay.
    {TCheckDocMode::moCPF, "111.444.777-36", false, "11144477736"},
    {TCheckDocMode::moCPF, "111.444.777-45", false, "11144477745"},
    // Wrong length or a non-digit: nothing.
    {TCheckDocMode::moCPF, "1114447773", false, ""},
    {TCheckDocMode::moCPF, "111444777351", false, ""},
    {TCheckDocMode::moCPF, "1114447773a", false, ""},
    {TCheckDocMode::moCPF, "", false, ""},
    {TCheckDocMode::moCPF, "11.222.333/0001-81", false, ""},
    {TCheckDocMode::moCGC, "11.222.333/0001-81", true, "11.222.333/0001-81"},
    {TCheckDocMode::moCGC, "11222333000181", true, "11.222.333/0001-81"},
    {TCheckDocMode::moCGC, "11222333000182", false, "11222333000182"},
    {TCheckDocMode::moCGC, "11222333000191", false, "11222333000191"},
    {TCheckDocMode::moCGC, "1122233300018", false, ""},
    {TCheckDocMode::moCGC, "11144477735", false, ""},
    {TCheckDocMode::moAutoDetect, "111.444.777-35", true, "111.444.777-35"},
    {TCheckDocMode::moAutoDetect, "11222333000181", true, "11.222.333/0001-81"},
    // The CNPJ attempt fails on the length and its empty output stands.
    {TCheckDocMode::moAutoDetect, "11144477736", false, ""},
    {TCheckDocMode::moAutoDetect, "11222333000182", false, "11222333000182"},
};

TEST(CheckDoc, ValidatesAndFormatsByMode)
{
    for (const CasoCheckDoc& c : kCasos) {
        SCOPED_TRACE(c.entrada);
        TCheckDoc doc;
        doc.setMode(c.modo);
        doc.setInput(QString::fromUtf8(c.entrada));
        EXPECT_EQ(doc.Result(), c.valido);
        EXPECT_EQ(doc.Output(), QString::fromUtf8(c.saida));
    }
}

TEST(CheckDoc, ChangingTheModeValidatesAgain)
{
    TCheckDoc doc;
    // The input is set once. Each later setMode must judge the kept text again: its 11 digits fail
    // as a CNPJ and clear the output, then automatic detection finds the CPF and formats it.
    doc.setInput(QStringLiteral("11144477735"));
    ASSERT_TRUE(doc.Result());
    doc.setMode(TCheckDocMode::moCGC);
    EXPECT_FALSE(doc.Result());
    EXPECT_EQ(doc.Output(), QString());
    doc.setMode(TCheckDocMode::moAutoDetect);
    EXPECT_TRUE(doc.Result());
    EXPECT_EQ(doc.Output(), QStringLiteral("111.444.777-35"));
}

} // namespace
