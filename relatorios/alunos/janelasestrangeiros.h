#pragma once

namespace frame {
class TFormPrincipal;
}

namespace relalunos {

// The foreign-student report windows of the stricto- and lato-sensu menus.
void RegistraJanelasEstrangeiros(frame::TFormPrincipal& principal);

} // namespace relalunos
