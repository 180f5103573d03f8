#include "credenciamento/janelas.h"

#include "credenciamento/formgruponivelcredenciado.h"
#include "credenciamento/localizadocente.h"
#include "frame/formprincipal.h"

namespace credenciamento {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionGrupoNivelCredenciado"),
                       principal.AbreJanela<TFormGrupoNivelCredenciado>());
    principal.LigaAcao(QStringLiteral("ActionDocenteCredenciado"),
                       [&principal] { ActionDocenteCredenciado(principal); });
}

} // namespace credenciamento
