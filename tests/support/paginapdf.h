#pragma once

// A PDF as another program reads it: a page drawn by poppler's pdftoppm, its
// words with their boxes from pdftotext, and its document information from
// pdfinfo. The program itself never uses poppler;
// the tools' paths come from the test's environment (tests/CMakeLists.txt).

#include "tests/support/testpaths.h"

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QXmlStreamReader>
#include <climits>
#include <vector>

namespace testsupport {

namespace detail {

inline QByteArray saidaDe(const char* variavel, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(testPath(variavel), argumentos);
    if (!processo.waitForFinished(60000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0)
        return {};
    return processo.readAllStandardOutput();
}

} // namespace detail

// Page pagina (1-based) of the PDF drawn at dpi; a null image when the tool failed.
inline QImage paginaPdf(const QString& pdf, int pagina, int dpi)
{
    const QString n = QString::number(pagina);
    return QImage::fromData(
        detail::saidaDe("TRELMO_PDFTOPPM",
                        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                         QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf}),
        "PNG");
}

// The box, in millimetres from the page's top-left corner, of whatever is
// drawn (any pixel not white) within area (millimetres) of a page drawn at
// dpi; an empty box when nothing is.
inline QRectF tinta(const QImage& pagina, int dpi, const QRectF& area)
{
    const double k = dpi / 25.4;
    const QRect pixels =
        QRectF(area.topLeft() * k, area.size() * k).toAlignedRect() & pagina.rect();
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qGray(pagina.pixel(x, y)) < 240) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    return QRectF(x0 / k, y0 / k, (x1 + 1 - x0) / k, (y1 + 1 - y0) / k);
}

struct PalavraPdf
{
    QString texto;
    QRectF caixa; // millimetres from the page's top-left corner
};

// The words of page pagina (1-based) as pdftotext places them.
inline std::vector<PalavraPdf> palavrasPdf(const QString& pdf, int pagina)
{
    const QString n = QString::number(pagina);
    QXmlStreamReader xml(
        detail::saidaDe("TRELMO_PDFTOTEXT", {QStringLiteral("-bbox"), QStringLiteral("-f"), n,
                                             QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
    constexpr double kMmPorPonto = 25.4 / 72;
    std::vector<PalavraPdf> palavras;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
            continue;
        const auto valor = [&xml](const char* nome) {
            return xml.attributes().value(QLatin1String(nome)).toDouble() * kMmPorPonto;
        };
        const QRectF caixa(QPointF(valor("xMin"), valor("yMin")),
                           QPointF(valor("xMax"), valor("yMax")));
        palavras.push_back({xml.readElementText(), caixa});
    }
    return palavras;
}

// A field of the document information ("Title", "Creator") as pdfinfo reads
// it; empty when the tool failed or the field is not there.
inline QString informacaoPdf(const QString& pdf, const QString& campo)
{
    const QString saida = QString::fromUtf8(
        detail::saidaDe("TRELMO_PDFINFO", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf}));
    const QString rotulo = campo + QLatin1Char(':');
    for (const QString& linha : saida.split(QLatin1Char('\n')))
        if (linha.startsWith(rotulo))
            return linha.mid(rotulo.size()).trimmed();
    return {};
}

} // namespace testsupport
