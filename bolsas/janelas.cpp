#include "bolsas/janelas.h"

#include "bolsas/formbolsascadastrobolsista.h"
#include "frame/formprincipal.h"

namespace bolsas {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // Scholarship occupations.
    principal.LigaAcao(QStringLiteral("ActionCadastroBolsista"),
                       principal.AbreJanela<TFormBolsasCadastroBolsista>());
}

} // namespace bolsas
