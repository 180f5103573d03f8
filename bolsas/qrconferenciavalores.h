#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace bolsas {

// What the values check lists: the chosen funding program (0: all), the
// period the scholarships overlap (both dates or none) and the rights
// clause on the scholarships (empty: every unit).
struct OpcoesConferencia
{
    qlonglong fomento = 0;
    std::optional<QDate> inicio, fim;
    QString direitos;
};

// Unit by unit, the funding programs (with the purpose) under which the
// unit is responsible for scholarships.
class TQRConferenciaValores : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRConferenciaValores(QSqlDatabase database, QObject* parent = nullptr);

    // Keeps a copy of the options and opens the query; false without rows.
    bool InicializaRelatorio(const OpcoesConferencia& opcoes);

    db::QueryDataSet QueryPrincipal;
};

} // namespace bolsas
