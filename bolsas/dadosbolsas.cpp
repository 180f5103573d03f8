#include "bolsas/dadosbolsas.h"

namespace bolsas {

TDadosBolsas::TDadosBolsas(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DadosBolsas"));
}

} // namespace bolsas
