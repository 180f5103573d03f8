#pragma once

#include <QtGlobal>

namespace frame {
class TFormPrincipal;
struct Instituicao;
} // namespace frame

namespace cursos {

// Wires the course module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

// Opens the program window on the program (closing an open one first) or,
// with novo and the right to insert, on a new program.
void AbreProgramaPG(frame::TFormPrincipal& principal, qlonglong codigo, bool novo);

// The institution of the settings, whose city and state a new class takes.
void DefineInstituicao(const frame::Instituicao& instituicao);
const frame::Instituicao& Instituicao();

} // namespace cursos
