#pragma once

// Column headings as a report prints them: the lines of one heading, and the
// headings that do not fit their column.

#include "platform/report/pagemodel.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace relgeraltest {

// The heading of a column over its one or two lines (the labels prefixo +
// coluna and prefixo + "2" + coluna), joined by "|".
inline QString Titulo(const report::Page& pagina, const QString& prefixo, const char* coluna)
{
    QStringList linhas;
    for (const QString& nome :
         {prefixo + QLatin1String(coluna), prefixo + QLatin1Char('2') + QLatin1String(coluna)})
        if (const report::Item* i = pagina.find(nome))
            linhas << i->text;
    return linhas.join(QLatin1Char('|'));
}

// Each heading (labels named from prefixo) that comes within a millimetre of
// the next heading on its line, or ends past the right margin.
inline QStringList TitulosForaDaColuna(const report::Page& pagina, const QString& prefixo,
                                       double margemDireita)
{
    std::vector<const report::Item*> titulos;
    for (const report::Item* i : report::textInReadingOrder(pagina))
        if (i->name.startsWith(prefixo))
            titulos.push_back(i);
    QStringList faltas;
    const double limite = pagina.size.width() - margemDireita;
    for (const report::Item* t : titulos) {
        const report::Item* proximo = nullptr;
        for (const report::Item* o : titulos)
            if (std::abs(o->rect.top() - t->rect.top()) < 0.05 && o->rect.left() > t->rect.left() &&
                (!proximo || o->rect.left() < proximo->rect.left()))
                proximo = o;
        const double fim = proximo ? proximo->rect.left() - 1 : limite;
        if (t->rect.right() > fim)
            faltas << QStringLiteral("\"%1\" ends at %2, past %3")
                          .arg(t->text)
                          .arg(t->rect.right(), 0, 'f', 1)
                          .arg(fim, 0, 'f', 1);
    }
    return faltas;
}

// A transcript of two pages or more: the attendance heading as written, on
// the first page's heading and the next page's, and every heading of both
// inside its column.
inline void EsperaTitulosDoHistorico(const report::Document& doc)
{
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(Titulo(doc.pages[0], QStringLiteral("QRLabelTitulo"), "Frequencia"),
              QStringLiteral("Freqüên|cia  (%)"));
    EXPECT_EQ(Titulo(doc.pages[1], QStringLiteral("QRLabelPagina"), "Frequencia"),
              QStringLiteral("Freqüên|cia  (%)"));
    for (std::size_t p = 0; p < 2; ++p)
        for (const QString& prefixo :
             {QStringLiteral("QRLabelTitulo"), QStringLiteral("QRLabelPagina")})
            EXPECT_EQ(TitulosForaDaColuna(doc.pages[p], prefixo, 10), QStringList())
                << p << ' ' << prefixo.toStdString();
}

} // namespace relgeraltest
