#pragma once

#include "frame/selecaorelatorio.h"

class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Disciplina com Alunos sem Conceito": every program, a program or a
// course, in one period or all of them. The scope may change after a pick:
// the last pick's codes stay.
class TFormRelDisciplinaAlunoSemConceito : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelDisciplinaAlunoSemConceito(const frame::Contexto& contexto,
                                                QWidget* parent = nullptr);

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboEdit1ButtonClick();
    void LocalizaPrograma();
    void LocalizaCurso();
    void ComboEdit2ButtonClick();
    void LimpaPeriodo();

    QRadioButton *RadioGroup1Todos, *RadioGroup1Programa, *RadioGroup1Curso, *ImpLogoSim;
    QLineEdit *ComboEdit1, *ComboEdit2;
    QAbstractButton *BVisualizar, *BitBtn1;
    qlonglong m_orgao = 0, m_programa = 0, m_curso = 0, m_periodo = 0;
};

void RegistraDisciplinaAlunoSemConceito(frame::TFormPrincipal& principal);

} // namespace relgeral
