#pragma once

#include "frame/formancestral.h"

#include <memory>

namespace Ui {
class TFormInstituicao;
}

namespace pessoas {

// The card of an institution from outside the university: name and country
// always, the address and contact panels only when they hold something, the
// window shortened by each panel left out. Read-only; the search asks for
// another institution.
class TFormInstituicao : public frame::TFormAncestral
{
    Q_OBJECT

public:
    explicit TFormInstituicao(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormInstituicao() override;

    void AbreInstituicao(qlonglong codOrgao);
    qlonglong CodOrgao() const { return m_codOrgao; }

    void Localiza() override;
    void AlteraEstadoForm(EstadoForm estado) override;

    // The height the card opens with, both panels shown.
    static constexpr int kAltura = 190;

protected:
    void FormActivate() override;

private:
    std::unique_ptr<Ui::TFormInstituicao> ui;
    qlonglong m_codOrgao = 0;
};

} // namespace pessoas
