#pragma once

#include <QList>
#include <algorithm>

namespace frame {

// A list's column: its index, the width its texts ask, its heading's width.
struct LarguraColuna
{
    int coluna, largura, titulo;
};

// The columns' widths under a cap: none wider than the cap, none narrower
// than its heading.
inline int SomaSobTeto(const QList<LarguraColuna>& colunas, int teto)
{
    int s = 0;
    for (const LarguraColuna& c : colunas)
        s += std::max(std::min(c.largura, teto), c.titulo);
    return s;
}

// The largest width every column may keep so that all fit in `vista`: the
// widest share what is left after the others.
inline int TetoDasColunas(const QList<LarguraColuna>& colunas, int vista)
{
    int baixo = 0;
    int alto = 0;
    for (const LarguraColuna& c : colunas)
        alto = std::max(alto, c.largura);
    while (baixo < alto) {
        const int meio = (baixo + alto + 1) / 2;
        if (SomaSobTeto(colunas, meio) <= vista)
            baixo = meio;
        else
            alto = meio - 1;
    }
    return baixo;
}

} // namespace frame
