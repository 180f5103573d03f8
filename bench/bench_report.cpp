// Time to lay out a 2,000-row listing on the institutional report base and
// write its PDF, against drawing the same text lines straight onto a PDF (the floor).
#include "bench/pisopdf.h"
#include "bench/tamanho.h"
#include "frame/relatoriopadrao.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "platform/util/walltime.h"
#include "tests/report/fixturereport.h"
#include "tests/support/fixedclock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Highest resident memory of this process so far, in kB, from the kernel's VmHWM line; 0 where
// that file or line does not exist. The mark never falls, so the difference of two readings shows
// only growth beyond the earlier peak.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // "VmHWM:" is six characters long; stol skips the blanks after it and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    util::holdWallTimes();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTemporaryDir dir;
    db::Clock::setInstance(std::make_unique<testsupport::FixedClock>(QDateTime::currentDateTime()));
    // The base reads its logos; an in-memory database with the table stands in.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    // The attached database gets the schema name ADMINI, so the qualified table name works in
    // SQLite; the logo table stays empty.
    QSqlQuery(db).exec(QStringLiteral("ATTACH ':memory:' AS ADMINI"));
    QSqlQuery(db).exec(
        QStringLiteral("CREATE TABLE ADMINI.LOGOTIPOORGAO (CodOrgao INTEGER, Logotipo BLOB)"));

    testsupport::FixtureData dados(bench::tamanho(1000, 50));
    // Taken once the rows exist, so their memory is not charged to the report.
    const long before = peakKb();
    QElapsedTimer t;
    t.start();
    frame::TRelatorioPadraoQorva rel(db);
    rel.DefineTituloRelatorio(QStringLiteral("Alunos por programa"));
    testsupport::montaListagem(rel, dados);
    rel.MostraTotalPaginas = true;
    rel.ContaPaginas();
    const report::Document doc = report::layOut(rel);
    report::exportPdf(doc, dir.filePath(QStringLiteral("rel.pdf")));
    const double engineMs = t.nsecsElapsed() / 1e6;
    const long peak = peakKb() - before;

    // Needs the laid-out document, and comes after the peak was read so that its own memory does
    // not count.
    const double floorMs = bench::pintaTextos(doc, dir.filePath(QStringLiteral("floor.pdf")));
    std::printf("report: %d rows, %d pages; engine+pdf %.1f ms, floor %.1f ms\n",
                dados.alunos.recordCount(), doc.pageCount(), engineMs, floorMs);
    std::printf("ratio sqlite report-pdf: %.2f\n", engineMs / floorMs);
    std::printf("peak memory per page: %.1f KiB\n",
                doc.pageCount() ? double(peak) / doc.pageCount() : 0.0);
    return 0;
}
