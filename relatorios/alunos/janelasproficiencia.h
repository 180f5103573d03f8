#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The proficiency and cross-program report windows, a new one each time.
void RegistraJanelasProficiencia(frame::TFormPrincipal& principal);

} // namespace relalunos
