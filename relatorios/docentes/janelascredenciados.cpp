/*
 * Binds three report actions to their windows, two through AbreJanela and one through a lambda
 * that builds its window when called.
 */
#include "relatorios/docentes/janelascredenciados.h"

#include "frame/formprincipal.h"
#include "relatorios/docentes/bancaprofessores.h"
#include "relatorios/docentes/duplocredenciamento.h"
#include "relatorios/docentes/formselreldocente.h"

namespace reldocentes {

void RegistraJanelasCredenciados(frame::TFormPrincipal& principal)
{
    // An open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionRelCredenciamentos"),
                       principal.AbreJanela<TFormSelRelDocente>());
    principal.LigaAcao(QStringLiteral("ActionDuploCredenciamento"),
                       principal.AbreJanela<TFormDuploCredenciamento>());
    // A new committee window on every use.
    principal.LigaAcao(QStringLiteral("ActionRelBancaProfessores"), [&principal] {
        // The lambda holds principal by reference, so the main window must outlive the binding;
        // the context is fetched anew at each use.
        principal.MostraNovaJanela(new TFormRelBancaProfessores(principal.contexto()));
    });
}

} // namespace reldocentes
