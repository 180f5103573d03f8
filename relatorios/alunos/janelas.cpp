#include "relatorios/alunos/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/formseleciona2.h"

namespace relalunos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
    RegistraSelecaoStrictoSensu(principal);
}

} // namespace relalunos
