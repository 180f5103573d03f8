/*
 * Ties four named actions of the main window to report windows. Three handlers build a fresh
 * window at each trigger, while the teaching internship takes the handler that AbreJanela returns.
 */
#include "relatorios/alunos/janelasformacao.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formestagiodocencia.h"
#include "relatorios/alunos/formnecessidades.h"
#include "relatorios/alunos/formrelalunosporcurriculo.h"
#include "relatorios/alunos/formreltesedissertacao.h"

namespace relalunos {

void RegistraJanelasFormacao(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionAlunosMatricTeseDissert"), [&principal] {
        // The context is read when the action fires, not at registration. The lambda holds
        // principal by reference, so the main window must outlive the connection.
        principal.MostraNovaJanela(new TFormRelTeseDissertacao(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionAlunosNecesEsp"), [&principal] {
        principal.MostraNovaJanela(new TFormNecessidadesEspeciais(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionAlunoOrientacaoCurricular"), [&principal] {
        principal.MostraNovaJanela(new TFormRelAlunosPorCurriculo(principal.contexto()));
    });
    // One window, brought forward with its picks.
    principal.LigaAcao(QStringLiteral("ActionEstagioDocencia"),
                       principal.AbreJanela<TFormEstagioDocencia>());
}

} // namespace relalunos
