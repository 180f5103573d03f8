#pragma once

#include "platform/util/product.h"

#include <QSqlDatabase>
#include <QString>

namespace frame {

struct ResultadoInstalacao
{
    enum Situacao {
        Iniciada,
        // Genuine, but for a version not newer than the running one.
        NaoMaisNova,
        Falhou,
    };
    Situacao situacao = Falhou;
    QString versao; // the six digits the installer was signed for, when it verified
};

// The newer version's installer kept in ADMINI.sistemaversao: run only when
// its signature, over installerMessage(system code, nr_versao_atual, bytes),
// verifies against the publisher's key and that signed version is newer than
// versaoEmUso (so an old genuine installer cannot take the program back). It
// is written into the private update folder (created 0700) and started by its
// absolute path. Nothing is started unless the result is Iniciada.
ResultadoInstalacao instalaVersaoNova(const QSqlDatabase& admini, const QString& chavePublica,
                                      const QString& pasta, int versaoEmUso = util::kVersionNumber);

// Makes the folder, readable by its owner only, with no moment in which others
// could open it; an existing folder must be a directory of this user and is
// restricted. False when that cannot be had.
bool criaPastaPrivada(const QString& pasta);

} // namespace frame
