#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TFormConsultaSolicitacao;
}
namespace diplomalegal {
class TDBDiplomaLegal;
}

namespace credenciamento {

// One history row of a request, read only: who, which program, bond,
// period, scope, the committee's act, "Outras Informações", the documents
// and where the request stands; below, by its state, the Chamber's
// instrument and text, the latest diligence turn's text or the reason of a
// cancellation. Opened from the status search.
class TFormConsultaSolicitacao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormConsultaSolicitacao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormConsultaSolicitacao() override;

    // Shows the row of that request and date.
    void Abre(qlonglong codigo, const QDateTime& dataSolicitacao);

private:
    std::unique_ptr<Ui::TFormConsultaSolicitacao> ui;

public:
    db::QueryDataSet QueryParecerSolicitacao;
    db::QueryDataSet QueryAnexos;
    ui::DataSource DSConsulta;
    ui::DataSource DSAnexos;

protected:
    void FormActivate() override;

private:
    void Arruma();

    qlonglong m_codigo = 0;
};

} // namespace credenciamento
