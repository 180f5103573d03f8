/*
 * Ties two transcript windows to the main window's actions by action name; the names are plain
 * strings, so the compiler does not catch a misspelt one.
 */
#include "relatorios/geral/janelashistoricos.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formhistoricoalunoavulso.h"
#include "relatorios/geral/formhistoricos.h"

namespace relgeral {

void RegistraHistoricos(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionHistoricos"), principal.AbreJanela<TFormHistoricos>());
    principal.LigaAcao(QStringLiteral("ActionHistoricoAlunoEspecial"),
                       principal.AbreJanela<TFormHistoricoAlunoEspecial>());
}

} // namespace relgeral
