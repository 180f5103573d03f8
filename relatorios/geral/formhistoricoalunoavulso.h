#pragma once

// "Histórico de Aluno Especial": a student without a course and one of his units, all
// periods or one, previewed or printed.

#include "frame/selecaorelatorio.h"

class QLineEdit;
class QRadioButton;

namespace relgeral {

class TFormHistoricoAlunoEspecial : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormHistoricoAlunoEspecial(const frame::Contexto& contexto,
                                         QWidget* parent = nullptr);
    ~TFormHistoricoAlunoEspecial() override;

protected:
    void Solicita(bool imprime) override;

private:
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void LimpaPeriodo();

    QLineEdit *ComboEdit1, *ComboEdit2;
    QRadioButton* m_logoSim;
    qlonglong m_pessoa = 0, m_orgao = 0, m_periodo = 0;
};

} // namespace relgeral
