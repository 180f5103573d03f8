#include "relatorios/alunos/janelasestrangeiros.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formselrelalunoingressoafastamento.h"
#include "relatorios/alunos/formselrelestrangeiro.h"

namespace relalunos {

void RegistraJanelasEstrangeiroIngresso(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionRelAlunoEstrangeiroStrictoSensu"), [&principal] {
        principal.MostraNovaJanela(new TFormSelRelEstrangeiroSS(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionRelEstrangeiroLatoSensu"), [&principal] {
        principal.MostraNovaJanela(new TFormSelRelEstrangeiroLS(principal.contexto()));
    });
    // An open ingress and leave window comes to the front.
    principal.LigaAcao(QStringLiteral("ActionAlunoIngressoAfast"),
                       principal.AbreJanela<TFormSelRelAlunoIngressoAfastamento>());
}

} // namespace relalunos
