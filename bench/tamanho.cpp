/*
 * Chooses between full and reduced benchmark sizes by an environment variable, read once; an empty
 * value counts as unset.
 */
#include "bench/tamanho.h"

#include <QtGlobal>

namespace bench {

bool pequeno()
{
    static const bool small = !qEnvironmentVariableIsEmpty("TRELMO_BENCH_SMALL");
    return small;
}

int tamanho(int cheio, int reduzido)
{
    return pequeno() ? reduzido : cheio;
}

int corridas(int cheio)
{
    return pequeno() ? 1 : cheio;
}

} // namespace bench
