#pragma once

// The floor of a report's PDF: the laid-out document's text lines painted
// straight onto a PDF, without bands, pictures or lines.
#include "bench/medidas.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/report/exports.h"
#include "platform/report/pagemodel.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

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

// A report made as its window makes it, laid out and written to PDF, `runs`
// times, against its statements run bare plus its text painted onto a PDF;
// prints the ratio and the plans of the statements.
inline void medeRelatorioPdf(const QSqlDatabase& c, const char* oque, int runs,
                             const std::function<std::unique_ptr<report::Report>()>& faz)
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    QList<double> tRelatorio, tNua;
    QList<db::ComandoGravado> comandos;
    int paginas = 0, linhas = 0;
    for (int run = 0; run < runs; ++run) {
        db::GravaComandos gravador;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<report::Report> rel = faz();
        const report::Document doc = report::layOut(*rel);
        report::exportPdf(doc, pasta.filePath(QStringLiteral("relatorio.pdf")));
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        paginas = doc.pageCount();
        comandos = gravador.comandos();
        tNua << floorReplay(c, comandos, &linhas) +
                    pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
    }
    std::printf("%s %s: %d rows read, %d pages\n", qPrintable(engine), oque, linhas, paginas);
    imprimeRazao(engine, oque, tRelatorio, tNua);
    imprimePlanos(engine, c, comandos);
}

} // namespace bench
