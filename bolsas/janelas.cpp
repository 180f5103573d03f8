#include "bolsas/janelas.h"

#include "frame/formprincipal.h"

namespace bolsas {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
}

} // namespace bolsas
