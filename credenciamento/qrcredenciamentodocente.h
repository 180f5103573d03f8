#pragma once

// The printout of a credentialing request at one of its history rows: who,
// which program, bond, scope and validity, the committee's act, the
// complementary text, the attachments, optionally the reviewers' statements,
// and the latest diligence turn. Callers load the program's logo, call
// InicializaRelatorio and, when Query1 is empty, say so instead of previewing.

#include "frame/relatoriopadrao.h"
#include "platform/db/querydataset.h"

#include <QDateTime>

namespace credenciamento {

class TQRCredenciamentoDocente : public frame::TRelatorioPadraoQorva
{
    Q_OBJECT

public:
    explicit TQRCredenciamentoDocente(QSqlDatabase database, QObject* parent = nullptr);
    ~TQRCredenciamentoDocente() override;

    // The title follows the state; the reviewers are read only when asked for.
    void InicializaRelatorio(qlonglong codSolCredenciamento, int situacao,
                             const QDateTime& dataSolicitacao, bool listaPareceristas);

    db::QueryDataSet Query1;
    db::QueryDataSet QueryAnexos;
    db::QueryDataSet QueryPareceristas;

private:
    QString escopo();
    void diligencia(qlonglong codSolCredenciamento);

    QSqlDatabase m_db;
    // The latest diligence turn's line; empty: none.
    QString m_diligencia;
};

} // namespace credenciamento
