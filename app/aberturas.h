#pragma once

namespace frame {
class TFormPrincipal;
}

namespace app {

// Windows of one subsystem that another one opens: each is registered here,
// where both are known.
void RegistraAberturas(frame::TFormPrincipal& principal);

} // namespace app
