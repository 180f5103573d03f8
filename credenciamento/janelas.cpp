#include "credenciamento/janelas.h"

#include "credenciamento/formgruponivelcredenciado.h"
#include "frame/formprincipal.h"

namespace credenciamento {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionGrupoNivelCredenciado"),
                       principal.AbreJanela<TFormGrupoNivelCredenciado>());
}

} // namespace credenciamento
