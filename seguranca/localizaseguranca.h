#pragma once

#include "components/localiza/localizabd.h"

namespace seguranca {

// The search dialogs of the security windows, each declared once.

// Persons with their staff number; the list becomes the servants alone while
// the staff number is the search field (ListaUsuarios gives both texts).
localiza::DefinicaoLocaliza DefinicaoLocalizaBDUsuario();
QStringList ListaUsuarios(bool soServidores);
// The groups of this system.
localiza::DefinicaoLocaliza DefinicaoLocalizaGrupo();
// The profiles of this system: a person once per group.
localiza::DefinicaoLocaliza DefinicaoLocalizaPerfil();
// The persons holding a profile of this system.
localiza::DefinicaoLocaliza DefinicaoLocalizaUsuarioSistema();
// The applications of this system.
localiza::DefinicaoLocaliza DefinicaoLocalizaAplicacao();
// Every organ, by sigla or name.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDOrgaoSeguranca();

// Runs the picker with this system's code in its {CD_SISTEMA} placeholders,
// quoted by the dialect, since a picker's SQL takes no bound values, and
// hands the chosen row to `aoEscolher`; true when a row was chosen.
bool escolheNoSistema(localiza::TLocalizaBDDialog& dialogo,
                      const std::function<void(db::DataSet&)>& aoEscolher);

// Switches the person list of a LocalizaBDUsuario dialog with its search field.
void LigaTrocaDeLista(localiza::TLocalizaBDDialog& dialogo);

} // namespace seguranca
