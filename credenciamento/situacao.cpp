#include "credenciamento/situacao.h"

#include "platform/db/sql.h"

namespace credenciamento {

bool EmDiligencia(int situacao)
{
    return situacao == CredenciamentoEmDiligencia || situacao == RecredenciamentoEmDiligencia ||
           situacao == DescredenciamentoEmDiligencia;
}

QString CondicaoHistoricoAtual(const QString& alias)
{
    // The order the rows were written in does not count, only their dates.
    return QStringLiteral("%1.DataSolicitacao = (SELECT MAX(HA.DataSolicitacao) FROM "
                          "HISTORICOSOLCREDENCIAMENTO HA WHERE HA.CodSolCredenciamento = "
                          "%1.CodSolCredenciamento)")
        .arg(alias);
}

int SituacaoAtual(const QSqlDatabase& database, qlonglong codSolCredenciamento)
{
    return db::selectValue(database,
                           QStringLiteral("SELECT H.SitCredenciamento FROM "
                                          "HISTORICOSOLCREDENCIAMENTO H WHERE "
                                          "H.CodSolCredenciamento = :S AND ") +
                               CondicaoHistoricoAtual(QStringLiteral("H")),
                           {{QStringLiteral("S"), codSolCredenciamento}})
        .toInt();
}

} // namespace credenciamento
