#pragma once

// The floor of a report's PDF: the laid-out document's text lines painted
// straight onto a PDF, without bands, pictures or lines.
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace bench {

// Milliseconds taken to paint the document's text into the file.
inline double pintaTextos(const report::Document& doc, const QString& arquivo)
{
    QElapsedTimer t;
    t.start();
    {
        QPdfWriter escritor(arquivo);
        escritor.setResolution(600);
        QPainter pintor(&escritor);
        const double k = 600 / 25.4;
        for (const report::Page& pagina : doc.pages) {
            if (&pagina != &doc.pages.front())
                escritor.newPage();
            for (const report::Item& item : pagina.items)
                if (item.kind == report::ItemKind::Text) {
                    pintor.setFont(report::qfont(item.font, k));
                    pintor.drawText(QPointF(item.rect.left() * k, item.rect.bottom() * k),
                                    item.text);
                }
        }
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace bench
