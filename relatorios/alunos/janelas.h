#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// Wires the student report windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace relalunos
