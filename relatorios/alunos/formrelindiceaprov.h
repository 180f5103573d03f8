#pragma once

#include "relatorios/alunos/qrrelindiceaprov.h"
#include "relatorios/alunos/selecaoescopo.h"

#include <memory>

namespace Ui {
class TFormRelIndiceAprov;
}

namespace relalunos {

// "Relatório Indice de Aproveitamento": the performance index of the
// students of every unit the user may see, of a program, a course or one
// student, against the program's minimum if asked.
class TFormRelIndiceAprov : public TFormSelecaoEscopo
{
    Q_OBJECT

public:
    explicit TFormRelIndiceAprov(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelIndiceAprov() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;
    Lista ListaDoEscopo(EscopoAluno escopo) const override;
    void EscopoMudou() override;

private:
    std::unique_ptr<Ui::TFormRelIndiceAprov> ui;
};

} // namespace relalunos
