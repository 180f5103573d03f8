#pragma once

// "Relatório Adjunto": the Chamber's one-page statement that goes with an
// approved credentialing, one body per history row, then the Chamber's
// address. The caller sets CodSolAdjunto, calls InicializaRelatorio and
// previews or prints.

#include "credenciamento/relcamara.h"

namespace credenciamento {

class TQRAdjunto : public TRelCamara
{
    Q_OBJECT

public:
    explicit TQRAdjunto(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong CodSolAdjunto = 0;
    void InicializaRelatorio() { Abre(CodSolAdjunto); }
};

} // namespace credenciamento
