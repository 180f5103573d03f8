#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"
#include "platform/ui/datasource.h"

#include <memory>

namespace Ui {
class TFormCredenciamentos;
}

namespace credenciamento {

// The approved credentialings of a request's teacher, newest start first,
// once per history row of each, with the Chamber's latest text and the
// documents of the latest turn that listed any. Read only; a new window on
// every opening.
class TFormCredenciamentos : public frame::TFormAncestral
{
    Q_OBJECT

public:
    TFormCredenciamentos(const frame::Contexto& contexto, qlonglong codSolCredenciamento,
                         QWidget* parent = nullptr);
    ~TFormCredenciamentos() override;

    static void Abre(const frame::Contexto& contexto, qlonglong codSolCredenciamento);
    void AbreQuery();

private:
    std::unique_ptr<Ui::TFormCredenciamentos> ui;

public:
    db::QueryDataSet QueryCredenciamentos;
    db::QueryDataSet QueryAnexo;
    ui::DataSource DSCredenciamentos;
    ui::DataSource DSAnexo;

private:
    qlonglong m_codigo;
};

} // namespace credenciamento
