/*
 * Binds the advising statistics action itself, then passes the same main window to three group
 * functions that bind their own actions, so a window added to one of those groups needs no change
 * here.
 */
#include "relatorios/docentes/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/docentes/formestatorientacao.h"
#include "relatorios/docentes/janelascredenciados.h"
#include "relatorios/docentes/janelasorientacoes.h"
#include "relatorios/docentes/janelasvagas.h"

namespace reldocentes {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // The advising statistics: an open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionEstatOrientacao"),
                       principal.AbreJanela<TFormEstatOrientacao>());
    RegistraJanelasCredenciados(principal);
    RegistraJanelasOrientacoes(principal);
    RegistraJanelasVagas(principal);
}

} // namespace reldocentes
