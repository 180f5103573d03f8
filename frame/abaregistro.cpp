#include "frame/abaregistro.h"

#include "frame/formprincipal.h"

namespace frame {

void TAbaRegistro::mostraBotoes(bool podeIncluir, bool temLinha, int localizar) const
{
    TFormPrincipal* p = FormPrincipal();
    if (!p)
        return;
    if (m_estado != 0) {
        p->Estado_dos_Botoes(0, 0, 0, 1, 1, 0, 0, 0);
        return;
    }
    const int linha = temLinha ? 1 : 0;
    p->Estado_dos_Botoes(m_permNovo * (podeIncluir ? 1 : 0), m_permAlterar * linha,
                         m_permExcluir * linha, 0, 0, localizar, 0, 0);
}

} // namespace frame
