#include "relatorios/alunos/janelasestrangeiros.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formselrelestrangeiro.h"

namespace relalunos {

void RegistraJanelasEstrangeiros(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionRelAlunoEstrangeiroStrictoSensu"), [&principal] {
        principal.MostraNovaJanela(new TFormSelRelEstrangeiroSS(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionRelEstrangeiroLatoSensu"), [&principal] {
        principal.MostraNovaJanela(new TFormSelRelEstrangeiroLS(principal.contexto()));
    });
}

} // namespace relalunos
