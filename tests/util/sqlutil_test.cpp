/*
 * Checks the routines that rewrite SQL as text: adding or replacing a clause, extracting one,
 * building a count query, and the smaller helpers for select items, aliases, comments, criteria
 * and date texts. Results are compared to the letter, blanks included, because the routines edit
 * the statement in place and keep the rest as written. The tests are independent of each other and
 * need no database. ProtegeCondicoes is also run ahead of AdicionaCriterioSQL, the order in which
 * a criterion added with AND applies to a whole OR condition.
 */
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"
#include "tests/util/utf8.h"

#include <gtest/gtest.h>

namespace {

// Adding, replacing, extracting and counting, all on the text as written.
TEST(ClausulaSQL, RewritesOnlyTopLevelClauses)
{
    using namespace util;
    // Picks the routine a row runs. Obtem reads only the sql and clausula columns and Contagem
    // only sql; what the other columns hold there has no effect.
    enum class Rotina { Adiciona, Obtem, Contagem };
    const struct
    {
        Rotina rotina;
        // Whether the text ends in a line break, a word or a line comment matters, since new text
        // is put after what is there. After "-- fim" a line break comes first, or the new WHERE
        // would be part of the comment.
        const char* sql;
        // Blank text, or for the select list a lone comment, leaves the statement as it was. A
        // name between :@: marks is swapped for the expression that carries that alias, whatever
        // the letter case. This is done for each SELECT of a UNION by itself: A1 becomes a in the
        // first and b in the second.
        const char* criterio;
        // Joins the criterion to a WHERE that already exists. Existing select, FROM, GROUP BY and
        // ORDER BY lists are extended with a comma instead, and JOIN text goes in with nothing
        // added but blanks.
        TTipoClausulaSQL conectivo;
        TTipoClausulaSQL clausula;
        // When true, the old clause is cut out and the new one written in its place. In a UNION
        // each change moves what follows: "SELECT a, b " has 12 characters and " SELECT x " has
        // 10, so the second SELECT is found 2 places further left.
        bool substitui;
        // The blanks are part of the result. A new condition goes in as " WHERE (x = 1 ) ", with a
        // blank before the closing bracket, and a merged one as " AND (x = 1) ", without it. Text
        // put in mid-statement follows the blank already there, which makes two in a row.
        const char* esperado;
    } casos[] = {
        // WHERE added, merged, replaced.
        {Rotina::Adiciona, "SELECT a FROM t\r\n", "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t\r\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 2 ORDER BY a", "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t WHERE b = 2  AND (x = 1) ORDER BY a"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 2 OR c = 3 ORDER BY a", "x = 1", tcAnd,
         tcWhere, false, "SELECT a FROM t WHERE b = 2 OR c = 3  AND (x = 1) ORDER BY a"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 2\n", "x = 1", tcOr, tcWhere, false,
         "SELECT a FROM t WHERE b = 2\n OR (x = 1) "},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 2 ORDER BY a", "x = 1", tcAnd, tcWhere, true,
         "SELECT a FROM t  WHERE (x = 1 ) ORDER BY a"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 2\n", "  ", tcAnd, tcWhere, false,
         "SELECT a FROM t WHERE b = 2\n"},
        {Rotina::Adiciona, "select a from t where b = 2\n", "x = 1", tcAnd, tcWhere, false,
         "select a from t where b = 2\n AND (x = 1) "},
        // Before GROUP BY, HAVING and ORDER BY; in every SELECT of a UNION.
        {Rotina::Adiciona, "SELECT a, COUNT(*) FROM t GROUP BY a HAVING COUNT(*) > 1 ORDER BY a",
         "x = 1", tcAnd, tcWhere, false,
         "SELECT a, COUNT(*) FROM t  WHERE (x = 1 ) GROUP BY a HAVING COUNT(*) > 1 ORDER BY a"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 1 UNION SELECT a FROM u\r\nORDER BY 1",
         "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t WHERE b = 1  AND (x = 1) UNION SELECT a FROM u\r\n WHERE (x = 1 ) ORDER "
         "BY 1"},
        {Rotina::Adiciona, "SELECT a FROM t UNION ALL SELECT a FROM u GROUP BY a\n", "x = 1", tcAnd,
         tcWhere, false,
         "SELECT a FROM t  WHERE (x = 1 ) UNION ALL SELECT a FROM u  WHERE (x = 1 ) GROUP BY a\n"},
        // A criterion that is itself a sub-select goes in as written.
        {Rotina::Adiciona,
         "SELECT o.CodOrgao, COUNT(*) FROM ORGAO o GROUP BY o.CodOrgao ORDER BY 1",
         "EXISTS (SELECT 1 FROM DIREITOSORGAOPG d WHERE d.CodOrgao = o.CodOrgao)", tcAnd, tcWhere,
         false,
         "SELECT o.CodOrgao, COUNT(*) FROM ORGAO o  WHERE (EXISTS (SELECT 1 FROM DIREITOSORGAOPG d "
         "WHERE d.CodOrgao = o.CodOrgao) ) GROUP BY o.CodOrgao ORDER BY 1"},
        // Sub-selects are never touched.
        {Rotina::Adiciona, "SELECT a FROM t WHERE b IN (SELECT b FROM u WHERE c = 1)\n", "x = 1",
         tcAnd, tcWhere, false,
         "SELECT a FROM t WHERE b IN (SELECT b FROM u WHERE c = 1)\n AND (x = 1) "},
        {Rotina::Adiciona,
         "SELECT a, (SELECT MAX(d) FROM v WHERE (v.a = s.a)) m FROM (SELECT a FROM t WHERE z = 0 "
         "ORDER BY a) s\n",
         "x = 1", tcAnd, tcWhere, false,
         "SELECT a, (SELECT MAX(d) FROM v WHERE (v.a = s.a)) m FROM (SELECT a FROM t WHERE z = 0 "
         "ORDER BY a) s\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM(SELECT a FROM t) s WHERE(a > 1)\n", "x = 1", tcAnd,
         tcWhere, false, "SELECT a FROM(SELECT a FROM t) s WHERE(a > 1)\n AND (x = 1) "},
        // Keywords inside literals, quoted names and comments are not keywords.
        {Rotina::Adiciona, "SELECT 'where' AS w, \"order by\" FROM t\n", "x = 1", tcAnd, tcWhere,
         false, "SELECT 'where' AS w, \"order by\" FROM t\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM t WHERE n = 'it''s where'' order by b'\n", "x = 1", tcAnd,
         tcWhere, false, "SELECT a FROM t WHERE n = 'it''s where'' order by b'\n AND (x = 1) "},
        {Rotina::Adiciona, "SELECT a /* from x where ( */ FROM t\n", "x = 1", tcAnd, tcWhere, false,
         "SELECT a /* from x where ( */ FROM t\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM t -- sem where\n", "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t -- sem where\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM t -- order by 'x\nORDER BY a", "x = 1", tcAnd, tcWhere,
         false, "SELECT a FROM t -- order by 'x\n WHERE (x = 1 ) ORDER BY a"},
        // Text after a trailing line comment starts on a new line.
        {Rotina::Adiciona, "SELECT a FROM t -- fim", "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t -- fim\n WHERE (x = 1 ) "},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = '--'\n", "x = 1", tcAnd, tcWhere, false,
         "SELECT a FROM t WHERE b = '--'\n AND (x = 1) "},
        // No top-level SELECT: nothing but an ORDER BY at the end.
        {Rotina::Adiciona, "UPDATE t SET a = 1 WHERE b = 2", "x = 1", tcAnd, tcWhere, false,
         "UPDATE t SET a = 1 WHERE b = 2"},
        {Rotina::Adiciona, "UPDATE t SET a = (SELECT 1 FROM u)", "x = 1", tcAnd, tcFrom, false,
         "UPDATE t SET a = (SELECT 1 FROM u)"},
        {Rotina::Adiciona, "DELETE FROM t", "a", tcAnd, tcOrderBy, false,
         "DELETE FROM t ORDER BY a "},
        // Connectives are not clauses.
        {Rotina::Adiciona, "SELECT a FROM t\n", "x = 1", tcAnd, tcAnd, false, "SELECT a FROM t\n"},
        // Other clauses.
        {Rotina::Adiciona, "SELECT a FROM t ORDER BY a", "b", tcAnd, tcOrderBy, false,
         "SELECT a FROM t ORDER BY a , b "},
        {Rotina::Adiciona, "SELECT a FROM t ORDER BY a", "b", tcAnd, tcOrderBy, true,
         "SELECT a FROM t  ORDER BY b "},
        {Rotina::Adiciona, "SELECT a FROM t", "b", tcAnd, tcOrderBy, false,
         "SELECT a FROM t ORDER BY b "},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 1 ORDER BY a", "a", tcAnd, tcGroupBy, false,
         "SELECT a FROM t WHERE b = 1  GROUP BY a ORDER BY a"},
        {Rotina::Adiciona, "SELECT a, b FROM t GROUP BY a HAVING COUNT(*) > 1", "b", tcAnd,
         tcGroupBy, false, "SELECT a, b FROM t GROUP BY a  , b HAVING COUNT(*) > 1"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 1", "u", tcAnd, tcFrom, false,
         "SELECT a FROM t  , u WHERE b = 1"},
        {Rotina::Adiciona, "SELECT a FROM t WHERE b = 1", "JOIN u ON u.a = t.a", tcAnd, tcJoin,
         false, "SELECT a FROM t  JOIN u ON u.a = t.a WHERE b = 1"},
        {Rotina::Adiciona, "SELECT 1\n", "t", tcAnd, tcFrom, false, "SELECT 1\n FROM t "},
        {Rotina::Adiciona, "SELECT a FROM t", "b", tcAnd, tcSelect, false, "SELECT a  , b FROM t"},
        {Rotina::Adiciona, "SELECT a FROM t", "/* nada */", tcAnd, tcSelect, false,
         "SELECT a FROM t"},
        // Later deletions are shifted by the earlier changes.
        {Rotina::Adiciona, "SELECT a, b FROM t UNION SELECT c FROM u", "x", tcAnd, tcSelect, true,
         " SELECT x FROM t UNION  SELECT x FROM u"},
        // Select aliases in criteria.
        {Rotina::Adiciona, "SELECT Nome = P.NomePessoa FROM PESSOA P\n", ":@:Nome:@: like 'A%'",
         tcAnd, tcWhere, false,
         "SELECT Nome = P.NomePessoa FROM PESSOA P\n WHERE (P.NomePessoa like 'A%' ) "},
        {Rotina::Adiciona, "SELECT P.Cod, P.NomePessoa Nome FROM PESSOA P\n",
         ":@:nome:@: like 'A%'", tcAnd, tcWhere, false,
         "SELECT P.Cod, P.NomePessoa Nome FROM PESSOA P\n WHERE (P.NomePessoa like 'A%' ) "},
        {Rotina::Adiciona, "SELECT DISTINCT P.NomePessoa AS Nome FROM PESSOA P WHERE a = 1\n",
         "x = :@:Nome:@:", tcAnd, tcWhere, false,
         "SELECT DISTINCT P.NomePessoa AS Nome FROM PESSOA P WHERE a = 1\n AND (x = "
         "P.NomePessoa) "},
        {Rotina::Adiciona, "SELECT a AS A1 FROM t UNION SELECT b AS A1 FROM u\n", ":@:A1:@: > 0",
         tcAnd, tcWhere, false,
         "SELECT a AS A1 FROM t  WHERE (a > 0 ) UNION SELECT b AS A1 FROM u\n WHERE (b > 0 ) "},
        {Rotina::Adiciona, "SELECT a FROM t\n", ":@:Outro:@: > 0", tcAnd, tcWhere, false,
         "SELECT a FROM t\n WHERE ( > 0 ) "},
        // Markers inside a quoted value are the value's own text.
        {Rotina::Adiciona, "SELECT P.NomePessoa Nome FROM PESSOA P\n",
         "UPPER(P.NomePessoa) LIKE '%:@:NOME:@:%'", tcAnd, tcWhere, false,
         "SELECT P.NomePessoa Nome FROM PESSOA P\n WHERE (UPPER(P.NomePessoa) LIKE "
         "'%:@:NOME:@:%' ) "},
        {Rotina::Adiciona, "SELECT P.NomePessoa Nome FROM PESSOA P\n",
         ":@:Nome:@: = 'a:@:' OR :@:Nome:@: = ':@:b'", tcAnd, tcWhere, false,
         "SELECT P.NomePessoa Nome FROM PESSOA P\n WHERE (P.NomePessoa = 'a:@:' OR "
         "P.NomePessoa = ':@:b' ) "},
        {Rotina::Adiciona, "UPDATE t SET a = 1", "x = ':@:a:@:'", tcAnd, tcOrderBy, false,
         "UPDATE t SET a = 1 ORDER BY x = ':@:a:@:' "},
        // Clauses as written, keyword included.
        {Rotina::Obtem, "SELECT a FROM t WHERE b = 'x' ORDER BY a", "", tcAnd, tcWhere, false,
         "WHERE b = 'x' "},
        {Rotina::Obtem, "SELECT a FROM t WHERE b = 'x' ORDER BY a", "", tcAnd, tcOrderBy, false,
         "ORDER BY a"},
        {Rotina::Obtem, "SELECT a FROM t WHERE b = 'x' ORDER BY a", "", tcAnd, tcFrom, false,
         "FROM t "},
        {Rotina::Obtem, "SELECT a FROM t WHERE b = 'x' ORDER BY a", "", tcAnd, tcSelect, false,
         "SELECT a "},
        {Rotina::Obtem, "SELECT a FROM t GROUP BY a\n", "", tcAnd, tcGroupBy, false,
         "GROUP BY a\n"},
        {Rotina::Obtem, "SELECT a FROM t ORDER BY a", "", tcAnd, tcWhere, false, ""},
        {Rotina::Obtem, "SELECT a FROM t", "", tcAnd, tcOrderBy, false, ""},
        // Count form.
        {Rotina::Contagem, "SELECT DISTINCT a FROM t ORDER BY a", "", tcAnd, tcAnd, false,
         " SELECT  count(*)  FROM t "},
        {Rotina::Contagem, "SELECT a, b FROM t WHERE b = 1", "", tcAnd, tcAnd, false,
         " SELECT  count(*)  FROM t WHERE b = 1"},
        {Rotina::Contagem, "SELECT a FROM t UNION SELECT b FROM u ORDER BY 1", "", tcAnd, tcAnd,
         false, " SELECT  count(*)  FROM t UNION  SELECT  count(*)  FROM u "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // Many rows share a statement or a criterion, so a failure shows both to tell them apart.
        SCOPED_TRACE(c.criterio);
        const QString sql = u8(c.sql);
        QString obtido;
        switch (c.rotina) {
        case Rotina::Adiciona:
            obtido = AdicionaCriterioSQL(sql, u8(c.criterio), c.conectivo, c.clausula, c.substitui);
            break;
        // The clause runs from its keyword up to the next clause, so the blank between them
        // belongs to it: "WHERE b = 'x' ". A clause the statement does not have gives an empty
        // text.
        case Rotina::Obtem:
            obtido = ObtemClausulaSQL(sql, c.clausula);
            break;
        // Each top-level select list, with its DISTINCT, gives way to count(*), and the closing
        // ORDER BY is dropped; the WHERE stays as written.
        case Rotina::Contagem:
            obtido = SQLDeContagem(sql);
            break;
        }
        // As std::string a mismatch is printed with its line breaks escaped, so differences in
        // blanks can be read.
        EXPECT_EQ(obtido.toStdString(), std::string(c.esperado));
    }
}

