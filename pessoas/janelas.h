#pragma once

#include "components/localiza/localizabd.h"

#include <QString>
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

// The collaborator searches that open the windows: persons with a period of
// the type (0: the general collaborators), in the units the user manages for
// the application code unless every unit is the user's; binds :Limite.
localiza::DefinicaoLocaliza DefinicaoPesquisaColaborador(int codigoTipo, bool escopoTotal,
                                                         const QString& aplicacao);

// The collaborator windows' own search: every person with a period, in the
// units the user manages for the code unless every unit is the user's.
localiza::DefinicaoLocaliza DefinicaoLocalizaColaborador(bool escopoTotal,
                                                         const QString& aplicacao);

// The collaborator windows' actions (part of RegistraJanelas).
void RegistraColaboradores(frame::TFormPrincipal& principal);

// Opens a new bond card on the person, closing an open one first.
void AbreVinculoQorva(frame::TFormPrincipal& principal, qlonglong codPessoa);

} // namespace pessoas
