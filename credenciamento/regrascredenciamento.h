#pragma once

#include <QDate>
#include <QString>

namespace credenciamento {

// A bond-5 credentialing for scope 2 is a short stay: at most 30 days from
// start to end, both counted.
inline constexpr int kVinculoEstadaCurta = 5;
inline constexpr int kEscopoEstadaCurta = 2;
inline constexpr int kDiasEstadaCurta = 30;

// The refusal of a period that breaks the short-stay rule; empty when the
// period passes (also when a date is missing or the end comes first: other
// checks say so).
QString RecusaPrazoEstadaCurta(int vinculo, int escopo, const QDate& inicio, const QDate& fim);

} // namespace credenciamento
