#include "relatorios/geral/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formrelatoriocurriculo.h"
#include "relatorios/geral/formrelatoriogeral.h"
#include "relatorios/geral/formselecionarelprograma.h"

namespace relgeral {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    RegistraResumo(principal);
    RegistraCurriculo(principal);
    RegistraPrograma(principal);
}

} // namespace relgeral
