#pragma once

#include <QtPlugin>

namespace frame {

// What the main window's record toolbar drives on the active child window.
// Record windows implement it; other children (selection windows) do not, and
// record commands then do nothing.
class JanelaRegistro
{
public:
    virtual ~JanelaRegistro() = default;
    virtual void Inclusao() = 0;
    virtual void Alteracao() = 0;
    virtual void Exclusao() = 0;
    virtual void Salvamento() = 0;
    // The toolbar's Salvar (its button, the menu item, Ctrl+S): the save and
    // what the window shows after it.
    virtual void Salvar() { Salvamento(); }
    virtual void Cancelamento() = 0;
    virtual void Localiza() = 0;
    // 0 prints, 1 previews.
    virtual void Imprime(int modo) = 0;
    virtual bool ImprimeHabilitado() const = 0;
};

} // namespace frame
