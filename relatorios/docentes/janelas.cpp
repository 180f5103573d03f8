#include "relatorios/docentes/janelas.h"

#include "frame/formprincipal.h"

namespace reldocentes {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
}

} // namespace reldocentes
