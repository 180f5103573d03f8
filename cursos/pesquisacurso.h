#pragma once

#include <QStringList>

namespace cursos {

// The head of a period search: PeriodoLetivo ("year/order"),
// DenominacaoTipoPeriodo and CodPeriodoLetivo of PERIODOLETIVO PL joined with
// its type TP; the caller adds its joins, bounds and order.
QStringList SelecaoPeriodos();

} // namespace cursos
