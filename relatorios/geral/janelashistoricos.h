#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Históricos" and the special-student transcript on the main window's actions.
void RegistraHistoricos(frame::TFormPrincipal& principal);

} // namespace relgeral
