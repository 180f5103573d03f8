#pragma once

#include "components/localiza/localizabd.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace frame {
class TFormPrincipal;
}

namespace ensino {

struct AtividadeEscolhida
{
    bool novo = false; // "Novo" pressed
    QString tipo;
    qlonglong codigo = 0;
};

// The activity search of level-2 activities: the user's units only unless
// every unit is the user's (then nothing is listed before a search);
// `condicao` narrows it ("AND ..."); `comNovo` shows "Novo".
std::optional<AtividadeEscolhida> LocalizaAtividadeEnsino(const QSqlDatabase& database,
                                                          bool escopoTotal, const QString& condicao,
                                                          bool comNovo);

// The people one may name an activity's responsible (credentialed ones), by
// name; nothing is listed before a search. The activity's data page and its
// version history both pick through it.
localiza::DefinicaoLocaliza DefinicaoLocalizaResponsavel();

// The main window's activity actions: the search, then the window on the
// chosen activity or on a new one.
void AcaoAtividadeEnsino(frame::TFormPrincipal& principal, const QString& condicao);

} // namespace ensino
