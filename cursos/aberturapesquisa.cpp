/*
 * Holds the one program-wide set of window openers; each registration replaces it whole, unset
 * members included.
 */
#include "cursos/aberturapesquisa.h"

namespace cursos {

AberturaPesquisa& AberturaPesquisaRegistrada()
{
    static AberturaPesquisa abertura;
    return abertura;
}

void RegistraAberturaPesquisa(AberturaPesquisa abertura)
{
    AberturaPesquisaRegistrada() = std::move(abertura);
}

} // namespace cursos
