#pragma once

namespace frame {
class TFormPrincipal;
}

namespace reldocentes {

// The credentialed-faculty windows on the main window's actions.
void RegistraJanelasCredenciados(frame::TFormPrincipal& principal);

} // namespace reldocentes
