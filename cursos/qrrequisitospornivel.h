#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

namespace cursos {

// The title requirements of one course level, newest validity first, each
// with its description below when it has one.
class TQRRequisitosPorNivel : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRRequisitosPorNivel(QSqlDatabase database, QObject* parent = nullptr);

    // Reads the level's requirements; false when it has none.
    bool InicializaRelatorio(qlonglong codNivel, const QString& nomeNivel);

    db::QueryDataSet Query;
};

} // namespace cursos
