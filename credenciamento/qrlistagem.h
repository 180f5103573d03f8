#pragma once

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QList>

namespace credenciamento {

// The marked requests of the opinion and answer lists: code and search
// name, by name, on alternating white and light grey rows.
class TQRListagem : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRListagem(QSqlDatabase database, QObject* parent = nullptr);

    // Titled for the programs' answers or for the opinions; reads those codes.
    void InicializaRelatorio(bool respostas, const QList<qlonglong>& codigos);

    db::QueryDataSet Query;

private:
    bool m_cinza = false;
};

} // namespace credenciamento
