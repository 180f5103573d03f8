#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/qrcurriculo.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Relatório de Estrutura Curricular": program, course, structure and
// period picked in turn, each pick clearing what hangs on it.
class TFormRelatorioCurriculo : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelatorioCurriculo(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void ComboEdit3ButtonClick();
    void cePeriodoLetivoButtonClick();
    // Emptying a box by typing clears its code and those after it.
    void Limpa(int desde);

    QLineEdit* ComboEdit1;
    QLineEdit* ComboEdit2;
    QLineEdit* ComboEdit3;
    QLineEdit* cePeriodoLetivo;
    QRadioButton* RadioGroup1Sim;
    QCheckBox *CBCreditos, *CBCarater, *CBEtapa, *CBAtivPreReq, *CBPeriodoInicio, *CBPeriodoFim;
    qlonglong m_orgao = 0, m_programa = 0, m_curso = 0, m_curriculo = 0, m_periodo = 0;
};

void RegistraCurriculo(frame::TFormPrincipal& principal);

} // namespace relgeral