TEST(ClausulaSQL, UnplaceableRequestsAreRefused)
{
    using namespace util;
    // A connective is refused here, while AdicionaCriterioSQL, given one as the clause, hands the
    // statement back unchanged.
    EXPECT_THROW(ExtraiClausulaSQL(QStringLiteral("SELECT a FROM t"), tcAnd), ValidationError);
    try {
        // An ORDER BY alone can be added to an UPDATE. It is the alias mark outside quotes that
        // needs a select list to look in, and there is none.
        AdicionaCriterioSQL(QStringLiteral("UPDATE t SET a = 1"), QStringLiteral(":@:a:@: = 1"),
                            tcAnd, tcOrderBy);
        FAIL() << "an alias was looked up in a statement without SELECT";
    } catch (const ValidationError& e) {
        EXPECT_EQ(e.message(), u8("Erro interno da Rotina intAdicionaCriterioSQL: 1º SELECT não "
                                  "existe na cláusula SQL fornecida"));
    }
}

TEST(ClausulaSQL, SelectItemsAndAliases)
{
    using namespace util;
    const struct
    {
        // The alias may come before an equals sign, after AS, or after a blank.
        const char* item;
        // The equals sign in 'x = y' and the AS inside CAST( ) do not separate anything, because
        // they stand within quotes or brackets.
        const char* expressao;
        // An item without an alias gets its own expression as the alias, so "P.NomePessoa" fills
        // both parts. A comment between the two parts belongs to neither.
        const char* apelido;
    } itens[] = {
        {"Nome = P.NomePessoa", "P.NomePessoa", "Nome"},
        {"P.NomePessoa Nome", "P.NomePessoa", "Nome"},
        {"P.NomePessoa as Nome", "P.NomePessoa", "Nome"},
        {"P.NomePessoa", "P.NomePessoa", "P.NomePessoa"},
        {"COUNT (x) Total", "COUNT (", "x) Total"},
        {"COUNT(x) Total", "COUNT(x)", "Total"},
        {"a + b", "a", "+ b"},
        {"COUNT(*) Total", "COUNT(*)", "Total"},
        {"'a b' /* c */ Rotulo", "'a b'", "Rotulo"},
        {"CAST(x AS INTEGER) n", "CAST(x AS INTEGER)", "n"},
        {"'x = y' Texto", "'x = y'", "Texto"},
    };
    for (const auto& i : itens) {
        SCOPED_TRACE(i.item);
        const ExpressaoApelido r = SeparaApelidoExpressao(u8(i.item));
        EXPECT_EQ(r.expressao, u8(i.expressao));
        EXPECT_EQ(r.apelido, u8(i.apelido));
    }

    // Only commas outside brackets and quotes divide the list, and the blanks after them stay with
    // the item that follows.
    EXPECT_EQ(SeparaItensSelect(QStringLiteral(" a, f(b, c) x, 'd,e'")),
              QStringList({" a", " f(b, c) x", " 'd,e'"}));
    // An empty list has no items, unlike QString::split(), which would give one empty item.
    EXPECT_EQ(SeparaItensSelect(QString()), QStringList());
    // The alias is matched without regard to letter case or to the number of blanks, even though
    // it is quoted.
    const ItemDoApelido achado = ExpressaoDoApelido(QStringLiteral(" a, f(b) AS \"Valor Total\""),
                                                    QStringLiteral("\"valor  total\""));
    EXPECT_EQ(achado.expressao, QStringLiteral("f(b)"));
    // The item is the piece as it stood in the list, leading blank and alias included, while the
    // expression comes trimmed.
    EXPECT_EQ(achado.item, QStringLiteral(" f(b) AS \"Valor Total\""));
    // An alias that is not in the list is no error here: the item comes back empty.
    EXPECT_EQ(ExpressaoDoApelido(QStringLiteral("a, b"), QStringLiteral("c")).item, QString());

    EXPECT_EQ(CorpoDaClausula(QStringLiteral("SELECT a, b ")), QStringLiteral(" a, b "));
    // DISTINCT goes with the keyword, in any letter case and across a line break; text that starts
    // with no keyword, as in the next check, comes back whole.
    EXPECT_EQ(CorpoDaClausula(QStringLiteral("select\r\ndistinct a ")), QStringLiteral(" a "));
    EXPECT_EQ(CorpoDaClausula(QStringLiteral("a, b")), QStringLiteral("a, b"));
    // A comment leaves no blank in its place, one that is never closed runs to the end of the
    // text, and comment marks inside quotes are ordinary text.
    EXPECT_EQ(RemoveComentarios(QStringLiteral("a /* x */b '/* y */' /* z")),
              QStringLiteral("a b '/* y */' "));
}

