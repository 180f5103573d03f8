#include "cursos/janelas.h"

#include "frame/formprincipal.h"

namespace cursos {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // One line per action: principal.LigaAcao("ActionX", [&principal] { ... CriaJanela ... });
    Q_UNUSED(principal);
}

} // namespace cursos
