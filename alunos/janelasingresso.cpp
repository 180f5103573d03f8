/*
 * Binds two main-window actions: one opens the form that turns special students into regular ones,
 * the other calls a function that receives the main window itself.
 */
#include "alunos/janelasingresso.h"

#include "alunos/formalunooutroprograma.h"
#include "alunos/formingressoregular.h"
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
