#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormHistoricoDiligencia;
}

namespace credenciamento {

// The diligence turns of a request, newest first: the request as each turn
// saw it, the turn's text titled by who wrote it, and the documents listed
// under the turn. Read only; a new window on every opening.
class TFormHistoricoDiligencia : public frame::TFormAncestral
{
    Q_OBJECT

public:
    TFormHistoricoDiligencia(const frame::Contexto& contexto, qlonglong codSolCredenciamento,
                             QWidget* parent = nullptr);
    ~TFormHistoricoDiligencia() override;

    // A new window on the request's turns, shown.
    static void Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento);

private:
    std::unique_ptr<Ui::TFormHistoricoDiligencia> ui;

public:
    db::QueryDataSet QueryDiligencia;
    db::QueryDataSet QueryAnexo;
    ui::DataSource DSDiligencia;
    ui::DataSource DSAnexo;

private:
    void TituloDoParecer();
};

} // namespace credenciamento
