#pragma once

#include "bolsas/qrconferenciavalores.h"
#include "frame/selecaorelatorio.h"

#include <memory>

namespace Ui {
class TFormRelConferenciaValores;
}

namespace bolsas {

// "Conferência de Valores": per unit, the funding programs under which it is
// responsible for scholarships; optionally one funding program and the
// scholarships of a period.
class TFormRelConferenciaValores : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelConferenciaValores(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelConferenciaValores() override;

protected:
    void Solicita(bool imprime) override;

private:
    void EditProgramaFomentoButtonClick();

    std::unique_ptr<Ui::TFormRelConferenciaValores> ui;
    qlonglong m_fomento = 0;
    qlonglong m_gestor = 0;
};

} // namespace bolsas
