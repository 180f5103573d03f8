#pragma once

// Bands the transcripts share: the activity column headings and the
// signature lines.

#include "platform/report/report.h"

#include <QList>
#include <memory>

namespace relgeral {

// One heading over an activity column; a second line when `titulo2` is not empty.
struct TituloColuna
{
    const char* nome;
    const char* titulo;
    const char* titulo2;
    double x;
};

// The headings, as labels named prefixo + nome (prefixo + "2" + nome for
// the second line), in a child band of two lines.
std::shared_ptr<report::Band> BandaTitulos(const QString& banda, const QString& prefixo,
                                           const QList<TituloColuna>& titulos);

// "Secretaria" and "Coordenador" under their lines, across the width.
std::shared_ptr<report::Band> BandaAssinaturas(double largura);

} // namespace relgeral
