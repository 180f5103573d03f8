#pragma once

namespace frame {
class TFormPrincipal;
}

namespace reldocentes {

// Wires the advising report windows to the main window's actions.
void RegistraJanelasOrientacoes(frame::TFormPrincipal& principal);

} // namespace reldocentes
