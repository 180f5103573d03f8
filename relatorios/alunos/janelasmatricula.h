#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The enrolment reports: enrolled students, the performance index, special
// students, entry groups and co-tutelles.
void RegistraRelatoriosMatricula(frame::TFormPrincipal& principal);

} // namespace relalunos
