#pragma once

#include "frame/selecaorelatorio.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Cursos Lato Sensu": every unit, one unit or one course; current, not
// current or all classes; ranges of their start and end dates.
class TFormRelCursoLato : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelCursoLato(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void Escopo();
    void ComboEdit2ButtonClick();
    void LocalizaUnidade();
    void LocalizaCurso();

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QLabel* Label9;
    QLineEdit* ComboEdit2;
    QWidget* ComboEdit2Button;
    QRadioButton *Ativos, *NaoAtivos, *RadioGroup2Sim;
    QLineEdit *DateEdit1, *DateEdit2, *DateEdit3, *DateEdit4;
    qlonglong m_orgao = 0, m_curso = 0;
};

void RegistraRelCursoLato(frame::TFormPrincipal& principal);

} // namespace relgeral
