#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <exception>
#include <functional>

namespace frame {

// What a window could not show after a committed save, when it names nothing
// of its own (TFormAncestral::NaoMostradoAposSalvar).
inline const QString kJanelaNaoAtualizada = QStringLiteral("a janela não pôde ser atualizada");

// The one rule for every save a window or dialog starts (the toolbar's Salvar,
// a dialog's "Confirma", a close's "Sim"): whether the save stored anything
// for good is whether a transaction of its own committed while `salva` ran
// (db::Save::commits, where what a reconnection's steps commit never counts).
// An error before any commit leaves as it came, for the caller to tell; one
// after a commit (reading the row or a list again, the window's own steps) is
// told as a save stored, with what could not be shown (`naoMostrado`, worded
// by RedacaoAposSalvar), and `volta` puts the window where the next action
// works, since saving again would store it twice. An abort after the commit
// is rethrown once `volta` ran: whoever aborted has told the person. A commit
// whose answer was lost and that the server said it stored
// (db::Transaction::committedAfterLostAnswer) is told as stored too, once: by
// the outermost of saves run one inside another.
void SalvaComoFeito(const std::function<void()>& salva, const std::function<void()>& volta,
                    const QString& naoMostrado, db::Engine engine);

// The same rule for a delete (the toolbar's Excluir): stored, the person reads
// that the record was deleted (RedacaoAposExcluir, RedacaoExclusaoRespostaPerdida).
void ExcluiComoFeito(const std::function<void()>& exclui, const std::function<void()>& volta,
                     db::Engine engine);

// Whether the error says that it is not known whether the COMMIT stored the
// work (db::commitOutcomeUnknown): that, and how to look, is all there is to
// tell; no "not saved" before it.
bool DesfechoDesconhecido(const std::exception_ptr& erro);

} // namespace frame
