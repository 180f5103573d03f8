/*
 * Pins down string helpers that follow two counting schemes: word and character positions start at
 * 1 and use 0 for "not found", while field indices start at 0. Tables with accented text go
 * through u8() before a helper sees them, so comparisons work on characters rather than UTF-8
 * bytes. The tests share no state and can run in any order.
 */
#include "platform/util/strutils.h"
#include "tests/util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, Words)
{
    using namespace util;
    const Delimitadores blanco = QStringLiteral(" ");
    // Leading, trailing and repeated blanks make no empty words, so this holds three; "bb" starts
    // at character 6, counting from 1.
    const QString texto = QStringLiteral("  a  bb c ");
    EXPECT_EQ(ContaPalavras(texto, blanco), 3);
    EXPECT_EQ(PosicaoPalavra(2, texto, blanco), 6);
    EXPECT_EQ(ExtraiPalavra(2, texto, blanco), QStringLiteral("bb"));
    EXPECT_EQ(ExtraiPalavra(4, texto, blanco), QString());
    EXPECT_EQ(PosicaoPalavra(4, texto, blanco), 0);
    // Either character of ";," separates on its own, and the doubled comma adds no word, which
    // puts "cc" third, at position 6.
    const PalavraPos terceira =
        ExtraiPalavraPos(3, QStringLiteral("a;b,,cc"), QStringLiteral(";,"));
    EXPECT_EQ(terceira.palavra, QStringLiteral("cc"));
    EXPECT_EQ(terceira.posicao, 6);
    EXPECT_EQ(ExtraiPalavraPos(4, QStringLiteral("a;b,,cc"), QStringLiteral(";,")).posicao, 0);
    EXPECT_EQ(ContaPalavras(QString(), blanco), 0);
    EXPECT_TRUE(PalavraPresente(QStringLiteral("bb"), texto, blanco));
    EXPECT_FALSE(PalavraPresente(QStringLiteral("BB"), texto, blanco));
    // Only a whole word counts as present; "b" is merely part of "bb".
    EXPECT_FALSE(PalavraPresente(QStringLiteral("b"), texto, blanco));
}

TEST(Strings, Fields)
{
    using namespace util;
    // Fields, unlike words, may be empty: field 1 of "a;;c" is "". The delimiter is matched as a
    // whole string, so "<>" splits "x<>y<>z" into three. An index past the last field also gives
    // "", so callers cannot tell the two apart.
    const struct
    {
        int indice;
        const char* texto;
        const char* delimitador;
        const char* esperado;
    } casos[] = {
        {0, "a;b;c", ";", "a"}, {1, "a;b;c", ";", "b"},    {2, "a;b;c", ";", "c"},
        {3, "a;b;c", ";", ""},  {1, "a;;c", ";", ""},      {0, "abc", "|", "abc"},
        {1, "abc", "|", ""},    {1, "x<>y<>z", "<>", "y"}, {0, "", ";", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ExtraiCampo(c.indice, u8(c.texto), u8(c.delimitador)), u8(c.esperado))
            << c.indice;
    }
}

TEST(Strings, Replacing)
{
    using namespace util;
    const struct
    {
        // Selects SubstituiTudo, which ignores case for accented letters too; SubstituiTexto
        // matches exactly. Inserted text is not searched again, so "X" can become "XX", and an
        // empty search string changes nothing.
        bool semCaixa;
        const char* texto;
        const char* busca;
        const char* novo;
        const char* esperado;
    } casos[] = {
        {false, "aXbX", "X", "XX", "aXXbXX"},
        {false, "aXbx", "X", "-", "a-bx"},
        {false, "abc", "", "-", "abc"},
        {true, "Select x from T", "FROM", "join", "Select x join T"},
        {true, "ção ÇÃO", "ção", "x", "x x"},
        {true, "abc", "", "-", "abc"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString obtido = c.semCaixa ? SubstituiTudo(u8(c.texto), u8(c.busca), u8(c.novo))
                                          : SubstituiTexto(u8(c.texto), u8(c.busca), u8(c.novo));
        EXPECT_EQ(obtido, u8(c.esperado));
    }
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("ab"), QStringLiteral("abxab"), 1), 1);
    // The search starts at character 2, but the result still counts from the beginning of the
    // text.
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("ab"), QStringLiteral("abxab"), 2), 4);
    EXPECT_EQ(PosicaoAPartirDe(QStringLiteral("ab"), QStringLiteral("abxab"), 5), 0);
    EXPECT_EQ(PosicaoAPartirDe(QString(), QStringLiteral("abxab"), 1), 0);
    // Upper-casing keeps positions even where a letter would grow ("ß" -> "SS").
    EXPECT_EQ(PosicaoSemCaixa(QStringLiteral("X"), u8("ßax"), 1), 3);
}

TEST(Strings, QuotesKeysAndLayout)
{
    using namespace util;
    EXPECT_EQ(AspasAnsi(u8("d'Ávila"), u'\''), u8("'d''Ávila'"));
    EXPECT_EQ(RetiraAspas(u8("'d''Ávila'"), u'\''), u8("d'Ávila"));
    EXPECT_EQ(RetiraAspas(QStringLiteral("abc"), u'\''), QStringLiteral("abc"));
    // Reading stops at the closing quote and drops what follows; text without an opening quote
    // comes back unchanged, as above.
    EXPECT_EQ(RetiraAspas(QStringLiteral("'ab' resto"), u'\''), QStringLiteral("ab"));
    EXPECT_EQ(AspasAnsi(QString(), u'"'), QStringLiteral("\"\""));

    const struct
    {
        // Width of the key: 8 pads "ANA_B" with three '_', 2 cuts "maria" to "MA", and 0 sets no
        // width.
        int n;
        const char* texto;
        const char* chave;
    } chaves[] = {
        {0, "José 2", "JOS_ _"}, {0, "   ", ""},     {8, "ana-b", "ANA_B___"},
        {2, "maria", "MA"},      {0, "x\ty", "X_Y"},
    };
    for (const auto& c : chaves)
        EXPECT_EQ(TextoParaChave(c.n, u8(c.texto)), u8(c.chave)) << c.texto;

    EXPECT_EQ(CopiaIntervalo(QStringLiteral("abcdef"), 2, 4), QStringLiteral("bcd"));
    EXPECT_EQ(CopiaIntervalo(QStringLiteral("abcdef"), 4, 3), QString());
    // Both ends are inclusive and are clamped to the text, so 0 to 9 yields all of "abc".
    EXPECT_EQ(CopiaIntervalo(QStringLiteral("abc"), 0, 9), QStringLiteral("abc"));
    EXPECT_EQ(RepeteCaractere(u'-', 3), QStringLiteral("---"));
    EXPECT_EQ(RepeteCaractere(u'-', 0), QString());
    EXPECT_EQ(IndentaTexto(QStringLiteral("a\r\nb"), 2), QStringLiteral("  a\r\n  b"));
}

} // namespace
