/*
 * Checks the parts the search component builds its statements from: the SQL text of a function for
 * each kind of database, the category of a declared column type, the list of query fields and the
 * opening of a query without rows. The first three need no database and mostly run as tables of
 * input and expected result. The last one uses a real connection, and its steps depend on each
 * other: the query opened first is the one refused afterwards for being open.
 */
#include "components/localiza/camposconsulta.h"
#include "components/localiza/dialetobanco.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"
#include "platform/util/validationerror.h"
#include "tests/support/testdatabase.h"

#include <gtest/gtest.h>

namespace localizadialetotest {

using namespace localiza;

namespace {

// Month, day, minute and second have one digit so that padding shows: one kind writes 14:7:9,
// another 14:07:09.250. The 250 milliseconds show which kinds keep fractions.
const QDateTime k5Marco(QDate(2005, 3, 5), QTime(14, 7, 9, 250));
// Midnight, for the kinds that leave the time out when it is zero even though the caller asked for
// it.
const QDateTime k5MarcoMeiaNoite(QDate(2005, 3, 5), QTime(0, 0));

// One call and its exact result. The arguments go by position, as FuncaoSQLPorBanco takes them:
// for a date, the value and then whether to write its time.
struct CasoFuncao
{
    TFuncaoSQL funcao;
    QVariantList args;
    TTiposBancos tipo;
    const char* esperado;
};

TEST(DialetoBanco, WritesEachFunctionPerKind)
{
    const QString x = QStringLiteral("C.Nome");
    const QString b = QStringLiteral("C.Outro");
    // Already a quoted SQL literal. The function puts it in the statement as it comes, without
    // adding quotes.
    const QString p = QStringLiteral("'A%'");
    // Results are compared to the character, blanks at the ends included, because they are pasted
    // into larger statements. For the same pattern 'A%', tbAccessBDENativo turns the percent sign
    // into an asterisk, while tbPostgreSQL adds an empty ESCAPE so that a backslash stays an
    // ordinary character.
    const CasoFuncao casos[] = {
        {fsLike, {p}, tbAccessBDENativo, " LIKE ('A*') "},
        {fsLike, {p}, tbAccess, " LIKE ('A%') "},
        {fsLike, {p}, tbSybase, " LIKE ('A%') "},
        {fsUpper, {x}, tbAccess, " UCase(C.Nome) "},
        {fsUpper, {x}, tbOracle, " UPPER(C.Nome) "},
        {fsNumeroTexto, {x}, tbInterBase6, " CAST(C.Nome AS VARCHAR(20)) "},
        {fsNumeroTexto, {x}, tbSQLServer, " ltrim(str(C.Nome)) "},
        {fsNumeroTexto, {x}, tbAccessBDENativo, " trim(Str(C.Nome)) "},
        {fsTrim, {x}, tbSybase, " ltrim(C.Nome) "},
        {fsIsNull, {x, b}, tbAccess, " iif(C.Nome is not null, C.Nome, C.Outro) "},
        {fsIsNull, {x, b}, tbSybase, " isnull(C.Nome , C.Outro) "},
        {fsData, {k5Marco, true}, tbOracle, "TO_DATE('05/03/2005 14:7:9','DD/MM/YYYY HH24:MI:SS')"},
        {fsData, {k5Marco, false}, tbAccess, "DateSerial(2005,3,5)"},
        {fsData, {k5Marco, true}, tbAccess, "DateSerial(2005,3,5)+TimeSerial(14,7,9)"},
        {fsData, {k5Marco, false}, tbSybase, "'03/05/2005'"},
        // The two kinds of our engines: the issue note's table.
        {fsUpper, {x}, tbSQLite, " UPPER(C.Nome) "},
        {fsUpper, {x}, tbPostgreSQL, " UPPER(C.Nome) "},
        {fsNumeroTexto, {x}, tbSQLite, " CAST(C.Nome AS VARCHAR(20)) "},
        {fsNumeroTexto, {x}, tbPostgreSQL, " CAST(C.Nome AS VARCHAR(20)) "},
        {fsLike, {p}, tbSQLite, " LIKE 'A%' "},
        {fsLike, {p}, tbPostgreSQL, " LIKE 'A%' ESCAPE '' "},
        {fsData, {k5Marco, true}, tbSQLite, "'2005-03-05 14:07:09.250'"},
        {fsData, {k5MarcoMeiaNoite, true}, tbSQLite, "'2005-03-05'"},
        {fsData, {k5Marco, false}, tbSQLite, "'2005-03-05'"},
        {fsData, {k5Marco, true}, tbPostgreSQL, "CAST('2005-03-05 14:07:09.250' AS TIMESTAMP)"},
        {fsData, {k5MarcoMeiaNoite, true}, tbPostgreSQL, "CAST('2005-03-05' AS TIMESTAMP)"},
        {fsData, {k5Marco, false}, tbPostgreSQL, "CAST('2005-03-05' AS DATE)"},
        {fsTrim, {x}, tbSQLite, " LTRIM(C.Nome) "},
        {fsTrim, {x}, tbPostgreSQL, " LTRIM(C.Nome) "},
        {fsIsNull, {x, b}, tbSQLite, " COALESCE(C.Nome , C.Outro) "},
        {fsIsNull, {x, b}, tbPostgreSQL, " COALESCE(C.Nome , C.Outro) "},
        // A kind nobody knows writes nothing.
        {fsUpper, {x}, TTiposBancos(9), ""},
    };
    // The message adds the function and kind as numbers, since a failing row of the table would
    // otherwise be hard to tell from its neighbours.
    for (const CasoFuncao& c : casos)
        EXPECT_EQ(FuncaoSQLPorBanco(c.funcao, c.args, c.tipo), QString::fromUtf8(c.esperado))
            << "function " << int(c.funcao) << " kind " << int(c.tipo);
}

// Arguments are checked by count and by exact type, with no conversion: the number 12 is not taken
// as text, nor the number 1 as a boolean. The message names the position where the function takes
// more than one argument.
TEST(DialetoBanco, RefusesWrongArguments)
{
    const struct
    {
        TFuncaoSQL funcao;
        QVariantList args;
        const char* mensagem;
    } casos[] = {
        {fsUpper, {}, "Numero incorreto de parametros para a funcao"},
        {fsLike, {12}, "Esperava-se um String"},
        {fsData, {QDateTime::currentDateTime()}, "Numero incorreto de parametros para a funcao"},
        {fsData, {QStringLiteral("x"), true}, "Esperava-se um DateTime no 1o Parametro"},
        {fsData,
         {QDateTime::currentDateTime(), 1},
         "Esperava-se um ColocarTime:Boolean no 2o Parametro"},
        {fsIsNull, {1, QStringLiteral("b")}, "Esperava-se um String no 1o Parametro"},
        {fsIsNull, {QStringLiteral("a"), 2}, "Esperava-se um String no 2o Parametro"},
    };
    for (const auto& c : casos) {
        try {
            FuncaoSQLPorBanco(c.funcao, c.args, tbSQLite);
            // Reached when the call did not throw. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << c.mensagem;
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
}

// The scale decides for NUMERIC: (8,0) and (5) hold whole numbers and count as Inteiro, while
// (12,2) is Outro and not Real. TEXT is Outro too, unlike VARCHAR and CHAR.
TEST(CamposDeConsulta, CategoryComesFromTheDeclaredType)
{
    const struct
    {
        const char* tipo;
        CategoriaTipoDado categoria;
    } casos[] = {
        {"INTEGER", CategoriaTipoDado::Inteiro},
        {"SMALLINT", CategoriaTipoDado::Inteiro},
        {"BIGINT", CategoriaTipoDado::Inteiro},
        {"NUMERIC(8,0)", CategoriaTipoDado::Inteiro},
        {"NUMERIC(5)", CategoriaTipoDado::Inteiro},
        {"REAL", CategoriaTipoDado::Real},
        {"DOUBLE PRECISION", CategoriaTipoDado::Real},
        {"NUMERIC(12,2)", CategoriaTipoDado::Outro},
        {"VARCHAR(72)", CategoriaTipoDado::Texto},
        {"CHAR(1)", CategoriaTipoDado::Texto},
        {"DATE", CategoriaTipoDado::Data},
        {"TIMESTAMP(3)", CategoriaTipoDado::Data},
        {"BOOLEAN", CategoriaTipoDado::Outro},
        {"BLOB", CategoriaTipoDado::Outro},
        {"BYTEA", CategoriaTipoDado::Outro},
        {"TEXT", CategoriaTipoDado::Outro},
        {"", CategoriaTipoDado::Outro},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CategoriaDoTipoDeclarado(QString::fromUtf8(c.tipo)), c.categoria) << c.tipo;
}

TEST(CamposDeConsulta, NamesCompareWithoutCaseAndTheCurrentFieldMustExist)
{
    TCamposDeConsulta campos{{QStringLiteral("NomePessoa")}, {QStringLiteral("CodPessoa")}};
    // A name that differs just in case counts as a duplicate: it is refused with false and the
    // list keeps its two fields.
    EXPECT_FALSE(campos.AdicionaCampo({QStringLiteral("nomepessoa")}));
    EXPECT_EQ(campos.IndicePorNome(QStringLiteral("CODPESSOA")), 1);
    EXPECT_EQ(campos.Quantidade(), 2);
    // Brings CodPessoa from position 1 to 0, which leaves NomePessoa at 1. The mark set on
    // campos[1] further down depends on this.
    campos.TrocaPosicao(QStringLiteral("codpessoa"), 0);
    EXPECT_EQ(campos[0].NomeCampo, QStringLiteral("CodPessoa"));
    campos.TrocaPosicao(QStringLiteral("codpessoa"), 7); // out of range: nothing
    EXPECT_EQ(campos[0].NomeCampo, QStringLiteral("CodPessoa"));
    // Neither field has been marked as current so far, so asking for the current name throws
    // instead of falling back to the first field.
    try {
        campos.NomeCampoConsultaAtual();
        ADD_FAILURE();
    } catch (const util::ValidationError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("não há nenhum Campo de Consulta Atual em CamposDeConsulta"));
    }
    campos[1].CampoConsultaAtual = true;
    EXPECT_EQ(campos.NomeCampoConsultaAtual(), QStringLiteral("NomePessoa"));
}

using AbreQueryVaziaTest = testsupport::DatabaseTest;

// The order of the steps matters: q stays open after the first part and serves as the refused open
// query in the second.
TEST_F(AbreQueryVaziaTest, OpensForTheFieldsOnlyAndRefusesAnOpenQueryOrAnotherDataset)
{
    db::exec(db, QStringLiteral("CREATE TABLE T (a INTEGER, b INTEGER)"));
    // This row meets the WHERE clause, so an empty result can come just from the condition that
    // AbreQueryVazia adds.
    db::exec(db, QStringLiteral("INSERT INTO T (a, b) VALUES (7, 1)"));
    const QString sql = QStringLiteral("SELECT a FROM T WHERE b = 1");
    db::QueryDataSet q(db, sql);
    const QueryVazia r = AbreQueryVazia(&q);
    EXPECT_EQ(r.sqlOriginal, sql);
    // The statement already has a WHERE, so the false condition is joined to it with AND.
    EXPECT_EQ(r.sqlAberto, QStringLiteral("SELECT a FROM T WHERE b = 1 AND (1<>1) "));
    EXPECT_TRUE(q.isActive());
    // The query is open for its field list: the column is there, found without regard to case,
    // though there are no rows.
    EXPECT_TRUE(q.hasField(QStringLiteral("A")));
    EXPECT_TRUE(q.isEmpty());

    db::MemoryDataSet memoria;
    // The null pointer gets the same message as a dataset of the wrong class, so it is refused and
    // not dereferenced.
    const struct
    {
        db::DataSet* query;
        const char* mensagem;
    } recusas[] = {{&q, "Tentativa de Abrir Query sem Fechá-la antes"},
                   {&memoria, "Query deve ser TQuery, TClientDataSet, ou TADOQuery"},
                   {nullptr, "Query deve ser TQuery, TClientDataSet, ou TADOQuery"}};
    for (const auto& c : recusas) {
        try {
            AbreQueryVazia(c.query);
            ADD_FAILURE() << c.mensagem;
        } catch (const util::ValidationError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
    }
    // Also shows that the refused second call did not add the condition again.
    EXPECT_EQ(q.sql(), r.sqlAberto); // the caller puts the kept text back
}

} // namespace

} // namespace localizadialetotest
