#pragma once

#include <QSqlDatabase>
#include <QString>

namespace frame {

// The newer version's installer kept in ADMINI.sistemaversao: run only when
// its signature, over installerMessage(system code, nr_versao_atual, bytes),
// verifies against the publisher's key. It is written into the private update
// folder (created 0700) and started by its absolute path. False when any of
// this fails: nothing is started then.
bool instalaVersaoNova(const QSqlDatabase& admini, const QString& chavePublica,
                       const QString& pasta);

// Makes the folder, readable by its owner only, with no moment in which others
// could open it; an existing folder must be a directory of this user and is
// restricted. False when that cannot be had.
bool criaPastaPrivada(const QString& pasta);

} // namespace frame
