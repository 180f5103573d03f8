#include "ensino/janelas.h"

#include "frame/formprincipal.h"

namespace ensino {

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // The activity windows are reached from the activity window's own
    // buttons; nothing of the main window's is wired here yet.
    Q_UNUSED(principal);
}

} // namespace ensino
