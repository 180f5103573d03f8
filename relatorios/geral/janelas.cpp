#include "relatorios/geral/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formrelatoriocurriculo.h"
#include "relatorios/geral/formrelatoriogeral.h"

namespace relgeral {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    RegistraResumo(principal);
    RegistraCurriculo(principal);
}

} // namespace relgeral
