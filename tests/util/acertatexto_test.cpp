/*
 * Runs util::AcertaTexto over a table of names and checks either the tidied name or the exact
 * message of the ValidationError. Rows differ in text, letter-case mode and least number of words;
 * the second argument and the field name stay fixed. The field name comes back inside the
 * messages.
 */
#include "platform/util/acertatexto.h"
#include "platform/util/validationerror.h"
#include "tests/util/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(AcertaTexto, NormalisesOrRefusesNames)
{
    const struct
    {
        const char* texto;
        // 'P' capitalises words but keeps joining words such as "dos" and "e" in lower case, 'A'
        // puts all in capitals, and 'N' keeps the case and only tidies the blanks.
        char caixa;
        int minimo;
        // Positions count from 1 after runs of blanks are reduced: "ana  o'ne`il" becomes "ana
        // o'ne`il", whose second apostrophe is character 9. The backquote counts as an apostrophe
        // too.
        const char* esperado; // result, or the message when recusado
        bool recusado;
    } casos[] = {
        {"  maria   da  silva ", 'P', 2, "Maria da Silva", false},
        {"JOSÉ DOS SANTOS", 'P', 2, "José dos Santos", false},
        {"josé dos santos", 'A', 2, "JOSÉ DOS SANTOS", false},
        {"pedro ii", 'P', 1, "Pedro II", false},
        {"tomé xv", 'P', 1, "Tomé XV", false},
        {"ana di lua", 'P', 2, "Ana DI Lua", false},
        {"lia d`avila", 'P', 2, "Lia D'Avila", false},
        {"lia d´avila", 'P', 2, "Lia D'Avila", false},
        {"álvaro souza", 'P', 2, "álvaro Souza", false},
        {"ana e bia", 'P', 2, "Ana e Bia", false},
        {"o'neil o'hara", 'P', 2, "O'Neil O'Hara", false},
        {"ANA  e   Bia", 'N', 2, "ANA e Bia", false},
        {"j. silva", 'P', 2, "J. Silva", false},
        {"  ", 'P', 0, "", false},
        {"joão b silva", 'P', 2,
         "Erro - use o conectivo 'e' ou abreviações seguidas de ponto. Campo Nome Pessoa.", true},
        {"ana e", 'P', 2,
         "Erro - provável incorreção com palavras de tamanho 1. Campo Nome Pessoa.", true},
        {"o''neil", 'P', 1,
         "Erro - Duplo apóstrofe na mesma palavra no campo Nome Pessoa, posição 3.", true},
        {"ana  o'ne`il", 'A', 1,
         "Erro - Duplo apóstrofe na mesma palavra no campo Nome Pessoa, posição 9.", true},
        {"j..silva", 'P', 1, "Erro - Duplo ponto na mesma palavra no campo Nome Pessoa, posição 3.",
         true},
        {"", 'P', 2, "Erro - deve-se ter no mínimo 2 palavra(s). Campo Nome Pessoa.", true},
        {"   ", 'A', 1, "Erro - deve-se ter no mínimo 1 palavra(s). Campo Nome Pessoa.", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            const QString r = util::AcertaTexto(u8(c.texto), u'A', QChar::fromLatin1(c.caixa),
                                                c.minimo, QStringLiteral("Nome Pessoa"));
            // A call that returns where a refusal was due fails here and shows the text it gave.
            EXPECT_FALSE(c.recusado) << r.toStdString();
            EXPECT_EQ(r, u8(c.esperado));
        } catch (const util::ValidationError& e) {
            EXPECT_TRUE(c.recusado) << e.what();
            EXPECT_EQ(e.message(), u8(c.esperado));
        }
    }
}

} // namespace
