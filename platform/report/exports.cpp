/*
 * Writes a finished document as PDF, plain text, HTML or JPEG, or sends it to a printer. PDF and
 * print share paint, which draws page by page at the device's resolution, while text and HTML are
 * composed as strings and saved through write. Those two and the PDF start from exportable, which
 * supplies a copy without control characters when the document has some. Each file export checks
 * its target with writableTarget before writing and reports a failed write through notWritten.
 */
#include "platform/report/exports.h"

#include "platform/image/jpeg.h"
#include "platform/report/render.h"
#include "platform/util/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// An item 30 mm from the left edge thus starts at column 15.
constexpr double kTextColumnMm = 2.0; // one character of the text export
const QString kCreator = QStringLiteral("Sistema Trelmo");

// QPageLayout turns the size itself for landscape, so it must be given the upright one: a 297 x
// 210 page becomes 210 x 297 plus Landscape. Passing the wide size would turn it back upright. The
// margins are zero, so positions count from the paper's edge.
QPageLayout layoutFor(const Page& page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// from and to are 0-based, inclusive and must be valid pages with from <= to; with an empty range
// the painter never begins and the result is false.
bool paint(const Document& document, QPagedPaintDevice& device, int resolution, int from, int to)
{
    QPainter painter;
    // Device dots per millimetre: at 600 dpi, 600 / 25.4 is about 23.6.
    const double k = resolution / 25.4;
    for (int p = from; p <= to; ++p) {
        const Page& page = document.pages[p];
        if (p == from) {
            // begin opens the first page, so its layout must be set before that. Later pages
            // likewise need theirs before newPage, which lets upright and landscape pages mix in
            // one document.
            device.setPageLayout(layoutFor(page));
            if (!painter.begin(&device))
                return false;
        } else {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        drawPage(painter, page, k);
    }
    return painter.end();
}

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    QString reason;
    // notWritten returns false after filling error, so the whole expression is true only for a
    // completed write.
    return util::writeFileAtomically(path, bytes, &reason) || notWritten(path, reason, error);
}

} // namespace

bool exportPdf(const Document& original, const QString& path, QString* error)
{
    if (!writableTarget(path, error))
        return false;
    Document cleaned;
    const Document& document = exportable(original, cleaned);
    // Written beside the path and renamed over it, so a failed export leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return notWritten(path, file.errorString(), error);
    // The block below destroys the writer before the file is committed or cancelled, so nothing
    // uses the device any more by then.
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(kCreator);
        writer.setResolution(600);
        // With no pages, paint would get the range 0 to -1 and fail; beginning and ending a
        // painter gives a valid PDF with a blank page instead.
        if (document.pages.empty()) {
            QPainter empty;
            painted = empty.begin(&writer) && empty.end();
        } else {
            painted = paint(document, writer, writer.resolution(), 0, document.pageCount() - 1);
        }
    }
    if (!painted) {
        // Discards the temporary file; a file already at the path stays as it was.
        file.cancelWriting();
        return notWritten(path, {}, error);
    }
    return file.commit() || notWritten(path, file.errorString(), error);
}

// A document without pages counts as printed, though nothing reaches the printer.
bool printDocument(const Document& document, QPrinter& printer, int fromPage, int toPage)
{
    if (document.pages.empty())
        return true;
    // With 10 pages, 0 and 0 become 1 to 10, and 8 to 99 becomes 8 to 10. An end before the start
    // is raised to it, so 5 to 3 prints page 5 alone. paint then gets these numbers less one.
    const int from = std::clamp(fromPage <= 0 ? 1 : fromPage, 1, document.pageCount());
    const int to =
        std::clamp(toPage <= 0 ? document.pageCount() : toPage, from, document.pageCount());
    // Puts the origin at the paper's corner instead of the printable area, matching the zero
    // margins of layoutFor.
    printer.setFullPage(true);
    // Named as the export names its file: the printer's queue shows the
    // report's title, and so does a PDF printed to a file.
    printer.setDocName(exportableText(document.title));
    printer.setCreator(kCreator);
    return paint(document, printer, printer.resolution(), from - 1, to - 1);
}

