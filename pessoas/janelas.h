#pragma once

#include "components/localiza/localizabd.h"

#include <QStringList>

namespace frame {
class TFormPrincipal;
}

namespace pessoas {

// Wires the people module's windows to the main window's actions.
void RegistraJanelas(frame::TFormPrincipal& principal);

// A search of persons (alias P of the statement): name, code, CPF, mother
// and birth date, found by the name's initial term.
localiza::DefinicaoLocaliza DefinicaoPesquisaPessoa(QStringList sql, bool carregaAoAbrir);

// Opens a new bond card on the person, closing an open one first.
void AbreVinculoQorva(frame::TFormPrincipal& principal, qlonglong codPessoa);

} // namespace pessoas
