#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/relrequisitotitulacao.h"

#include <memory>

namespace Ui {
class TFormSelecionaRelRequisitoTitulacao;
}

namespace relalunos {

// "Requisito de Titulação": one course, one period and a scope; the simple
// or complete requirement report of the course's active students.
class TFormSelecionaRelRequisitoTitulacao : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormSelecionaRelRequisitoTitulacao(const frame::Contexto& contexto,
                                                 QWidget* parent = nullptr);
    ~TFormSelecionaRelRequisitoTitulacao() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboEdit11ButtonClick();
    void EditPeriodoButtonClick();
    void ComboAlunoButtonClick();
    void RadioGroup1Click();
    bool ConsisteEntradaDados();
    bool TemCurso();

    std::unique_ptr<Ui::TFormSelecionaRelRequisitoTitulacao> ui;
    SelecaoRequisito m_selecao;
};

} // namespace relalunos
