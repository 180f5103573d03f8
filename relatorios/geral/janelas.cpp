#include "relatorios/geral/janelas.h"

#include "frame/formprincipal.h"

namespace relgeral {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
}

} // namespace relgeral
