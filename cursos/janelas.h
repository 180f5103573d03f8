#pragma once

#include <QtGlobal>

namespace frame {
class TFormPrincipal;
}

namespace cursos {

// Wires the course module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

// Opens the program window on the program (closing an open one first) or,
// with novo and the right to insert, on a new program.
void AbreProgramaPG(frame::TFormPrincipal& principal, qlonglong codigo, bool novo);

} // namespace cursos
