#pragma once

#include "frame/abaregistro.h"

#include <functional>

namespace ensino {

// A page of the class window that keeps its own rows: it asks the window
// whether the offering is closed to changes and tells it the page's state.
class TAbaTurma : public frame::TAbaRegistro
{
public:
    using frame::TAbaRegistro::TAbaRegistro;

    // Says so and answers true when the offering is closed to changes.
    std::function<bool()> OferecimentoFechado;
    // Tells the window the page's state, which the window then shows.
    std::function<void(EstadoForm)> MudouEstado;

protected:
    bool fechado() const { return OferecimentoFechado && OferecimentoFechado(); }
    void defineEstado(EstadoForm estado)
    {
        m_estado = estado;
        if (MudouEstado)
            MudouEstado(estado);
    }
};

} // namespace ensino
