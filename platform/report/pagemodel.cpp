/*
 * Compares, lists, cleans and stores the pages of a report. saveDocument and loadDocument mirror
 * each other field by field through QDataStream, behind a magic number and a version, so a change
 * to one needs the same change in the other. textInReadingOrder gives the row-by-row order that
 * textLines uses. The cleaning by exportable and the checks of writableTarget and notWritten serve
 * saving here and the exports alike.
 */
#include "platform/report/pagemodel.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace report {

namespace {

constexpr quint32 kMagic = 0x54524c52; // "TRLR"
// Must be raised when the stored fields or their order change: loadDocument refuses any other
// number, where it would otherwise read fields out of step.
constexpr quint16 kVersion = 1;

// A missing picture and a null one both give empty bytes, so they compare equal and are stored
// alike.
QByteArray pictureBytes(const std::optional<QPicture>& picture)
{
    return !picture || picture->isNull() ? QByteArray()
                                         : QByteArray(picture->data(), int(picture->size()));
}

// What the exports leave out of a text (exportableText).
bool isExportControl(QChar c)
{
    // A carriage return counts as a control character here; exportableText turns it into a line
    // break instead of just dropping it.
    return c.category() == QChar::Other_Control && c != QLatin1Char('\n') && c != QLatin1Char('\t');
}

QString mm(double v)
{
    return QString::number(std::round(v * 10) / 10, 'f', 1);
}

const char* kindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Text:
        return "text";
    case ItemKind::Line:
        return "line";
    case ItemKind::Rect:
        return "rect";
    case ItemKind::Ellipse:
        return "ellipse";
    case ItemKind::Image:
        return "image";
    case ItemKind::Picture:
        return "picture";
    }
    return "?";
}

// The order of the fields is part of the file format and must match read below.
void write(QDataStream& out, const FontSpec& f)
{
    out << f.family << f.pointSize << f.bold << f.italic;
}

void read(QDataStream& in, FontSpec& f)
{
    in >> f.family >> f.pointSize >> f.bold >> f.italic;
}

// A stored picture may come back in another pixel format: compare the pixels.
bool samePixels(const QImage& a, const QImage& b)
{
    // The loop below takes its row count and width from the first image, so the sizes must agree
    // before rows of the second are read.
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    // Compares width times 4 bytes per row, the four bytes of an ARGB32 pixel. Two null images
    // have no rows and are equal.
    for (int row = 0; row < x.height(); ++row)
        if (memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.width()) * 4) != 0)
            return false;
    return true;
}

} // namespace

// Images are compared by pixels and pictures by their recorded bytes, so an item read back from a
// file can equal the one that was saved.
bool Item::operator==(const Item& o) const
{
    return kind == o.kind && name == o.name && rect == o.rect && text == o.text && font == o.font &&
           alignment == o.alignment && color == o.color && penWidth == o.penWidth &&
           fill == o.fill && samePixels(image, o.image) &&
           pictureBytes(picture) == pictureBytes(o.picture);
}

