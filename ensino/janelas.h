#pragma once

namespace frame {
class TFormPrincipal;
} // namespace frame

namespace ensino {

// Wires the teaching module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace ensino
