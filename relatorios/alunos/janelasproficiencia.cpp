/*
 * Ties eight named actions to report windows through one template, so that each trigger opens a
 * new window built from the main window's context.
 */
#include "relatorios/alunos/janelasproficiencia.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formoutroprograma.h"
#include "relatorios/alunos/formposdoutorado.h"
#include "relatorios/alunos/formproficiencia.h"

namespace relalunos {

namespace {

// T must be constructible from the context alone and be a type MostraNovaJanela accepts, otherwise
// the call does not compile. The handler keeps principal by reference, so the main window must
// outlive it.
template <class T> void Liga(frame::TFormPrincipal& principal, const char* acao)
{
    principal.LigaAcao(QLatin1String(acao),
                       [&principal] { principal.MostraNovaJanela(new T(principal.contexto())); });
}

} // namespace

void RegistraJanelasProficiencia(frame::TFormPrincipal& principal)
{
    Liga<TFormRelInscritosProficiencia>(principal, "ActionAlunosInscritos");
    Liga<TFormRelAlunosProficiencia>(principal, "ActionRelProficiencia");
    Liga<TFormRelAlunosSemProficiencia>(principal, "ActionAlunosSemProficiencia");
    Liga<TFormRelAlunosAptosProficiencia>(principal, "ActionAlunosAptosFazerProva");
    Liga<TFormRelAlunoOutroPrograma>(principal, "ActionRelAlunoOutro");
    Liga<TFormRelAlunoEmOutroPrograma>(principal, "ActionRelAlunoEmOutroProg");
    Liga<TFormRelAlunoPosDoutorado>(principal, "ActionRelAlunoPosDoutorado");
    Liga<TFormRelAlunoSanduiche>(principal, "ActionRelAlunoSanduiche");
}

} // namespace relalunos
