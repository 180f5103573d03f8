#include "relatorios/alunos/janelasformacao.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formreltesedissertacao.h"

namespace relalunos {

void RegistraJanelasFormacao(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionAlunosMatricTeseDissert"), [&principal] {
        principal.MostraNovaJanela(new TFormRelTeseDissertacao(principal.contexto()));
    });
}

} // namespace relalunos
