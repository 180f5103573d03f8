#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/relprograma.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Seleção de Programa": the program sheet of one program or of all, with
// the sections chosen and the date windows of areas, lines and projects.
class TFormSelecionaRelPrograma : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelPrograma(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void EditProgramaButtonClick();

    QRadioButton *RadioButton1, *RadioButton2;
    QLineEdit* EditPrograma;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QLineEdit *DT1, *DT2, *DT3, *DT4, *DateEdit1, *DateEdit2;
    int m_orgao = 0;
    // The area and line dates as they were when their edit was left.
    std::optional<QDate> m_datas[4];
};

void RegistraPrograma(frame::TFormPrincipal& principal);

} // namespace relgeral
