#pragma once

#include "frame/formcadastroancestral.h"

#include <memory>

namespace Ui {
class TFormGrupoUsuario;
}

namespace seguranca {

// The user groups of this system. A new group takes the number after the
// largest group of any system, since the numbers are shared.
class TFormGrupoUsuario : public frame::TFormCadastroAncestral
{
    Q_OBJECT

public:
    explicit TFormGrupoUsuario(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormGrupoUsuario() override;

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormCreate() override;
    void FormActivate() override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TFormGrupoUsuario> ui;
    bool m_dimensionada = false;
};

} // namespace seguranca
