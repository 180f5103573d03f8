/*
 * Raises or lowers a per-day count over an interval clipped to the period. Both modes stop at the
 * first day that breaks a limit, leaving the later days as they were.
 */
#include "bolsas/contadorcobertura.h"

#include <algorithm>

namespace bolsas {

TContadorCobertura::TContadorCobertura(int dias)
    : m_contagem(static_cast<std::size_t>(std::max(dias, 0)), 0)
{
}

int TContadorCobertura::FrequenciaTemporal(int Inicio, int Fim, int Modo, int Minimo, int Maximo)
{
    if (Modo != 0 && Modo != 1)
        return -1;
    // A participation may start before the project or outlast the period:
    // only the project's days are counted.
    const int primeiro = std::max(Inicio, 0);
    const int ultimo = std::min(Fim, Dias() - 1);
    if (Modo == 1) {
        for (int dia = primeiro; dia <= ultimo; ++dia)
            if (--m_contagem[dia] < Minimo)
                return dia;
        return -1;
    }
    const auto acima = [&](int dia) {
        return dia >= 0 && dia < Dias() && m_contagem[dia] > Maximo;
    };
    // A single day cannot form a run by itself, so the neighbours' counts decide.
    if (Inicio == Fim) {
        if (primeiro > ultimo)
            return -1;
        ++m_contagem[primeiro];
        if (acima(primeiro) && (acima(primeiro + 1) || acima(primeiro - 1)))
            return primeiro;
        return -1;
    }
    // With Maximo 1 and days 2 to 4 already at 1, day 2 starts the run and day 3 is returned.
    int sequencia = 0;
    for (int dia = primeiro; dia <= ultimo; ++dia) {
        ++m_contagem[dia];
        sequencia = acima(dia) ? sequencia + 1 : 0;
        if (sequencia == 2)
            return dia;
    }
    return -1;
}

} // namespace bolsas
