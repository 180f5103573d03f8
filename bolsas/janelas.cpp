#include "bolsas/janelas.h"

#include "bolsas/formbolsascadastrobolsista.h"
#include "bolsas/formcadastrobolsas.h"
#include "bolsas/formlinhapesquisa.h"
#include "bolsas/formprogramabolsa.h"
#include "bolsas/formprogramafomento.h"
#include "bolsas/formprojeto.h"
#include "bolsas/formprojpesq.h"
#include "bolsas/formrelatoriobolsista.h"
#include "bolsas/formrelbolsa.h"
#include "bolsas/formrelconferenciavalores.h"
#include "frame/formprincipal.h"

namespace bolsas {

namespace {

// The scholarship reports: the holders and the scholarships bring an open
// window forward; the values check opens a new one each time.
void RegistraRelatorios(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionRelatorioBolsista"),
                       principal.AbreJanela<TFormRelatorioBolsista>());
    principal.LigaAcao(QStringLiteral("ActionRelatorioBolsa"),
                       principal.AbreJanela<TFormRelBolsa>());
    principal.LigaAcao(QStringLiteral("ActionRelConferenciaValores"), [&principal] {
        principal.MostraNovaJanela(new TFormRelConferenciaValores(principal.contexto()));
    });
}

} // namespace

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // The research project window, opened from the program window.
    RegistraProjetoPesquisa(principal);
    // The research line window, opened from the program window's lines.
    RegistraLinhaPesquisa(principal);
    // The project card, opened by a double click on the program's projects.
    RegistraCartaoProjeto(principal);
    RegistraRelatorios(principal);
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
    // Scholarship occupations.
    principal.LigaAcao(QStringLiteral("ActionCadastroBolsista"),
                       principal.AbreJanela<TFormBolsasCadastroBolsista>());
}

} // namespace bolsas
