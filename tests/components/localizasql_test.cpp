/*
 * Pins down the exact SQL text and user messages that come out when search input is turned into
 * criteria for text, dates, ordering and named filters. Most tests walk a table of cases and
 * compare the returned string in full, so blanks and line breaks in the expected values count.
 * Refusals travel as util::ValidationError and are read through mensagemDe(). The filter test with
 * placeholders keeps one filter object through several steps, so its statements depend on the
 * order in which they are written.
 */
#include "components/localiza/filtros.h"
#include "components/localiza/pesquisasql.h"
#include "platform/util/validationerror.h"

#include <gtest/gtest.h>

namespace localizasqltest {

using namespace localiza;

namespace {

// One flag sets both content properties, so a test column either holds upper-case text without
// accents or makes no promise about its content. That decides whether the criterion needs UPPER()
// and an accented alternative.
TRegCampoConsulta campo(const char* nome, const char* tipo, bool semAcento = false)
{
    TRegCampoConsulta c;
    c.NomeCampo = QString::fromUtf8(nome);
    c.TituloColuna = QStringLiteral("Título");
    c.TipoDeclarado = QString::fromUtf8(tipo);
    c.ConteudoMaiusculo = semAcento;
    c.ConteudoSemAcento = semAcento;
    return c;
}

// An empty result means that f threw nothing, so comparing with a non-empty text also proves that
// the refusal happened. An exception of another type passes through and fails the test.
QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const util::ValidationError& e) {
        return e.message();
    }
    return {};
}

