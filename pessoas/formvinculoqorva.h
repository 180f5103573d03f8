#pragma once

#include "frame/formancestral.h"
#include "platform/db/querydataset.h"

#include <memory>

namespace ui {
class DataSource;
}
namespace Ui {
class TFormVinculoQorva;
}

namespace pessoas {

class TFrameVinculosPessoa;

// The bond card of a person: contact data, the bonds with the university
// and whether the person owes the library. Read-only; the record toolbar
// offers only the search, which asks for another person.
class TFormVinculoQorva : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormVinculoQorva(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormVinculoQorva() override;

    qlonglong CodPessoaVinculo = 0;
    // Loads CodPessoaVinculo's card and asks the library.
    void Carrega();

    void Localiza() override;
    void AlteraEstadoForm(frame::EstadoForm estado) override;

private:
    std::unique_ptr<Ui::TFormVinculoQorva> ui;

public:
    db::QueryDataSet QueryPessoa;
    ui::DataSource* DataSourcePessoa = nullptr;
    TFrameVinculosPessoa* FrameVinculos = nullptr;

protected:
    void FormCreate() override;
    void FormActivate() override;

private:
    void mostraDebito();

    QString m_tituloBase;
};

} // namespace pessoas
