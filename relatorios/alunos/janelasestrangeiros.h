#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The foreign-student report windows of the stricto- and lato-sensu menus
// and the ingress and leave window.
void RegistraJanelasEstrangeiroIngresso(frame::TFormPrincipal& principal);

} // namespace relalunos
