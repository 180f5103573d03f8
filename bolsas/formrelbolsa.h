#pragma once

#include "bolsas/qrbolsa.h"
#include "frame/selecaorelatorio.h"

#include <memory>

namespace Ui {
class TFormRelBolsa;
}

namespace bolsas {

// "Relatório de Bolsas": the scholarships offered and occupied, narrowed by
// graduate program, financing unit, funding program, scholarship program,
// period or date in force.
class TFormRelBolsa : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelBolsa(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelBolsa() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void EditProgramaPosButtonClick();
    void EditOrgaoFinanciadorButtonClick();
    void EditProgramaFomentoButtonClick();
    void EditProgramaBolsaButtonClick();

    std::unique_ptr<Ui::TFormRelBolsa> ui;
    qlonglong m_orgaoPos = 0, m_financiador = 0, m_fomento = 0, m_programaBolsa = 0;
};

} // namespace bolsas
