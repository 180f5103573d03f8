#pragma once

// The Chamber's formal opinion on a credentialing request: one block per
// history row with the subject, the session, the verdict with the teacher's
// category and period, the place and date and the president in office on
// the instrument's date, then the Chamber's address. The caller sets
// CodSolParecer, calls InicializaRelatorio and previews.

#include "credenciamento/relcamara.h"

namespace credenciamento {

class TRelParecer : public TRelCamara
{
    Q_OBJECT

public:
    explicit TRelParecer(QSqlDatabase database, QObject* parent = nullptr);

    qlonglong CodSolParecer = 0;
    void InicializaRelatorio() { Abre(CodSolParecer); }

private:
    QString tratamento();
    QString assunto();
    QString veredito();
};

} // namespace credenciamento
