#pragma once

namespace frame {
class TFormPrincipal;
}

namespace reldocentes {

// Wires the faculty report windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace reldocentes
