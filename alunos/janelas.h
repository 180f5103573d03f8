#pragma once

namespace frame {
class TFormPrincipal;
}

namespace alunos {

// Wires the students module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace alunos
