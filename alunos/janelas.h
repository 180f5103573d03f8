#pragma once

#include "components/localiza/localizabd.h"

namespace frame {
class TFormPrincipal;
}

namespace alunos {

// Wires the students module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

// The search of "Aluno": the students of courses of the user's units (every
// unit with full scope), never of unit 1, with "Novo".
localiza::DefinicaoLocaliza DefinicaoPesquisaAlunos(bool escopoTotal);

} // namespace alunos
