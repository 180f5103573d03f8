/*
 * Registers two windows on the given main window, each through its own function.
 */
#include "relatorios/geral/janelascurriculo.h"

#include "relatorios/geral/formrelatoriocurriculo.h"
#include "relatorios/geral/formselecionarelprograma.h"

namespace relgeral {

void RegistraCurriculoEPrograma(frame::TFormPrincipal& principal)
{
    RegistraCurriculo(principal);
    RegistraPrograma(principal);
}

} // namespace relgeral
