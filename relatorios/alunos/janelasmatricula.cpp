/*
 * Ties five named actions of the main window to enrolment report windows by two routes: AbreJanela
 * supplies the handler for windows that are reused, and a lambda with MostraNovaJanela makes a new
 * one at each trigger.
 */
#include "relatorios/alunos/janelasmatricula.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formalunosmatriculados.h"
#include "relatorios/alunos/formrelalunoavulso.h"
#include "relatorios/alunos/formrelalunogrupoingresso.h"
#include "relatorios/alunos/formrelcotutela.h"
#include "relatorios/alunos/formrelindiceaprov.h"

namespace relalunos {

void RegistraRelatoriosMatricula(frame::TFormPrincipal& principal)
{
    // An open window of these comes to the front.
    principal.LigaAcao(QStringLiteral("ActionAlunosMatriculados"),
                       principal.AbreJanela<TFormAlunosMatriculados>());
    principal.LigaAcao(QStringLiteral("ActionRelIndiceAprov"),
                       principal.AbreJanela<TFormRelIndiceAprov>());
    principal.LigaAcao(QStringLiteral("ActionCoTutela"), principal.AbreJanela<TFormRelCotutela>());
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionRelatorioAlunoEpecial"), [&principal] {
        // Built inside the lambda, so nothing exists until the action fires, and two triggers give
        // two separate windows.
        principal.MostraNovaJanela(new TFormRelAlunoEspecial(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionRelAlunosGrupoIngresso"), [&principal] {
        principal.MostraNovaJanela(new TFormRelAlunoGrupoIngresso(principal.contexto()));
    });
}

} // namespace relalunos
