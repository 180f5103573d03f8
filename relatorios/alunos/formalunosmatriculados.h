#pragma once

#include "frame/selecaorelatorio.h"
#include "relatorios/alunos/relalunosmatriculados.h"

#include <memory>

namespace Ui {
class TFormAlunosMatriculados;
}

namespace relalunos {

// "Alunos Matriculados": the students enrolled in teaching activities in a
// period, of every unit the user may see, of a program, of a course or one
// student. The picks stay chosen for the program's run.
class TFormAlunosMatriculados : public frame::TFormSelecaoRelatorio
{
    Q_OBJECT

public:
    explicit TFormAlunosMatriculados(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAlunosMatriculados() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;

private:
    OpcoesMatriculados::Escopo escopo() const;
    void RadioGroup1Click();
    void ComboEdit1ButtonClick();
    void ComboEdit2ButtonClick();

    std::unique_ptr<Ui::TFormAlunosMatriculados> ui;
};

} // namespace relalunos
