#pragma once

#include "platform/db/dberror.h"
#include "platform/db/engine.h"
#include "platform/db/updatesql.h"
#include "platform/ui/messages.h"

#include <QSqlDatabase>
#include <exception>
#include <functional>

namespace frame {

// The program's one table of error texts: what the person reads for an error
// and in which kind of box. Every error that reaches a person is worded here
// (the main window makes it the message service's wording).
ui::MessageService::Wording RedacaoDoErro(const std::exception& erro);

// An error met once a save's transaction had committed (reading the row or a
// list again, a window's own steps after the save): the person reads that the
// data were stored and what could not be shown (`naoMostrado`, a clause such
// as "a janela não pôde ser atualizada"), never to save again, which would
// store them twice. A lost connection is told as one the next action opens
// again (PostgreSQL) or, on SQLite, one the program must be opened again for.
ui::MessageService::Wording RedacaoAposSalvar(const std::exception& erro,
                                              const QString& naoMostrado, db::Engine engine);

// The same for a delete: the person reads that the record was deleted and
// that the window could not be updated.
ui::MessageService::Wording RedacaoAposExcluir(const std::exception& erro, db::Engine engine);

// A save whose COMMIT's answer was lost with the connection and which the
// server, asked again, said it had stored (db::Transaction::
// committedAfterLostAnswer): the person reads that the data were saved,
// never to save them again.
ui::MessageService::Wording RedacaoRespostaPerdida();
// The same for a delete: the person reads that the record was deleted.
ui::MessageService::Wording RedacaoExclusaoRespostaPerdida();

// Shows an error in the program's own words: database errors by their kind
// (duplicate key, missing value, still referenced; a lock or time limit that
// ran out and a lost connection as the database layer words them; others
// with the engine's code and text), a peer's failure by the peer
// (util::peerFailureText), a refusal of the program's rules as it is
// written, anything else as an internal error with its message.
// Windows call it from their datasets' update-error and delete-error handlers.
void VerificaErro(const std::exception& erro);

// Another desk's change met by a save, told by what the person did (an edit
// reads "alteração", a delete "exclusão", a new record "inclusão") whatever
// statements the save was made of: an edit written as a delete and an insert
// is an edit. Other errors come back as they are.
db::DbError RecusaPeloAto(const db::DbError& erro, db::UpdateKind ato);

// A save a window makes with its own buttons (db::save): another desk's
// change it meets is told by the person's act (RecusaPeloAto), whatever
// statement met it: freeing or stamping other rows is part of a delete.
void SalvaPeloAto(const QSqlDatabase& base, db::UpdateKind ato, const std::function<void()>& grava);

} // namespace frame
