#pragma once

#include "frame/selecaorelatorio.h"

class QLineEdit;

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Situação Aluno Turma": a program, a period and optionally one class; the
// report covers the program's classes of the period, or that class.
class TFormSitAlunoTurma : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSitAlunoTurma(const frame::Contexto& contexto, QWidget* parent = nullptr);

protected:
    void Solicita(bool imprime) override;

private:
    void ComboEdit2ButtonClick();
    void ComboEdit1ButtonClick();
    void ComboEdit5ButtonClick();
    void LimpaAtividade();

    QLineEdit *ComboEdit2, *ComboEdit1, *ComboEdit5, *Edit2;
    qlonglong m_orgao = 0, m_periodo = 0, m_atividade = 0, m_seqTurma = 0;
    QString m_turma;
};

void RegistraSitAlunoTurma(frame::TFormPrincipal& principal);

} // namespace relgeral
