#include "relatorios/docentes/janelasorientacoes.h"

#include "frame/formprincipal.h"
#include "relatorios/docentes/formorientacoes.h"
#include "relatorios/docentes/formreltempomedioorientador.h"

namespace reldocentes {

void RegistraJanelasOrientacoes(frame::TFormPrincipal& principal)
{
    // The advising reports: an open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionOrientacao"),
                       principal.AbreJanela<TFormOrientacoes>());
    // Time to degree by advisor: a new window each time.
    principal.LigaAcao(QStringLiteral("ActionTempoMedioOrientador"), [&principal] {
        principal.MostraNovaJanela(new TFormRelTempoMedioOrientador(principal.contexto()));
    });
}

} // namespace reldocentes
