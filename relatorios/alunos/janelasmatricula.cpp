#include "relatorios/alunos/janelasmatricula.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formalunosmatriculados.h"

namespace relalunos {

void RegistraRelatoriosMatricula(frame::TFormPrincipal& principal)
{
    // An open window comes to the front.
    principal.LigaAcao(QStringLiteral("ActionAlunosMatriculados"),
                       principal.AbreJanela<TFormAlunosMatriculados>());
}

} // namespace relalunos
