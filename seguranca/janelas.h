#pragma once

namespace frame {
class TFormPrincipal;
}

namespace seguranca {

// Wires the security administration's windows, dialogs and reports to the
// main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace seguranca
