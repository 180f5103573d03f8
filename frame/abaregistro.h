#pragma once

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

    // Each returns whether it went through.
    virtual bool Novo() = 0;
    virtual bool Altera() = 0;
    virtual bool Salva() = 0;
    virtual bool Exclui() = 0;
    virtual void Cancela() = 0;
    // 0 browse, 1 insert, 2 edit.
    int Estado() const { return m_estado; }
    // The rights of the page's code: they enable the record actions in browse.
    void DefinePermissoes(int novo, int alterar, int excluir)
    {
        m_permNovo = novo;
        m_permAlterar = alterar;
        m_permExcluir = excluir;
    }
    virtual void AtualizaBotoes() const = 0;

protected:
    // The record toolbar for the page's state: in browse, Novo needs what a
    // new row hangs on and Alterar and Excluir a current row, each within
    // the page's rights; `localizar` enables the search.
    void mostraBotoes(bool podeIncluir, bool temLinha, int localizar) const;

    int m_estado = 0;
    int m_permNovo = 0;
    int m_permAlterar = 0;
    int m_permExcluir = 0;
};

} // namespace frame
