#pragma once

#include <QColor>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace report {

// A font named explicitly, so that a report is the same on every machine.
struct FontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

enum class ItemKind { Text, Line, Rect, Ellipse, Image, Picture };

// One positioned thing on a page; every length in millimetres from the
// page's top-left corner. Text stays text; charts and barcodes are pictures.
struct Item
{
    ItemKind kind = ItemKind::Text;
    QString name; // the control that produced it
    QRectF rect;
    QString text;
    FontSpec font;
    int alignment = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignTop
    QColor color = Qt::black;
    double penWidth = 0.2; // lines and shape outlines
    QColor fill;           // rectangles and ellipses; invalid: not filled
    QImage image;
    // Recorded at kPictureUnitsPerMm; made only for pictures, since an empty
    // QPicture still costs an allocation per item.
    std::optional<QPicture> picture;

    bool operator==(const Item& other) const;
};

inline constexpr double kPictureUnitsPerMm = 10.0;

struct Page
{
    QSizeF size; // millimetres
    std::vector<Item> items;

    bool operator==(const Page&) const = default;
    // The first item made by the named control, or nullptr.
    const Item* find(const QString& name) const;
    // Every text item, top to bottom then left to right, one line of text each.
    QStringList textLines() const;
};

struct Document
{
    QString title;
    std::vector<Page> pages;

    bool operator==(const Document&) const = default;
    int pageCount() const { return static_cast<int>(pages.size()); }
};

// A page's non-empty text items, top to bottom then left to right.
std::vector<const Item*> textInReadingOrder(const Page& page);

// A readable dump (page, kind, position, text) for reference files.
QString dump(const Document& document);

// A text as the exports write it (text, HTML, PDF and the report file): a CR LF
// or a lone CR becomes a line feed, line feeds and tabs stay, and every other
// control character (C0, DEL, C1) is left out; a NUL or an escape typed into a
// field is not data a reader of those files can take.
QString exportableText(const QString& text);
// The document with its title and texts made exportable: the document itself
// when nothing needs it, else *cleaned, filled with the exportable copy.
const Document& exportable(const Document& document, Document& cleaned);

// Whether a file may be written at path: a new name or a regular file. Opening a
// FIFO for writing waits for a reader and a device would take the bytes, so both
// (and folders) are refused with the reason in *error, before anything opens them.
bool writableTarget(const QString& path, QString* error = nullptr);
// The program's message for a file not written, with the system's reason when
// there is one; always false.
bool notWritten(const QString& path, const QString& reason, QString* error);

// The system's own report file: the page model whole, read back equal.
bool saveDocument(const Document& document, const QString& path, QString* error = nullptr);
bool loadDocument(Document& document, const QString& path, QString* error = nullptr);

} // namespace report
