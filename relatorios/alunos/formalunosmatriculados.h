#pragma once

#include "relatorios/alunos/relalunosmatriculados.h"
#include "relatorios/alunos/selecaoescopo.h"

#include <memory>

namespace Ui {
class TFormAlunosMatriculados;
}

namespace relalunos {

// "Alunos Matriculados": the students enrolled in teaching activities in a
// period, of every unit the user may see, of a program, of a course or one
// student. The picks stay chosen for the program's run.
class TFormAlunosMatriculados : public TFormSelecaoEscopo
{
    Q_OBJECT

public:
    explicit TFormAlunosMatriculados(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAlunosMatriculados() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;
    Lista ListaDoEscopo(EscopoAluno escopo) const override;
    void Escolheu(const EscolhaEscopo& escolha) override;

private:
    void ComboEdit2ButtonClick();

    std::unique_ptr<Ui::TFormAlunosMatriculados> ui;
};

} // namespace relalunos
