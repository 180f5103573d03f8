#include "relatorios/docentes/janelasvagas.h"

#include "frame/formprincipal.h"
#include "relatorios/docentes/formrelprofessor.h"
#include "relatorios/docentes/formselrelcolaborador.h"
#include "relatorios/docentes/formvagasdocente.h"

namespace reldocentes {

void RegistraJanelasVagas(frame::TFormPrincipal& principal)
{
    // Each vacancy report: a new window each time.
    principal.LigaAcao(QStringLiteral("ActionVagasDocenteProfessor"), [&principal] {
        principal.MostraNovaJanela(new TFormVagasDocentePorProfessor(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionVagasDocenteOrgao"), [&principal] {
        principal.MostraNovaJanela(new TFormVagasDocentePorOrgao(principal.contexto()));
    });
    // The professors: an open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionRelProfessores"),
                       principal.AbreJanela<TFormRelProfessor>());
    // The invited collaborators: an open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionRelColaborador"),
                       principal.AbreJanela<TFormSelRelColaboradorConvidado>());
}

} // namespace reldocentes