// Rebuilds the look of the page with spaces: each text is padded out to the column its left edge
// falls on.
QString documentText(const Document& original)
{
    Document cleaned;
    const Document& document = exportable(original, cleaned);
    QStringList pages;
    for (const Page& page : document.pages) {
        const std::vector<const Item*> texts = textInReadingOrder(page);
        QStringList lines;
        double top = -1000;
        for (const Item* item : texts) {
            // The row keeps the top of its first item, so small shifts do not add up: after a top
            // of 10.0, one of 10.4 stays on the line and one of 10.6 starts a new line.
            if (lines.isEmpty() || std::abs(item->rect.top() - top) > 0.5) {
                lines.append(QString());
                top = item->rect.top();
            }
            QString& line = lines.last();
            const int column = int(item->rect.left() / kTextColumnMm);
            // When earlier text already reaches the column, one space keeps the two apart: after
            // 20 characters, an item for column 15 follows at 21.
            if (line.size() < column)
                line += QString(column - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += item->text;
        }
        pages.append(lines.join(QLatin1Char('\n')));
    }
    // The separator stands between pages only; exportText adds the final line break.
    return pages.join(QStringLiteral("\n\f"));
}

bool exportText(const Document& document, const QString& path, QString* error)
{
    return writableTarget(path, error) &&
           write(path, (documentText(document) + QLatin1Char('\n')).toUtf8(), error);
}

bool exportHtml(const Document& original, const QString& path, QString* error)
{
    Document cleaned;
    const Document& document = exportable(original, cleaned);
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                       "<style>.p{position:relative;border:1px solid #999;margin:8px;"
                       "background:#fff}.p span{position:absolute;white-space:nowrap}"
                       "</style></head><body>\n")
            .arg(document.title.toHtmlEscaped());
    // QString::number writes a decimal point whatever the locale, as CSS requires.
    const auto mm = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral("mm"); };
    for (const Page& page : document.pages) {
        html += QStringLiteral("<div class=\"p\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.size.width()), mm(page.size.height()));
        for (const Item& item : page.items) {
            // Lines, shapes and images are left out of the HTML; only texts are placed.
            if (item.kind != ItemKind::Text || item.text.isEmpty())
                continue;
            // All seven values go into one arg call, so a "%1" inside a report text is not taken
            // for a placeholder.
            html += QStringLiteral(
                        "<span "
                        "style=\"left:%1;top:%2;font-family:'%3';font-size:%4pt%5%6\">%7</span>\n")
                        .arg(mm(item.rect.left()), mm(item.rect.top()),
                             item.font.family.toHtmlEscaped(), QString::number(item.font.pointSize),
                             item.font.bold ? QStringLiteral(";font-weight:bold") : QString(),
                             item.font.italic ? QStringLiteral(";font-style:italic") : QString(),
                             item.text.toHtmlEscaped());
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body></html>\n");
    return writableTarget(path, error) && write(path, html.toUtf8(), error);
}

bool exportJpegPage(const Document& document, int page, const QString& path, QString* error)
{
    if (page < 0 || page >= document.pageCount()) {
        if (error)
            *error = QStringLiteral("Página inexistente.");
        return false;
    }
    if (!writableTarget(path, error))
        return false;
    QString reason;
    return image::saveJpeg(pageImage(document.pages[page], 96), path, 90, 96, &reason) ||
           notWritten(path, reason, error);
}

// Only the part after the last dot is cut and the extension is always .jpg: "a.b.png" gives
// a.b-1.jpg, and "rel" gives rel-1.jpg. A count of 0 gives an empty list.
QStringList jpegPageNames(const QString& path, int pageCount)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot < 0 ? name : name.left(dot);
    QStringList names;
    for (int i = 1; i <= pageCount; ++i)
        names.append(info.dir().filePath(QStringLiteral("%1-%2.jpg").arg(base).arg(i)));
    return names;
}

bool exportJpegPages(const Document& document, const QString& path, QString* error)
{
    const QStringList names = jpegPageNames(path, document.pageCount());
    // One refused name stops the export before any page is written.
    for (const QString& name : names)
        if (!writableTarget(name, error))
            return false;
    // The first failure ends the export; pages written before it stay on disk.
    for (int i = 0; i < names.size(); ++i)
        if (!exportJpegPage(document, i, names[i], error))
            return false;
    return true;
}

} // namespace report
