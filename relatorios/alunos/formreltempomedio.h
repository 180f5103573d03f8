#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/qrtempomedio.h"

#include <memory>

namespace Ui {
class TFormRelTempoMedio;
}

namespace relalunos {

// "Relatório de Tempo Médio": the time to degree of a program's, a course's
// or one student's enrolments, optionally of one advisor.
class TFormRelTempoMedio : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormRelTempoMedio(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelTempoMedio() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    void ComboEdit2ButtonClick();
    void ComboEdit1ButtonClick();
    void Escopo(int escopo);
    // A to-date before its from-date is emptied.
    void ConfereData(QLineEdit* de, QLineEdit* ate);

    std::unique_ptr<Ui::TFormRelTempoMedio> ui;
    qlonglong m_orgao = 0, m_curso = 0, m_pessoa = 0, m_orientador = 0;
};

} // namespace relalunos
