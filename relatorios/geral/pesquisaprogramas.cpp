/*
 * Builds a program search from fixed SQL and two fragments supplied by the caller, then hands the
 * dialog over to that caller.
 */
#include "relatorios/geral/pesquisaprogramas.h"

#include "components/localiza/pesquisa.h"

namespace relgeral {

using localiza::Campo;

// Both fragments are appended without a separator, so each must begin with its own space. WHERE 1
// = 1 lets the condition be empty or simply start with AND. DISTINCT keeps a program to one line
// when the rights table matches it more than once.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaProgramasMaiusculas(const QSqlDatabase& database, QObject* dono,
                            const QString& tabelaDireitos, const QString& condicaoDireitos,
                            const char* tituloColuna)
{
    return localiza::CriaPesquisa(
        database, dono, "LocalizaPrograma", "Selecione",
        {QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, O.CodOrgao, "
                        "PPG.CodPrograma"),
         QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PPG ON PPG.CodOrgao = O.CodOrgao") +
             tabelaDireitos,
         QStringLiteral("WHERE 1 = 1") + condicaoDireitos, QStringLiteral("ORDER BY NomeOrgao")},
        {Campo("NomeOrgao", tituloColuna)
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("UPPER(O.NomeOrgao)")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").sql("PPG.CodPrograma")});
}

} // namespace relgeral