TEST(ClausulaSQL, CombinaCriterios)
{
    using namespace util;
    const struct
    {
        // When one side is blank the other stands alone in brackets. The blank text is still
        // appended, so "x = 1" and two blanks give "(x = 1  )"; two blank sides give an empty
        // text.
        const char* a;
        const char* b;
        // A value that is not a connective gives an empty text and does not throw.
        TTipoClausulaSQL conectivo;
        const char* esperado;
    } casos[] = {
        {"x = 1", "y = 2", tcAnd, "(x = 1) AND (y = 2)"},
        {"x = 1", "y = 2", tcOr, "(x = 1) OR(y = 2)"},
        {"x = 1", "  ", tcAnd, "(x = 1  )"},
        {"", "y = 2", tcOr, "(y = 2)"},
        {" ", "", tcAnd, ""},
        {"x = 1", "y = 2", tcWhere, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(CombinaCriterios(u8(c.a), u8(c.b), c.conectivo), u8(c.esperado));
    }
}

TEST(ClausulaSQL, ProtegeCondicoesParenthesisesEachTopLevelWhere)
{
    using namespace util;
    // AND binds tighter than OR in SQL: "b = 2 OR c = 3 AND (x = 1)" would apply the new criterion
    // to c = 3 alone, hence the brackets around the old condition first.
    const struct
    {
        const char* sql;
        // The brackets go right after WHERE and right before the next clause, so the blanks end up
        // inside them: "WHERE( b = 1 )UNION". A sub-select keeps its own WHERE as written, and a
        // statement without WHERE does not change.
        const char* esperado;
    } casos[] = {
        {"SELECT a FROM t WHERE b = 2 OR c = 3 ORDER BY a",
         "SELECT a FROM t WHERE( b = 2 OR c = 3 )ORDER BY a"},
        {"SELECT a FROM t WHERE b = 1 UNION SELECT a FROM u WHERE c = 'x OR y'",
         "SELECT a FROM t WHERE( b = 1 )UNION SELECT a FROM u WHERE( c = 'x OR y')"},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = 1 OR e = 2)",
         "SELECT a FROM t WHERE( b IN (SELECT c FROM u WHERE d = 1 OR e = 2))"},
        {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ProtegeCondicoes(u8(c.sql)), u8(c.esperado));
    }
    // Joined with AND afterwards, the criterion binds the whole condition.
    EXPECT_EQ(AdicionaCriterioSQL(ProtegeCondicoes(u8("SELECT a FROM t WHERE b = 2 OR c = 3")),
                                  u8("x = 1"), tcAnd, tcWhere),
              u8("SELECT a FROM t WHERE( b = 2 OR c = 3) AND (x = 1) "));
}

