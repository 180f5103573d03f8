#include "bolsas/janelas.h"

#include "bolsas/formcadastrobolsas.h"
#include "bolsas/formprogramabolsa.h"
#include "bolsas/formprogramafomento.h"
#include "frame/formprincipal.h"

namespace bolsas {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // The funding programs, the scholarship programs and the scholarships.
    principal.LigaAcao(QStringLiteral("ActionProgramaFomento"),
                       principal.AbreJanela<TFormBolsasProgramaFomento>());
    principal.LigaAcao(QStringLiteral("ActionProgramaBolsa"),
                       principal.AbreJanela<TFormBolsasProgramaBolsa>());
    // A new scholarship window opens on its search.
    principal.LigaAcao(QStringLiteral("ActionCadastroBolsa"), [&principal] {
        TFormBolsasCadastroBolsas* janela = nullptr;
        if (!principal.CriaJanela(janela) && janela)
            janela->Localiza();
    });
}

} // namespace bolsas
