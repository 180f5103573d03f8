#pragma once

#include "seguranca/formselecaoseguranca.h"

#include <memory>

namespace Ui {
class TFormSelecaoEscopoUsuario;
}

namespace seguranca {

// Selection of the users' scope report: every group of the system or one;
// the window stays open while a preview it opened is.
class TFormSelecaoEscopoUsuario : public TFormSelecaoGrupoSeguranca
{
    Q_OBJECT

public:
    explicit TFormSelecaoEscopoUsuario(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormSelecaoEscopoUsuario() override;

protected:
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormSelecaoEscopoUsuario> ui;
};

} // namespace seguranca
