#include "relatorios/alunos/janelas.h"

#include "frame/formprincipal.h"
#include "relatorios/alunos/janelasestrangeiros.h"

namespace relalunos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    (void)principal;
    RegistraJanelasEstrangeiroIngresso(principal);
}

} // namespace relalunos
