#include "bolsas/janelas.h"

#include "bolsas/formprojpesq.h"
#include "frame/formprincipal.h"

namespace bolsas {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;

    // The research project window, opened from the program window.
    RegistraProjetoPesquisa(principal);
}

} // namespace bolsas
