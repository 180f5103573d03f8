/*
 * Ties actions of the main window to the security windows. A table pairs each action's name with
 * the function that opens its window, and one loop hands the pairs to the main window, so a new
 * window needs a new row here.
 */
#include "seguranca/janelas.h"

#include "frame/formprincipal.h"
#include "platform/ui/dialogs.h"
#include "seguranca/formaplicacoes.h"
#include "seguranca/formescopoaplicacao.h"
#include "seguranca/formescopousuario.h"
#include "seguranca/formgrupoaplicacao.h"
#include "seguranca/formgrupousuario.h"
#include "seguranca/formsegversao.h"
#include "seguranca/formselecaodireitogrupo.h"
#include "seguranca/formselecaoescopousuario.h"
#include "seguranca/formselecaoreldireitousuario.h"
#include "seguranca/formusuarios.h"

#include <functional>

namespace seguranca {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    const struct
    {
        // Must equal the action's name in the main window; as it is text, the compiler does not
        // notice a mismatch.
        const char* acao;
        std::function<void()> abre;
    } janelas[] = {
        {"ActionUsuarios", principal.AbreJanela<TFormUsuarios>()},
        {"ActionGrupoUsuarios", principal.AbreJanela<TFormGrupoUsuario>()},
        {"ActionEscopoUsuarios", principal.AbreJanela<TFormEscopoUsuario>()},
        {"ActionEscopoUsuarioEspecial", principal.AbreJanela<TFormEscopoUsuarioEspecial>()},
        {"ActionAplicacoes", principal.AbreJanela<TFormAplicacoes>()},
        {"ActionGrupoAplicacoes", principal.AbreJanela<TFormGrupoAplicacao>()},
        // A dialog of its own each time, with the values of that moment.
        {"ActionVersoes",
         [&principal] {
             // Built inside the lambda, so the database, the key and the user are read at the
             // click and not at registration; principal is held by reference and must outlive the
             // action.
             TFormSegVersao dialogo(principal.contexto().db, principal.ChavePublica(),
                                    principal.usuario.Identificacao, &principal);
             ui::DialogRunner::instance().run(dialogo);
         }},
        {"ActionRelDireitosGrupoUsuarios", principal.AbreJanela<TFormSelecaoDireitoGrupo>()},
        {"ActionRelDireitosUsuarios", principal.AbreJanela<TFormSelecaoRelDireitoUsuario>()},
        {"ActionRelatorioEscopoUsuarios", principal.AbreJanela<TFormSelecaoEscopoUsuario>()},
    };
    for (const auto& j : janelas)
        principal.LigaAcao(QLatin1String(j.acao), j.abre);
}

} // namespace seguranca
