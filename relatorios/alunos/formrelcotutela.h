#pragma once

#include "relatorios/alunos/selecaoescopo.h"

#include <memory>

namespace Ui {
class TFormRelCotutela;
}

namespace relalunos {

// "Co-Tutela": the co-tutelles of every unit the user may see, of a program
// or of one student. The picks are shared by every co-tutelle window for the
// program's run; the logo is the unit of the last one.
class TFormRelCotutela : public TFormSelecaoEscopo
{
    Q_OBJECT

public:
    explicit TFormRelCotutela(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormRelCotutela() override;

protected:
    bool consiste() override;
    void Solicita(bool imprime) override;
    Lista ListaDoEscopo(EscopoAluno escopo) const override;
    void EscopoMudou() override;
    void Escolheu(const EscolhaEscopo& escolha) override;

private:
    std::unique_ptr<Ui::TFormRelCotutela> ui;
};

} // namespace relalunos
