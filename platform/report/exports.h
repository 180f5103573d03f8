#pragma once

#include "platform/report/pagemodel.h"

#include <QString>
#include <QStringList>

class QPrinter;

namespace report {

// Every export returns false with the reason in *error when the file cannot be
// written; a FIFO, a device or a folder is refused first (writableTarget).
bool exportPdf(const Document& document, const QString& path, QString* error = nullptr);
bool exportText(const Document& document, const QString& path, QString* error = nullptr);
bool exportHtml(const Document& document, const QString& path, QString* error = nullptr);
// One page (0-based) as a JPEG picture at 96 dpi.
bool exportJpegPage(const Document& document, int page, const QString& path,
                    QString* error = nullptr);
// Every page: "rel.jpg" gives rel-1.jpg, rel-2.jpg, ... in the same folder.
QStringList jpegPageNames(const QString& path, int pageCount);
bool exportJpegPages(const Document& document, const QString& path, QString* error = nullptr);

// The plain-text rendering: one line per text row of each page, pages split by a form feed.
QString documentText(const Document& document);

// Prints pages from..to (1-based, inclusive; 0 and 0: all) on a set-up printer,
// the job named with the document's title and the program as its creator.
bool printDocument(const Document& document, QPrinter& printer, int fromPage = 0, int toPage = 0);

} // namespace report
