/*
 * Ties two named actions to report windows, each trigger building a new one from the context read
 * at that moment; principal is held by reference and must outlive both handlers.
 */
#include "relatorios/alunos/janelasrequisitos.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formreltempomedio.h"
#include "relatorios/alunos/formselecionarelrequisitotitulacao.h"

namespace relalunos {

void RegistraJanelasRequisitos(frame::TFormPrincipal& principal)
{
    // A new window each time.
    principal.LigaAcao(QStringLiteral("ActionRequisitoTitulacao"), [&principal] {
        principal.MostraNovaJanela(new TFormSelecionaRelRequisitoTitulacao(principal.contexto()));
    });
    principal.LigaAcao(QStringLiteral("ActionTempoMedioAluno"), [&principal] {
        principal.MostraNovaJanela(new TFormRelTempoMedio(principal.contexto()));
    });
}

} // namespace relalunos
