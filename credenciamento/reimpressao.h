#pragma once

// The request search of the main window and the reprint of a request at the
// history row chosen in it.

#include "components/localiza/localizabd.h"

namespace frame {
class TFormPrincipal;
}

namespace credenciamento {

// Every history row of the requests, with unit, scope, dates, teacher, state
// and bond; the filter "DireitosOrgao" keeps the units the user works on
// under pg0205 (active, and the rows loaded on opening, unless the user sees
// every unit).
localiza::DefinicaoLocaliza DefinicaoLocalizaSolCredenciamento(bool escopoTotal);

// Searches a request and previews its printout in the chosen row's state,
// with its unit's logo.
void ReimprimeSolicitacao(frame::TFormPrincipal& principal);

} // namespace credenciamento
