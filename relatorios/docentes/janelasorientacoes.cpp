#include "relatorios/docentes/janelasorientacoes.h"

#include "frame/formprincipal.h"
#include "relatorios/docentes/formorientacoes.h"

namespace reldocentes {

void RegistraJanelasOrientacoes(frame::TFormPrincipal& principal)
{
    // The advising reports: an open window is brought forward.
    principal.LigaAcao(QStringLiteral("ActionOrientacao"),
                       principal.AbreJanela<TFormOrientacoes>());
}

} // namespace reldocentes
