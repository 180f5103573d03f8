#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// Wires the general report windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace relgeral
