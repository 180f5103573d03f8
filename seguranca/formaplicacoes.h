#pragma once

#include "seguranca/formcadastroseguranca.h"

#include <memory>

namespace Ui {
class TFormAplicacoes;
}

namespace seguranca {

// The applications of this system with the oldest and newest program version
// each allows.
class TFormAplicacoes : public TFormCadastroSeguranca
{
    Q_OBJECT

public:
    explicit TFormAplicacoes(const frame::Contexto& contexto, QWidget* parent = nullptr);
    ~TFormAplicacoes() override;

    void AlteraEstadoForm(EstadoForm estado) override;

protected:
    void FormCreate() override;
    bool PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem) override;

private:
    std::unique_ptr<Ui::TFormAplicacoes> ui;
};

} // namespace seguranca
