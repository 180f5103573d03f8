#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Históricos" and the transcript of students without a course on the main window's actions.
void RegistraHistoricos(frame::TFormPrincipal& principal);

} // namespace relgeral
