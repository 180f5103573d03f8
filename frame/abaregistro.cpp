#include "frame/abaregistro.h"

namespace frame {

void TAbaRegistro::mostraBotoes(bool podeIncluir, bool temLinha, Botao localizar) const
{
    if (!m_barra)
        return;
    if (m_estado != EstadoForm::Navegando) {
        m_barra->Estado_dos_Botoes(BotoesBarra::emEdicao());
        return;
    }
    m_barra->Estado_dos_Botoes({.novo = liga(m_direitos.novo && podeIncluir),
                                .alterar = liga(m_direitos.alterar && temLinha),
                                .excluir = liga(m_direitos.excluir && temLinha),
                                .localizar = localizar});
}

} // namespace frame
