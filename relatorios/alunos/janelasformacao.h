#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The thesis enrolment, teaching internship, special needs and curricular
// structure report windows.
void RegistraJanelasFormacao(frame::TFormPrincipal& principal);

} // namespace relalunos
