#include "relatorios/alunos/janelas.h"

#include "frame/formprincipal.h"

namespace relalunos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
}

} // namespace relalunos
