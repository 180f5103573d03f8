#pragma once

namespace frame {
class TFormPrincipal;
}

namespace alunos {

// Wires the admission of special students as regular ones and the window of
// students of other programs to the main window's actions.
void RegistraIngressoEOutroPrograma(frame::TFormPrincipal& principal);

} // namespace alunos
