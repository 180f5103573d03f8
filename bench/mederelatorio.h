#pragma once

// A report made as its window makes it, laid out and written to PDF, against
// its statements run bare plus its text painted onto a PDF (bench/pisopdf.h);
// prints the rows and pages, the ratio and the statements' plans.
#include "bench/medidas.h"
#include "bench/pisopdf.h"
#include "platform/db/dialect.h"
#include "platform/db/statementrecorder.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

namespace bench {

// `extra`, when given, adds to the floor of a run what the report draws
// beyond its text (the rows read bare, a folder for its files); in ms.
inline void
medeRelatorio(const QSqlDatabase& c, const char* oque, int runs,
              const std::function<std::unique_ptr<report::Report>()>& faz,
              const std::function<double(const Linhas&, const QTemporaryDir&)>& extra = {})
{
    const QString engine = db::engineName(db::Dialect::of(c).engine());
    QTemporaryDir pasta;
    QList<double> tRelatorio, tNua;
    QList<db::RecordedStatement> comandos;
    int paginas = 0, linhas = 0;
    for (int run = 0; run < runs; ++run) {
        db::StatementRecorder gravador;
        QElapsedTimer t;
        t.start();
        std::unique_ptr<report::Report> rel = faz();
        const report::Document doc = report::layOut(*rel);
        report::exportPdf(doc, pasta.filePath(QStringLiteral("relatorio.pdf")));
        tRelatorio << double(t.nsecsElapsed()) / 1e6;
        paginas = doc.pageCount();
        comandos = gravador.statements();
        Linhas lidas;
        double piso = floorReplay(c, comandos, &linhas, extra ? &lidas : nullptr) +
                      pintaTextos(doc, pasta.filePath(QStringLiteral("floor.pdf")));
        if (extra)
            piso += extra(lidas, pasta);
        tNua << piso;
    }
    std::printf("%s %s: %d rows read, %d pages\n", qPrintable(engine), oque, linhas, paginas);
    imprimeRazao(engine, oque, tRelatorio, tNua);
    imprimePlanos(engine, c, comandos);
}

} // namespace bench
