/*
 * Hands the main window to six registration functions in turn, each tying one family of student
 * report windows to its actions; a new family needs its own call in this list.
 */
#include "relatorios/alunos/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formseleciona2.h"
#include "relatorios/alunos/janelasestrangeiros.h"
#include "relatorios/alunos/janelasformacao.h"
#include "relatorios/alunos/janelasmatricula.h"
#include "relatorios/alunos/janelasproficiencia.h"
#include "relatorios/alunos/janelasrequisitos.h"

namespace relalunos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    RegistraSelecaoStrictoSensu(principal);
    RegistraJanelasFormacao(principal);
    RegistraRelatoriosMatricula(principal);
    RegistraJanelasEstrangeiroIngresso(principal);
    RegistraJanelasProficiencia(principal);
    RegistraJanelasRequisitos(principal);
}

} // namespace relalunos
