#include "alunos/janelasingresso.h"

#include "alunos/formalunoespecialpararegular.h"
#include "alunos/formalunooutroprograma.h"
#include "frame/formprincipal.h"

namespace alunos {

void RegistraIngressoEOutroPrograma(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionAlunoEspecialParaRegular"),
                       principal.AbreJanela<TFormAlunoEspecialParaRegular>());
    principal.LigaAcao(QStringLiteral("ActionAlunoMatricOutroPrograma"),
                       [&principal] { ActionAlunoMatricOutroPrograma(principal); });
}

} // namespace alunos
