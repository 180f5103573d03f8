#include "relatorios/geral/janelashistoricos.h"

#include "frame/formprincipal.h"
#include "relatorios/geral/formhistoricos.h"

namespace relgeral {

void RegistraHistoricos(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionHistoricos"), principal.AbreJanela<TFormHistoricos>());
}

} // namespace relgeral
