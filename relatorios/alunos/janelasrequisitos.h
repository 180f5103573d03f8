#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The degree requirement and time-to-degree report windows.
void RegistraJanelasRequisitos(frame::TFormPrincipal& principal);

} // namespace relalunos
