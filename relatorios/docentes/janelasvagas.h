#pragma once

namespace frame {
class TFormPrincipal;
}

namespace reldocentes {

// Wires the faculty vacancy, professors and invited collaborators windows
// to the main window's actions.
void RegistraJanelasVagas(frame::TFormPrincipal& principal);

} // namespace reldocentes
