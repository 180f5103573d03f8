#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/geral/categoriasresumo.h"

#include <memory>

class QRadioButton;

namespace Ui {
class TFormRelatorioGeral;
}

namespace frame {
class TFormPrincipal;
}

namespace relgeral {

// "Resumo Pós Graduação": the yearly summary of graduate students, their
// lists or counts by category for all organs, one organ or one course. The
// choices of organ, course and year outlive the window for the program run,
// in the selection the main window's item holds.
class TFormRelatorioGeral : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    TFormRelatorioGeral(const frame::Contexto& contexto, std::shared_ptr<SelecaoResumo> selecao,
                        QWidget* parent = nullptr);
    ~TFormRelatorioGeral() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void RadioButton8Click();
    void RadioButton9Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton13Click();
    void RadioButton15Click();
    void RadioGroup1Click();
    void RadioGroup3Click();
    void SetaRadioGroup1();
    void comum();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();

    Escopo escopo() const;
    Categoria categoria() const;
    bool totais() const;
    OpcoesResumo opcoes(bool deContagem) const;
    int logotipo() const;

    std::unique_ptr<Ui::TFormRelatorioGeral> ui;
    std::shared_ptr<SelecaoResumo> m_selecao;
    bool PrimeiraAtivacao = true;
};

// The main window's item "pg0153" opens the window, for every user.
void RegistraResumo(frame::TFormPrincipal& principal);

} // namespace relgeral
