#pragma once

#include "frame/contexto.h"

#include <QWidget>

namespace frame {

// A tab page that keeps its own rows (lists with their own save, not a
// dataset the record toolbar drives): while it is shown, the window hands it
// the record toolbar's actions.
class TAbaRegistro : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    using EstadoForm = frame::EstadoForm;

    // Each returns whether it went through.
    virtual bool Novo() = 0;
    virtual bool Altera() = 0;
    virtual bool Salva() = 0;
    virtual bool Exclui() = 0;
    virtual void Cancela() = 0;
    EstadoForm Estado() const { return m_estado; }
    // The window's toolbar and the rights of the page's code, which enable
    // the record actions in browse; handed over each time the page is shown.
    void DefinePermissoes(BarraRegistro* barra, const Direitos& direitos)
    {
        m_barra = barra;
        m_direitos = direitos;
    }
    virtual void AtualizaBotoes() const = 0;

protected:
    // The record toolbar for the page's state: in browse, Novo needs what a
    // new row hangs on and Alterar and Excluir a current row, each within
    // the page's rights; `localizar` enables the search.
    void mostraBotoes(bool podeIncluir, bool temLinha, Botao localizar) const;

    EstadoForm m_estado = EstadoForm::Navegando;
    Direitos m_direitos;
    BarraRegistro* m_barra = nullptr;
};

} // namespace frame
