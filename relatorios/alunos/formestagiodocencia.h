#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/qrestagiodocencia.h"

#include <memory>

namespace Ui {
class TFormEstagioDocencia;
}

namespace relalunos {

// "Estágio de Docência": the teaching internships of one period, for all
// units, a program, a course or one student, narrowed by grade, situation,
// advisor, activity and class. One window; its picks stay while it is open.
class TFormEstagioDocencia : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormEstagioDocencia(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormEstagioDocencia() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    OpcoesEstagio::Escopo escopo() const;
    void MudaEscopo();
    void ComboEdit1ButtonClick();
    void cePeriodoLetivoButtonClick();
    void ceSituacaoButtonClick();
    void ceOrientadorButtonClick();
    void ceAtividadeEnsinoButtonClick();
    void ceTurmaButtonClick();
    QString Restricao(const QString& colunaOrgao) const;

    std::unique_ptr<Ui::TFormEstagioDocencia> ui;
    OpcoesEstagio m_opcoes;
};

} // namespace relalunos
