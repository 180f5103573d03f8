#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/qralunosporcurriculo.h"

#include <memory>

namespace Ui {
class TFormRelAlunosPorCurriculo;
}

namespace relalunos {

// "Relatório de Alunos por Estrutura Curricular": for one program and one
// period, the students whose structure assignment is valid then,
// optionally of one course, structure and area, all, active or inactive.
class TFormRelAlunosPorCurriculo : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelAlunosPorCurriculo(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelAlunosPorCurriculo() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();
    void ComboEdit3ButtonClick();
    void ComboEdit4ButtonClick();
    void cePeriodoLetivoButtonClick();
    bool TemCurso();
    // Empties the edit and its code.
    void Limpa(QLineEdit* edit, qlonglong* codigo);

    std::unique_ptr<Ui::TFormRelAlunosPorCurriculo> ui;
    OpcoesCurriculo m_opcoes;
};

} // namespace relalunos