TEST(ClausulaSQL, DateTexts)
{
    using namespace util;
    const QDate dia(2005, 3, 5);
    const struct
    {
        // 0 puts the day first, 1 the month and 2 the year. This is not the numbering of
        // FormataData's style, where 0 is month first and 1 day first. A value outside the three
        // gives an empty text.
        int ordem;
        bool quatro;
        const char* esperado;
    } casos[] = {{0, true, "05/03/2005"},
                 {1, true, "03/05/2005"},
                 {2, true, "2005/03/05"},
                 {0, false, "05/03/05"},
                 {3, true, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(FormataDataPorOrdem(c.ordem, c.quatro, dia), u8(c.esperado)) << c.ordem;

    // One-digit parts show the padding: HoraParaTexto writes them bare, as 9:5:0:7, while DataSQL
    // fills them up to 09:05:00.007.
    const QDateTime momento(QDate(2005, 3, 25), QTime(9, 5, 0, 7));
    EXPECT_EQ(HoraParaTexto(false, momento.time()), QStringLiteral("9:5:0"));
    EXPECT_EQ(HoraParaTexto(true, momento.time()), QStringLiteral("9:5:0:7"));
    // The text comes with its apostrophes, ready to stand in a statement as a literal; the flag
    // decides whether the time is written too.
    EXPECT_EQ(DataSQL(false, momento), QStringLiteral("'2005-03-25'"));
    EXPECT_EQ(DataSQL(true, momento), QStringLiteral("'2005-03-25 09:05:00.007'"));
}

} // namespace
