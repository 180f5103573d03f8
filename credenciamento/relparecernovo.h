#pragma once

// The Chamber's opinion letter on credentialing a non-faculty person as a
// student's co-advisor, one letter body per history row, then the Chamber's
// address. The caller sets CodSolParecerNovo, calls InicializaRelatorio and
// previews or prints.

#include "credenciamento/relcamara.h"

namespace credenciamento {

class TRelParecerNovo : public TRelCamara
{
    Q_OBJECT

public:
    explicit TRelParecerNovo(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong CodSolParecerNovo = 0;
    void InicializaRelatorio() { Abre(CodSolParecerNovo); }

private:
    QString titulo();
    QString decisao();
};

} // namespace credenciamento
