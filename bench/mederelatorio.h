#pragma once

// A report made as its window makes it, laid out and written to PDF, against
// its statements replayed bare plus its text painted onto a PDF: prints the
// rows and pages, the ratio and the plans of the statements.
#include "bench/medidas.h"
#include "bench/pisopdf.h"
#include "platform/db/dialect.h"
#include "platform/db/gravacomandos.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

inline void medeRelatorio(const QSqlDatabase& c, const char* oque, int runs,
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
