#pragma once

namespace frame {
class TFormPrincipal;
}

namespace credenciamento {

// Wires the credentialing windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace credenciamento