TEST(PesquisaSQL, PatternsOfTheThreeKinds)
{
    const TRegCampoConsulta nome = campo("Nome", "VARCHAR(60)");
    const TRegCampoConsulta consulta = campo("NomeConsulta", "VARCHAR(60)", true);
    const TRegCampoConsulta cod = campo("Cod", "INTEGER");
    const TRegCampoConsulta valor = campo("Valor", "DOUBLE PRECISION");
    // An & becomes % inside a single LIKE, so silva&santos finds the two words in that order,
    // while | yields separate conditions joined with OR. An accented term on a column of unknown
    // content is tried twice, as JOSE and as JOSÉ; on the column stored without accents one plain
    // comparison is enough.
    const struct
    {
        // The last row binds this to a temporary, which lives as long as the array because brace
        // initialisation of an aggregate extends its lifetime.
        const TRegCampoConsulta& campo;
        const char* texto;
        TTipoPesquisaComum tipo;
        int minimo;
        // Numbers go unquoted into parentheses with the decimal comma turned into a point, so 12,5
        // gives (12.5). A prefix search on the integer column casts it to text first. An empty
        // text and a BOOLEAN column both give no criterion.
        const char* esperado;
    } casos[] = {
        {nome, "silva&santos", tpcQualquerTermo, 3, " UPPER(Nome)  LIKE '%SILVA%SANTOS%' \n"},
        {nome, "jo|ma", tpcTermoInicial, 2,
         " UPPER(Nome)  LIKE 'JO%' \n OR  UPPER(Nome)  LIKE 'MA%' \n"},
        {nome, "José", tpcQualquerTermo, 3,
         " UPPER(Nome)  LIKE '%JOSE%' \n OR  UPPER(Nome)  LIKE '%JOSÉ%' \n"},
        {consulta, "José", tpcQualquerTermo, 3, "NomeConsulta LIKE '%JOSE%' \n"},
        {nome, "O'Brien", tpcFraseExata, 3, " UPPER(Nome)  = 'O''BRIEN'\n"},
        {nome, "ÿçå", tpcFraseExata, 3, " UPPER(Nome)  = 'YCA'\n OR  UPPER(Nome)  = 'ŸÇÅ'\n"},
        {valor, "12,5", tpcFraseExata, 3, "Valor = (12.5)\n"},
        {cod, "12", tpcTermoInicial, 2, " CAST(Cod AS VARCHAR(20))  LIKE '12%' \n"},
        {cod, "12|345", tpcFraseExata, 2, "Cod = (12)\n OR Cod = (345)\n"},
        {nome, "", tpcQualquerTermo, 0, ""},
        {campo("Ativo", "BOOLEAN"), "sim", tpcQualquerTermo, 3, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CriterioTexto(c.campo, {QString::fromUtf8(c.texto), c.tipo, c.minimo}, tbSQLite),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST(PesquisaSQL, RefusalsOfTheSearchText)
{
    const TRegCampoConsulta nome = campo("Nome", "VARCHAR(60)");
    const TRegCampoConsulta cod = campo("Cod", "INTEGER");
    // Whether a comma is accepted depends on the column: 1,5 is refused for INTEGER, while here it
    // takes the second comma of 1,5,0 to fail.
    const TRegCampoConsulta valor = campo("Valor", "REAL");
    const struct
    {
        const TRegCampoConsulta& campo;
        const char* texto;
        TTipoPesquisaComum tipo;
        int minimo;
        // The minimum applies to each operand, not to the whole text: ab&cde has six characters
        // but is refused because of ab, and a leading & leaves an empty operand reported as []. A
        // dangling operator at the end is refused even with a minimum of 0.
        const char* mensagem;
    } casos[] = {
        {nome, "ab&cd", tpcFraseExata, 0,
         "Conetivo \"E\" não aplicável à pesquisa por \"Frase Exata\"."},
        {nome, "abc|", tpcQualquerTermo, 0,
         "Especifique o segundo operando do operador lógico OU."},
        {nome, "abc&", tpcQualquerTermo, 0, "Especifique o segundo operando do operador lógico E."},
        {nome, "", tpcQualquerTermo, 3, "Uma sequência de busca deve ser fornecida. Verifique."},
        {nome, "ab", tpcQualquerTermo, 3, "Busca exige no mínimo 3 caracteres. Verifique."},
        {nome, "ab&cde", tpcQualquerTermo, 3, "Operando [ab] não tem o mínimo de 3 caracteres."},
        {nome, "&abcde", tpcQualquerTermo, 3, "Operando [] não tem o mínimo de 3 caracteres."},
        // Pasted text bypasses the key filter: an unquoted term must be a number.
        {cod, "12 OR 1=1", tpcFraseExata, 1,
         "Operando [12 OR 1=1] não é um número válido. Verifique."},
        {cod, "1,5", tpcFraseExata, 1, "Operando [1,5] não é um número válido. Verifique."},
        {valor, "1,5,0", tpcFraseExata, 1, "Operando [1,5,0] não é um número válido. Verifique."},
        {valor, "0); DROP TABLE x; --", tpcFraseExata, 1,
         "Operando [0); DROP TABLE x; --] não é um número válido. Verifique."},
    };
    for (const auto& c : casos) {
        const QString texto = NormalizaTextoBusca(QString::fromUtf8(c.texto));
        // Both calls share the lambda because the message does not tell which of them refused the
        // text.
        EXPECT_EQ(mensagemDe([&] {
                      ValidaTextoBusca(texto, c.campo.categoria(), c.tipo, c.minimo);
                      CriterioTexto(c.campo, {texto, c.tipo, c.minimo}, tbSQLite);
                  }),
                  QString::fromUtf8(c.mensagem))
            << c.texto;
    }
    // Doubled operators shrink to one, which leaves no empty operand between them.
    EXPECT_EQ(NormalizaTextoBusca(QStringLiteral("abc&&cde||fgh")), QStringLiteral("abc&cde|fgh"));
    // A prefix search anchors the first word alone: ABC must begin the value, CDE may stand
    // anywhere after it.
    EXPECT_EQ(CriterioTexto(nome, {QStringLiteral("abc&cde"), tpcTermoInicial, 3}, tbSQLite),
              QStringLiteral(" UPPER(Nome)  LIKE 'ABC%CDE%' \n"));
}

TEST(PesquisaSQL, DateKindsAndTheirDescription)
{
    const TRegCampoConsulta dia = campo("Dia", "DATE");
    const QDate d1(2024, 5, 10);
    const QDate d2(2024, 5, 12);
    // d2 is passed in every row, but it shows up just in the tpdNoPeriodo results.
    const struct
    {
        TTipoPesquisaData tipo;
        // Upper bounds run to 23:59:59.999 so that a value with a time still belongs to its day:
        // 2024-05-10 15:00 is equal to 10 May, not greater. Comparing text works because ISO dates
        // sort in date order.
        const char* criterio;
        const char* descricao;
    } casos[] = {
        {tpdAPartirDe, "\nDia >= '2024-05-10'", "\"Título\" a partir de |[10/05/2024]"},
        {tpdMaiorQue, "\nDia > '2024-05-10 23:59:59.999'", "\"Título\" maior que |[10/05/2024]"},
        {tpdMenorQue, "\nDia < '2024-05-10'", "\"Título\" menor que |[10/05/2024]"},
        {tpdNoPeriodo, "\n     (Dia >= '2024-05-10') AND (Dia <= '2024-05-12 23:59:59.999')",
         "\"Título\" no período de |[10/05/2024] até [12/05/2024]"},
        {tpdIgual, "\n     (Dia >= '2024-05-10') AND (Dia <= '2024-05-10 23:59:59.999')",
         "\"Título\" igual a |[10/05/2024]"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CriterioData(dia, {d1, d2, c.tipo}, tbSQLite), QString::fromUtf8(c.criterio));
        // The description is a list of pieces; joining them with | makes their boundaries part of
        // the comparison.
        EXPECT_EQ(DescreveData(dia, {d1, d2, c.tipo}).join(QLatin1Char('|')),
                  QString::fromUtf8(c.descricao));
    }
    // With the dates swapped, building the criterion fails instead of exchanging them.
    EXPECT_EQ(mensagemDe([&] {
                  CriterioData(dia, {d2, d1, tpdNoPeriodo}, tbSQLite);
              }),
              QStringLiteral("A Segunda Data deve ser superior ou igual à Primeira."));
    EXPECT_EQ(DescreveTexto(campo("Nome", "VARCHAR(9)"), QStringLiteral("ana & bia|caio"),
                            tpcTermoInicial)
                  .join(QLatin1Char('|')),
              QStringLiteral("\"Título\" iniciando por |\"ana\"|e  \"bia\"|ou \"caio\""));
}

TEST(PesquisaSQL, OrderingComesFromTheFirstColumnOfTheBaseOrder)
{
    TCamposDeConsulta campos{campo("NomePessoa", "VARCHAR(72)")};
    campos[0].NomeCompletoCampo = QStringLiteral("P.NomePessoa");
    const struct
    {
        const char* sql;
        const char* expressao;
        const char* campo;
        // Direction belongs to the first item, so the DESC of CodPessoa is ignored in the first
        // row. X.Cod is not in campos, yet its name still comes back without the prefix.
        bool desc;
    } casos[] = {
        {"SELECT * FROM T P ORDER BY P.NomePessoa, CodPessoa DESC", "P.NomePessoa", "NomePessoa",
         false},
        {"SELECT * FROM T ORDER BY X.Cod DESC, Nome", "X.Cod", "Cod", true},
        {"SELECT * FROM T", "", "", false},
    };
    for (const auto& c : casos) {
        const Ordenacao o = OrdenacaoDoSQL(QString::fromUtf8(c.sql), campos);
        EXPECT_EQ(o.expressao, QString::fromUtf8(c.expressao));
        EXPECT_EQ(o.nomeCampo, QString::fromUtf8(c.campo));
        EXPECT_EQ(o.descendente, c.desc);
    }
}

TEST(Filtros, PlaceholdersParametersAndLookups)
{
    TFiltros filtros;
    TFiltro& f = filtros.Adiciona(QStringLiteral("Direitos"),
                                  QStringLiteral("A = {org} OR B = {ORG} OR C = {dia}"));
    // Names are matched without case, so {org} and {ORG} are one parameter and three placeholders
    // give two.
    ASSERT_EQ(f.Parametros.Quantidade(), 2);
    // Positions count from 1 and point at the first letter inside the brace: the o of {org} is
    // character 6, the O of {ORG} character 19.
    EXPECT_EQ(f.Parametros.ParametroPorNome(QStringLiteral(" Org ")).Posicoes, (QList<int>{6, 19}));
    f.Parametros.ParametroPorNome(QStringLiteral("org")).ValorNumero(12);
    f.Parametros.ParametroPorNome(QStringLiteral("dia")).ValorData(QDate(2024, 1, 2), tbSQLite);
    EXPECT_EQ(f.SQLFiltroComParametrosAplicados(),
              QStringLiteral("A = 12 OR B = 12 OR C = '2024-01-02'"));
    // A new text keeps the value of a name that survives, ignoring case.
    f.setSQLFiltro(QStringLiteral("X = {Org}"));
    EXPECT_EQ(f.SQLFiltroComParametrosAplicados(), QStringLiteral("X = 12"));
    // What a user typed goes in quoted.
    f.Parametros.ParametroPorNome(QStringLiteral("org"))
        .ValorTexto(QStringLiteral("a'b"), tbSQLite);
    EXPECT_EQ(f.SQLFiltroComParametrosAplicados(), QStringLiteral("X = 'a''b'"));
    // An empty value removes the placeholder.
    f.Parametros.ParametroPorNome(QStringLiteral("org")).Valor.clear();
    EXPECT_EQ(f.SQLFiltroComParametrosAplicados(), QStringLiteral("X = "));

    // Comparing addresses proves that the lookup returns the stored filter and not a copy.
    EXPECT_EQ(&filtros.ItemPorNome(QStringLiteral("direitos  ")), &f);
    EXPECT_EQ(mensagemDe([&] { filtros.ItemPorNome(QStringLiteral("Outro")); }),
              QStringLiteral("Filtro [OUTRO] não encontrado"));
    EXPECT_EQ(mensagemDe([&] { f.Parametros.ParametroPorNome(QStringLiteral("xx")); }),
              QStringLiteral("Parâmetro de Filtro com nome [XX] não achado"));
}

TEST(Filtros, CompletingTheSqlAndDescribingTheFilters)
{
    TFiltros filtros;
    filtros.Adiciona(QStringLiteral("Fixo"), QStringLiteral("F = 1"), false, true, false,
                     QStringLiteral("Fixo oculto"));
    // The second flag is off here, which must keep D = 1 out of the statement.
    filtros.Adiciona(QStringLiteral("Desligado"), QStringLiteral("D = 1"), false, false, true);
    filtros.Adiciona(QStringLiteral("U1"), QStringLiteral("U = 1"), true, true, true,
                     QStringLiteral("Primeiro"));
    filtros.Adiciona(QStringLiteral("U2"), QStringLiteral("U = 2"), true, true, true,
                     QStringLiteral("Segundo"));
    const Ordenacao ordem{QStringLiteral("Nome"), QStringLiteral("Nome"), true};
    // The operator passed in joins U1 and U2 with each other; the fixed filter stays in its own
    // group under "e". R = 0 reaches the SQL but is not described.
    const SQLCompletado r = CompletaSQL(QStringLiteral("SELECT * FROM T ORDER BY Cod"),
                                        QStringLiteral("R = 0"), filtros, tclbdOR, ordem);
    EXPECT_EQ(r.descricaoFiltros,
              QStringLiteral("Filtros aplicados (conjunção \"e\"):\n - Fixo oculto\nAlém de "
                             "(conjunção \"ou\"):\n - Primeiro\n - Segundo"));
    EXPECT_TRUE(r.filtroUsuarioVisivel);
    EXPECT_FALSE(r.sql.contains(QStringLiteral("D = 1")));
    for (const char* parte : {"R = 0", "F = 1", "((U = 1)) OR(U = 2)", "ORDER BY Nome DESC"})
        EXPECT_TRUE(r.sql.contains(QString::fromUtf8(parte)))
            << parte << " in " << qPrintable(r.sql);
    // The given order replaces the one in the base statement, so Cod must vanish completely.
    EXPECT_FALSE(r.sql.contains(QStringLiteral("Cod")));

    filtros.ItemPorNome(QStringLiteral("Fixo")).Active = false;
    // With Fixo inactive and AND as the operator, a single "e" list remains in the description.
    const SQLCompletado s =
        CompletaSQL(QStringLiteral("SELECT * FROM T"), QString(), filtros, tclbdAND, Ordenacao{});
    EXPECT_EQ(s.descricaoFiltros,
              QStringLiteral("Filtros aplicados (conjunção \"e\"):\n - Primeiro\n - Segundo"));
}

} // namespace

} // namespace localizasqltest
