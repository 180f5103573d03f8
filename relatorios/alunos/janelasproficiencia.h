#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The proficiency, cross-program, post-doctoral and sandwich report windows,
// a new one each time.
void RegistraJanelasProficiencia(frame::TFormPrincipal& principal);

} // namespace relalunos
