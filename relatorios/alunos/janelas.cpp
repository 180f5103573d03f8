#include "relatorios/alunos/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/janelasmatricula.h"

namespace relalunos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
    RegistraRelatoriosMatricula(principal);
}

} // namespace relalunos
