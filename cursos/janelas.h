#pragma once

namespace frame {
class TFormPrincipal;
}

namespace cursos {

// Wires the course module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

} // namespace cursos
