/*
 * Holds one process-wide set of window openers, initially empty, which each registration replaces
 * whole.
 */
#include "alunos/aberturahistorico.h"

namespace alunos {

AberturaHistorico& AberturaHistoricoRegistrada()
{
    static AberturaHistorico abertura;
    return abertura;
}

void RegistraAberturaHistorico(AberturaHistorico abertura)
{
    AberturaHistoricoRegistrada() = std::move(abertura);
}

} // namespace alunos
