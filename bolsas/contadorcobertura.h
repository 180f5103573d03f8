#pragma once

#include <vector>

namespace bolsas {

// One count per day of a project's counted period (day 0 is the project's
// start): how many participations cover each day. The team rules fill it
// with the stored participations and then ask whether a new or changed one
// breaks a limit.
class TContadorCobertura
{
public:
    // Days 0 .. dias - 1, all zero.
    explicit TContadorCobertura(int dias);

    int Dias() const { return static_cast<int>(m_contagem.size()); }
    int Contagem(int dia) const { return m_contagem.at(dia); }

    // Modo 0 adds the days Inicio .. Fim and returns the second day of the
    // first run of days counted above Maximo; a single day above Maximo is
    // returned only when the day after it (or else the day before) is above
    // too, so that two intervals may touch on one day. Modo 1 removes them
    // and returns the first day that falls below Minimo. Any other Modo, and
    // no such day: -1. Days outside the period are not counted.
    int FrequenciaTemporal(int Inicio, int Fim, int Modo, int Minimo, int Maximo);

private:
    std::vector<int> m_contagem;
};

} // namespace bolsas
