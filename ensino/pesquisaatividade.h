#pragma once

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

// The main window's activity actions: the search, then the window on the
// chosen activity or on a new one.
void AcaoAtividadeEnsino(frame::TFormPrincipal& principal, const QString& condicao);

} // namespace ensino
