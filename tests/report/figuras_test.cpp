#include "platform/report/exports.h"
#include "platform/report/render.h"
#include "tests/report/figuras.h"
#include "tests/support/golden.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A barcode and a chart keep their place and size, and text its laid-out
// widths, on every device: a page picture, the PDF export, and a printer at its
// own resolution printing to a PDF file; the PDF files read by poppler.
TEST(Figuras, EveryDeviceDrawsThePageAsLaidOut)
{
    testsupport::GoldenClock relogio;
    report::Report rel;
    testsupport::montaFiguras(rel);
    const report::Document doc = report::layOut(rel);
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page& pagina = doc.pages[0];
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("pagina.pdf"));
    const struct
    {
        const char* nome;
        std::function<bool()> escreve; // a PDF file; none: the page drawn straight
    } dispositivos[] = {
        {"imagem da página", {}},
        {"PDF exportado", [&] { return report::exportPdf(doc, pdf); }},
        {"impressora em arquivo PDF",
         [&] {
             QPrinter impressora(QPrinter::HighResolution);
             impressora.setOutputFormat(QPrinter::PdfFormat);
             impressora.setOutputFileName(pdf);
             return report::printDocument(doc, impressora);
         }},
    };
    for (const auto& d : dispositivos) {
        SCOPED_TRACE(d.nome);
        QFile::remove(pdf);
        if (!d.escreve) {
            testsupport::esperaFigurasNoLugar(pagina,
                                              report::pageImage(pagina, testsupport::kDpiFiguras));
            continue;
        }
        ASSERT_TRUE(d.escreve());
        testsupport::esperaFigurasNoLugar(pagina,
                                          testsupport::paginaPdf(pdf, 1, testsupport::kDpiFiguras));
        testsupport::esperaRotulosComoNoLeiaute(pagina, pdf);
    }
}

} // namespace
