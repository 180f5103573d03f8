#pragma once

#include "seguranca/formselecaoseguranca.h"

#include <memory>

namespace Ui {
class TFormSelecaoDireitoGrupo;
}

namespace seguranca {

// Selection of the rights-per-group report: every group of the system or one.
class TFormSelecaoDireitoGrupo : public TFormSelecaoGrupoSeguranca
{
    Q_OBJECT

public:
    explicit TFormSelecaoDireitoGrupo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormSelecaoDireitoGrupo() override;

protected:
    void Solicita(bool imprime) override;

private:
    std::unique_ptr<Ui::TFormSelecaoDireitoGrupo> ui;
};

} // namespace seguranca
