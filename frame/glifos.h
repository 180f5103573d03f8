#pragma once

#include <QIcon>

namespace frame {

// The program's own toolbar and preview glyphs, drawn as vectors so that each
// stays sharp at every toolbar size and looks alike on every desktop.
enum class Glifo {
    Pessoa,
    Programa,
    Curso,
    AtividadeEnsino,
    VisualizaImpressao,
    Alterar,
    Localizar,
    PaginaInteira,
    Normal,
    LarguraPagina,
    ConfiguraImpressao,
    Imprimir,
    Salvar,
    Exportar,
    Retrato,
    Paisagem,
    Primeira,
    Anterior,
    Proxima,
    Ultima,
};

QIcon icone(Glifo glifo);

} // namespace frame
