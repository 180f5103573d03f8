#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormPareceristas;
}

namespace credenciamento {

// The reviewers' statements on a request, newest first, with who recorded
// each. Read only; a new window on every opening.
class TFormPareceristas : public frame::TFormAncestral
{
    Q_OBJECT

public:
    TFormPareceristas(const frame::Contexto& contexto, qlonglong codSolCredenciamento,
                      QWidget* parent = nullptr);
    ~TFormPareceristas() override;

    static void Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento);
    void AbreQuery();

private:
    std::unique_ptr<Ui::TFormPareceristas> ui;

public:
    db::QueryDataSet QueryPareceristas;
    ui::DataSource DSPareceristas;

private:
    qlonglong m_codigo;
};

} // namespace credenciamento
