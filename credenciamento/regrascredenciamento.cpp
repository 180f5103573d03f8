#include "credenciamento/regrascredenciamento.h"

#include "components/localiza/pesquisa.h"
#include "platform/db/sql.h"
#include "platform/util/dateutils.h"

namespace credenciamento {

QString RecusaPrazoEstadaCurta(int vinculo, int escopo, const QDate& inicio, const QDate& fim)
{
    if (vinculo != kVinculoEstadaCurta || escopo != kEscopoEstadaCurta || !inicio.isValid() ||
        !fim.isValid())
        return {};
    if (util::DiasEntreDatas(fim, inicio) <= kDiasEstadaCurta)
        return {};
    return QStringLiteral("Início e Fim não podem ter intervalo maior que 30 dias! Verifique.");
}

QString VinculosPermitidos(const QDate& dataSolicitacao, bool externo)
{
    if (externo)
        return QStringLiteral("(6)");
    return dataSolicitacao >= QDate(2004, 1, 1) ? QStringLiteral("(1,4,5,6)")
                                                : QStringLiteral("(1,2,3)");
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaVinculo(const QSqlDatabase& database,
                                                             QObject* dono, const QString& codigos)
{
    using localiza::Campo;
    return localiza::CriaPesquisa(
        database, dono, "LocalizaVinculo", "Selecione Vínculo",
        {QStringLiteral("SELECT CodTipoVinculoCredenciado, DenominacaoVinculoCredenciado, "
                        "DescricaoVinculoCredenciado"),
         QStringLiteral("FROM TIPOVINCULOCREDENCIADO WHERE CodTipoVinculoCredenciado IN ") +
             codigos,
         QStringLiteral("ORDER BY CodTipoVinculoCredenciado")},
        {Campo("DenominacaoVinculoCredenciado", "Vínculo")
             .tipo("VARCHAR(72)")
             .largura(150)
             .visivel()
             .consulta(),
         Campo("DescricaoVinculoCredenciado", "Descrição")
             .tipo("VARCHAR(255)")
             .largura(350)
             .visivel(),
         Campo("CodTipoVinculoCredenciado").tipo("INTEGER").largura(10)});
}

bool AlunoIngressouAte(const QSqlDatabase& database, const QVariant& aluno,
                       const QVariant& nrSeqAluno, const QDate& inicio)
{
    return !db::select(database,
                       QStringLiteral("SELECT CodPessoa FROM ALUNOPG WHERE CodPessoa = :Aluno AND "
                                      "NrSeqAlunoCursoPG = :NrSeq AND DataIngresso <= :Inicio"),
                       {{QStringLiteral("Aluno"), aluno},
                        {QStringLiteral("NrSeq"), nrSeqAluno},
                        {QStringLiteral("Inicio"), inicio}})
                .isEmpty();
}

} // namespace credenciamento
