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
    ~TAbaRegistro() override;
    using EstadoForm = frame::EstadoForm;

    // The record toolbar's save, delete and cancel as the window runs them.
    // The save first has every bound box of the page write the text it
    // holds (ForcaSaidaDoControle), the one typed last with the focus still
    // in it among them; a value refused stops it. Another desk's change
    // refusing the page's save or delete is told by the person's act
    // (RecusaPeloAto) and leaves the page's copy out of date, so a refused
    // delete reads it again at once and a refused save when Cancelar drops
    // what was typed (Rele), and the next try compares what is stored now.
    bool Salvamento();
    bool Exclusao();
    void Cancelamento();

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
    // After the page's save committed and what followed it (reading the rows
    // again) failed: the page is left browsing, its rows read again where the
    // connection allows, so that "Salvar" cannot store the row twice.
    virtual void VoltaAposSalvar();

protected:
    // Reads the page's rows again, on the row the person chose, found by its
    // key (frame/releitura.h: a row gone is said to be gone, the nearest
    // kept).
    virtual void Rele() = 0;

    // The record toolbar for the page's state: in browse, Novo needs what a
    // new row hangs on and Alterar and Excluir a current row, each within
    // the page's rights; `localizar` enables the search.
    void mostraBotoes(bool podeIncluir, bool temLinha, Botao localizar) const;

    EstadoForm m_estado = EstadoForm::Navegando;
    Direitos m_direitos;
    BarraRegistro* m_barra = nullptr;

private:
    bool m_copiaDesatualizada = false;
};

} // namespace frame
