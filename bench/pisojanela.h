#pragma once

// A window's floor: the statements it ran, run bare (bench/medidas.h), and
// the rows they read shown once in a plain table of a small window's size,
// built, painted and let go: Qt's own building and painting belong to it.
#include "bench/medidas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace bench {

// Milliseconds taken to build the model of the rows, create, show, size and
// paint the view, and destroy both.
inline double mostraEmTabela(const Linhas& linhas)
{
    QElapsedTimer t;
    t.start();
    {
        qsizetype colunas = 0;
        for (const QVariantList& linha : linhas.valores)
            colunas = std::max(colunas, linha.size());
        QStandardItemModel modelo(int(linhas.valores.size()), int(colunas));
        for (int r = 0; r < linhas.valores.size(); ++r) {
            const QVariantList& linha = linhas.valores[r];
            for (int col = 0; col < linha.size(); ++col) {
                auto* item = new QStandardItem;
                item->setData(linha[col], Qt::DisplayRole);
                modelo.setItem(r, col, item);
            }
        }
        QTableView vista;
        vista.setModel(&modelo);
        vista.resize(800, 600);
        vista.show();
        // The shown window is exposed and painted in the event loop: on the
        // offscreen platform a repaint() before it paints nothing.
        QApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Milliseconds the event loop takes over what a window's step left to it,
// its paint above all: the window's own against a floor that paints.
inline double pinturaPendente()
{
    QElapsedTimer t;
    t.start();
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

// Lists of this many rows or more carry the goal of 1.5 times the floor.
constexpr int kListaComMeta = 1000;

// A window's floor over the runs.
struct Piso
{
    QList<double> tempos;
    int maiorLista = 0;

    // One run: its statements' bare time and the rows they read, shown.
    void soma(double nua, const Linhas& lidas)
    {
        tempos << nua + mostraEmTabela(lidas);
        maiorLista = lidas.maiorLista;
    }
};

// Prints the medians of a window's times and of its floor, and their ratio
// as "ratio <engine> <what> vs floor: N.NN"; the times' line says whether
// the figure carries the goal, by the window's longest list.
inline void imprimeRazaoPiso(const QString& engine, const char* what, const QList<double>& janela,
                             const Piso& piso)
{
    std::printf("%s %s: window %.2f ms, floor %.2f ms (statements bare and their rows shown in "
                "a plain table; longest list %d rows, %s)\n",
                qPrintable(engine), what, median(janela), median(piso.tempos), piso.maiorLista,
                piso.maiorLista >= kListaComMeta ? "goal 1.50" : "no goal");
    std::printf("ratio %s %s vs floor: %.2f\n", qPrintable(engine), what,
                median(janela) / median(piso.tempos));
}

} // namespace bench
