#include "credenciamento/regrascredenciamento.h"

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

} // namespace credenciamento
