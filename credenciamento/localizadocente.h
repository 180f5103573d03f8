#pragma once

#include "components/localiza/localizabd.h"

namespace frame {
class TFormPrincipal;
}

namespace credenciamento {

// The credentialed persons: the university's with an empty bond, the
// external ones with the bond "Externo", found by name.
localiza::DefinicaoLocaliza DefinicaoLocalizaDocente();

// "&Professor": the faculty search, then the chosen person's faculty record.
void ActionDocenteCredenciado(frame::TFormPrincipal& principal);

} // namespace credenciamento
