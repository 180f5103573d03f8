#pragma once

namespace frame {
class TFormPrincipal;
}

namespace bolsas {

// Wires the scholarship and research-project windows to the main window's
// actions and openers.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace bolsas
