#pragma once

#include "seguranca/formselecaoseguranca.h"

#include <memory>

namespace Ui {
class TFormOpcoesImpressaoUsuarios;
}

namespace seguranca {

// The print options of the users list: ordered by group or by user. One
// instance; it stays open while a preview it opened is.
class TFormOpcoesImpressaoUsuarios : public TFormSelecaoSeguranca
{
    Q_OBJECT

public:
    explicit TFormOpcoesImpressaoUsuarios(const frame::Contexto& contexto,
                                          QWidget* parent = nullptr);
    ~TFormOpcoesImpressaoUsuarios() override;

protected:
    void Solicita(bool imprime) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFormOpcoesImpressaoUsuarios> ui;
};

// Shows the options window of the users list, created on first use.
void AbreOpcoesImpressaoUsuarios(const frame::Contexto& contexto);

} // namespace seguranca
