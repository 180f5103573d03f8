/*
 * Builds the SQL fragments that pick a request's current history row and latest diligence turn and
 * put its state into words, and reads the current state with the first of them. The fragments are
 * plain text joined into larger queries, so the caller supplies the aliases and must use the same
 * ones throughout. SqlTextoSituacao reads the alias that JuncaoUltimaDiligencia introduces, so a
 * query using the first needs the second.
 */
#include "credenciamento/situacao.h"

#include "platform/db/sql.h"

namespace credenciamento {

bool EmDiligencia(int situacao)
{
    return situacao == CredenciamentoEmDiligencia || situacao == RecredenciamentoEmDiligencia ||
           situacao == DescredenciamentoEmDiligencia;
}

// The alias must not be HA: the inner table would hide the outer row and the subquery would take
// the latest date of all requests. Rows of one request sharing the greatest date all satisfy the
// condition.
QString CondicaoHistoricoAtual(const QString& alias)
{
    // The order the rows were written in does not count, only their dates.
    return QStringLiteral("%1.DataSolicitacao = (SELECT MAX(HA.DataSolicitacao) FROM "
                          "HISTORICOSOLCREDENCIAMENTO HA WHERE HA.CodSolCredenciamento = "
                          "%1.CodSolCredenciamento)")
        .arg(alias);
}

// The first matching WHEN wins: state 5 gives the name plus " pela Câmara". A state 3 or 7 without
// a turn has a null CodOrgaoDiligencia and falls through to the bare name.
QString SqlTextoSituacao(const QString& hc, const QString& sit, const QString& dg)
{
    // A turn the Chamber issued waits for the program, the program's for the Chamber.
    return QStringLiteral("CASE WHEN %1.SitCredenciamento IN (1, 5) THEN "
                          "%2.DenominacaoSitCredenciamento || ' pela Câmara' "
                          "WHEN %1.SitCredenciamento IN (3, 7) AND %3.CodOrgaoDiligencia = 1340 "
                          "THEN %2.DenominacaoSitCredenciamento || ' no Programa de Pós' "
                          "WHEN %1.SitCredenciamento IN (3, 7) AND %3.CodOrgaoDiligencia IS NOT "
                          "NULL THEN %2.DenominacaoSitCredenciamento || ' na Câmara' "
                          "ELSE %2.DenominacaoSitCredenciamento END")
        .arg(hc, sit, dg);
}

QString JuncaoUltimaDiligencia(const QString& hc, const QString& dg)
{
    // LEFT JOIN keeps history rows whose request has no turn; of turns 1, 2 and 3 only number 3 is
    // joined. The blanks at both ends let the text be pasted between other clauses.
    return QStringLiteral(" LEFT JOIN DILIGENCIACREDENCIAMENTO %2 ON %2.CodSolCredenciamento = "
                          "%1.CodSolCredenciamento AND %2.NrSeqDiligenciaCredenciamento = "
                          "(SELECT MAX(DM.NrSeqDiligenciaCredenciamento) FROM "
                          "DILIGENCIACREDENCIAMENTO DM WHERE DM.CodSolCredenciamento = "
                          "%1.CodSolCredenciamento) ")
        .arg(hc, dg);
}

int SituacaoAtual(const QSqlDatabase& database, qlonglong codSolCredenciamento)
{
    // With no history row the value is null and toInt() gives 0, which is not a member of
    // Situacao.
    return db::selectValue(database,
                           QStringLiteral("SELECT H.SitCredenciamento FROM "
                                          "HISTORICOSOLCREDENCIAMENTO H WHERE "
                                          "H.CodSolCredenciamento = :S AND ") +
                               CondicaoHistoricoAtual(QStringLiteral("H")),
                           {{QStringLiteral("S"), codSolCredenciamento}})
        .toInt();
}

} // namespace credenciamento
