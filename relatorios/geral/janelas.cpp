#include "relatorios/geral/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formrelatoriogeral.h"
#include "relatorios/geral/historicocurso.h"

namespace relgeral {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    RegistraResumo(principal);
    RegistraHistoricoCurso();
}

} // namespace relgeral