// With repeated names the first item wins; nullptr when there is none. The pointer leads into
// items and is valid only until that list changes.
const Item* Page::find(const QString& name) const
{
    for (const Item& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// Returns pointers into page.items, so the page must outlive the result and keep its items
// unchanged. Texts of white space alone are skipped.
std::vector<const Item*> textInReadingOrder(const Page& page)
{
    std::vector<const Item*> texts;
    for (const Item& item : page.items)
        if (item.kind == ItemKind::Text && !item.text.trimmed().isEmpty())
            texts.push_back(&item);
    // The stable sort keeps items with the same top and left in the order they have on the page.
    std::stable_sort(texts.begin(), texts.end(), [](const Item* a, const Item* b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return texts;
}

// Texts in one row are trimmed and joined by a single space, whatever the gap between them on the
// page.
QStringList Page::textLines() const
{
    const std::vector<const Item*> texts = textInReadingOrder(*this);
    QStringList lines;
    double lineTop = -1000;
    for (const Item* item : texts) {
        if (std::abs(item->rect.top() - lineTop) > 0.5 || lines.isEmpty()) {
            lines.append(item->text.trimmed());
            // Set only when a row starts, so later items are measured against the row's first
            // item, not against their neighbour.
            lineTop = item->rect.top();
        } else {
            lines.last() += QLatin1Char(' ') + item->text.trimmed();
        }
    }
    return lines;
}

// Writes a line per page and an indented line per item, with lengths in millimetres to one
// decimal, such as: text Title 10.0 5.0 40.0 4.0 "Nome".
QString dump(const Document& document)
{
    QString out;
    for (int p = 0; p < document.pageCount(); ++p) {
        const Page& page = document.pages[p];
        out += QStringLiteral("page %1 %2x%3\n")
                   .arg(p + 1)
                   .arg(mm(page.size.width()), mm(page.size.height()));
        for (const Item& item : page.items) {
            out += QStringLiteral("  %1 %2 %3 %4 %5 %6")
                       .arg(QLatin1String(kindName(item.kind)), item.name, mm(item.rect.left()),
                            mm(item.rect.top()), mm(item.rect.width()), mm(item.rect.height()));
            if (item.kind == ItemKind::Text)
                out += QStringLiteral(" \"%1\"").arg(item.text);
            if (item.fill.isValid())
                out += QStringLiteral(" fill %1").arg(item.fill.name());
            // These are pixels, unlike the millimetres of the rectangle before them.
            if (item.kind == ItemKind::Image)
                out += QStringLiteral(" %1x%2").arg(item.image.width()).arg(item.image.height());
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Line ends become a single line feed and other control characters except tabs vanish: "a", CR,
// LF, "b", CR, "c", BEL gives "a", LF, "b", LF, "c".
QString exportableText(const QString& text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), isExportControl);
    // Text without control characters is returned as it is, with no new string built.
    if (first == text.cend())
        return text;
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text.cbegin(), first));
    for (auto it = first; it != text.cend(); ++it) {
        if (*it == QLatin1Char('\r')) {
            // A carriage return before a line feed adds nothing, since the line feed is copied in
            // the next round; a lone one becomes the line break itself.
            if (std::next(it) == text.cend() || *std::next(it) != QLatin1Char('\n'))
                out.append(QLatin1Char('\n'));
        } else if (!isExportControl(*it)) {
            out.append(*it);
        }
    }
    return out;
}

// The result refers either to document or to cleaned, so both must outlive its use. The copy is
// made only when the title or an item's text needs cleaning; otherwise cleaned stays untouched.
const Document& exportable(const Document& document, Document& cleaned)
{
    const auto hasControl = [](const QString& t) {
        return std::any_of(t.cbegin(), t.cend(), isExportControl);
    };
    const bool clean =
        !hasControl(document.title) &&
        std::none_of(document.pages.cbegin(), document.pages.cend(), [&](const Page& page) {
            return std::any_of(page.items.cbegin(), page.items.cend(),
                               [&](const Item& item) { return hasControl(item.text); });
        });
    if (clean)
        return document;
    cleaned = document;
    cleaned.title = exportableText(cleaned.title);
    for (Page& page : cleaned.pages)
        for (Item& item : page.items)
            item.text = exportableText(item.text);
    return cleaned;
}

bool writableTarget(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // A path that does not exist yet passes; whether it can really be created shows only when the
    // file is opened.
    if (!info.exists() || info.isFile())
        return true;
    if (error)
        *error = QStringLiteral("%1 não é um arquivo comum; escolha outro nome.")
                     .arg(QDir::toNativeSeparators(path));
    return false;
}

// Always returns false, so a caller can end with "done || notWritten(...)". The reason goes on a
// second line when there is one, and error may be null.
bool notWritten(const QString& path, const QString& reason, QString* error)
{
    if (error) {
        *error = QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(path));
        if (!reason.isEmpty())
            *error += QLatin1Char('\n') + reason;
    }
    return false;
}

bool saveDocument(const Document& original, const QString& path, QString* error)
{
    if (!writableTarget(path, error))
        return false;
    Document cleaned;
    const Document& document = exportable(original, cleaned);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return notWritten(path, file.errorString(), error);
    QDataStream out(&file);
    // Fixes how Qt types such as QRectF and QImage are encoded, whichever newer Qt runs the
    // program; loadDocument must set the same version.
    out.setVersion(QDataStream::Qt_6_4);
    // Each list is preceded by its count, which tells the loader how many entries to read.
    out << kMagic << kVersion << document.title << quint32(document.pages.size());
    for (const Page& page : document.pages) {
        out << page.size << quint32(page.items.size());
        for (const Item& item : page.items) {
            out << quint8(item.kind) << item.name << item.rect << item.text;
            write(out, item.font);
            // The casts to fixed widths set the size of each field in the file; loadDocument reads
            // into variables of the same types.
            out << qint32(item.alignment) << item.color << item.penWidth << item.image
                << pictureBytes(item.picture);
        }
    }
    return file.commit() || notWritten(path, file.errorString(), error);
}

// Reads into a separate result and hands it over only at the end, so a failed load leaves the
// caller's document as it was.
bool loadDocument(Document& document, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // A file too short for this header leaves zeros here and is refused with the same message as a
    // foreign file.
    if (magic != kMagic || version != kVersion) {
        if (error)
            *error = QStringLiteral("O arquivo não é um relatório do sistema.");
        return false;
    }
    Document result;
    quint32 pages = 0;
    in >> result.title >> pages;
    // The status test ends both loops as soon as the data runs out, however large the stored count
    // is.
    for (quint32 p = 0; p < pages && in.status() == QDataStream::Ok; ++p) {
        Page page;
        quint32 items = 0;
        in >> page.size >> items;
        for (quint32 i = 0; i < items && in.status() == QDataStream::Ok; ++i) {
            Item item;
            quint8 kind = 0;
            qint32 alignment = 0;
            QByteArray picture;
            in >> kind >> item.name >> item.rect >> item.text;
            read(in, item.font);
            in >> alignment >> item.color >> item.penWidth >> item.image >> picture;
            item.kind = ItemKind(kind);
            item.alignment = alignment;
            // Empty bytes leave the picture unset, the counterpart of pictureBytes. setData copies
            // the bytes, so the local array may go away afterwards.
            if (!picture.isEmpty())
                item.picture.emplace().setData(picture.constData(), uint(picture.size()));
            page.items.push_back(std::move(item));
        }
        result.pages.push_back(std::move(page));
    }
    // An item cut off midway has already been added to result by now, but result is dropped here
    // and never reaches the caller.
    if (in.status() != QDataStream::Ok) {
        if (error)
            *error = QStringLiteral("O arquivo de relatório está incompleto.");
        return false;
    }
    document = std::move(result);
    return true;
}

} // namespace report
