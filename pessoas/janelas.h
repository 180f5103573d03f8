#pragma once

namespace frame {
class TFormPrincipal;
}

namespace pessoas {

// Wires the people module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

// The collaborator windows' actions (part of RegistraJanelas).
void RegistraColaboradores(frame::TFormPrincipal& principal);

// Opens a new bond card on the person, closing an open one first.
void AbreVinculoQorva(frame::TFormPrincipal& principal, qlonglong codPessoa);

} // namespace pessoas
