#include "credenciamento/janelas.h"

#include "credenciamento/formgruponivelcredenciado.h"
#include "credenciamento/reimpressao.h"
#include "frame/formprincipal.h"

namespace credenciamento {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionGrupoNivelCredenciado"),
                       principal.AbreJanela<TFormGrupoNivelCredenciado>());
    principal.LigaAcao(QStringLiteral("ActionReimpressaoSolicitacao"),
                       [&principal] { ReimprimeSolicitacao(principal); });
}

} // namespace credenciamento
