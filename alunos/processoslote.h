#pragma once

namespace frame {
class TFormPrincipal;
}

namespace alunos {

// Wires the main window's actions of the history back-fill and of the bulk
// academic registrations.
void RegistraProcessosEmLote(frame::TFormPrincipal& principal);

} // namespace alunos
