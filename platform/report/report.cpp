/*
 * Lays a report's bands out on pages, turning their controls into positioned items. Layout drives
 * a Pass in steps: each data row becomes group footers, group headers, the detail band and its
 * sub-details, and print decides whether a band stays, moves to a new page or is cut. When a
 * visible control shows the page count, a counting pass runs first and the real pass then starts
 * again from the first row. Both passes must reach the same page breaks, so heights and cut
 * positions are computed alike in both. Positions are in millimetres; text is measured on one
 * fixed device.
 */
#include "platform/report/report.h"

#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/image/jpeg.h"
#include "platform/report/pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <limits>

namespace report {

namespace {

// Positions closer than this (millimetres) count as equal.
constexpr double kEpsilon = 0.001;

// A one-pixel image that exists only for its resolution: text measured against it has the same
// width whatever screen or printer is in use.
QPaintDevice* measureDevice()
{
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = int(kLayoutPxPerMm * 1000 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return &device;
}

// Only two things are read from the format: the digits after the point and whether there is a
// comma. "#,##0.00" gives two decimals with grouping, "0.0" one decimal without it, and a format
// without a point gives none. The separators printed are those of the default locale.
QString formatNumber(double value, const QString& format)
{
    const int point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QLocale locale;
    if (!format.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString formatValue(const QVariant& value, const QString& format)
{
    // Decimals are tested by meta type before the switch, as a type registered at run time has no
    // constant to switch on. They are rounded as decimals and do not pass through a double.
    if (value.metaType() == QMetaType::fromType<db::Decimal>()) {
        const int point = format.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
        return value.value<db::Decimal>().rounded(decimals).toBrazilian(
            format.contains(QLatin1Char(',')));
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), format);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), format);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return formatNumber(value.toDouble(), format);
    default:
        return value.toString();
    }
}

// Splits text into lines that fit the width (millimetres); one run per line.
struct Run
{
    QString text;
    double top = 0;
    double height = 0;
    FontSpec font;
};

// A report uses a handful of fonts, and building a QFont with its metrics costs
// more than measuring with them: a layout keeps one of each per font.
class Measures
{
public:
    struct Font
    {
        FontSpec spec;
        QFont font;
        QFontMetricsF metrics;
    };

    // The returned reference stays valid while this object lives: the fonts are held by pointer,
    // so a growing vector moves the pointers and not the fonts.
    const Font& of(const FontSpec& spec)
    {
        for (const std::unique_ptr<Font>& f : m_fonts)
            if (f->spec == spec)
                return *f;
        const QFont font = layoutFont(spec);
        m_fonts.push_back(
            std::make_unique<Font>(Font{spec, font, QFontMetricsF(font, measureDevice())}));
        return *m_fonts.back();
    }
    double width(const FontSpec& spec, const QString& text)
    {
        return of(spec).metrics.horizontalAdvance(text) / kLayoutPxPerMm;
    }

private:
    std::vector<std::unique_ptr<Font>> m_fonts;
};

// Each line feed starts a paragraph, and QTextLayout breaks each paragraph at the given width. The
// tops run on across paragraphs, counted from the top of the text, and every line has the font's
// line spacing as its height.
std::vector<Run> wrap(const QString& text, const Measures::Font& measured, double width)
{
    std::vector<Run> runs;
    const FontSpec& spec = measured.spec;
    const QFont& font = measured.font;
    const double line = measured.metrics.lineSpacing() / kLayoutPxPerMm;
    double top = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, measureDevice());
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width * kLayoutPxPerMm);
            // A paragraph's own leading blanks are its indent; a later line's
            // blanks are only where the line was broken.
            QString linha = paragraph.mid(l.textStart(), l.textLength());
            if (l.textStart() == 0) {
                while (!linha.isEmpty() && linha.back().isSpace())
                    linha.chop(1);
            } else {
                // Without the trim, the blank at which a line was broken would shift centred or
                // right-aligned text.
                linha = linha.trimmed();
            }
            runs.push_back({linha, top, line, spec});
            top += line;
        }
        layout.endLayout();
        if (paragraph.isEmpty()) {
            runs.push_back({QString(), top, line, spec});
            top += line;
        }
    }
    return runs;
}

// Lets QTextDocument lay the HTML out, then reduces it to plain runs, one per line. A run has a
// single font, so a block takes the bold, italic and size of its first fragment, and formatting
// that changes further on in the block is not carried over. The family stays that of the control.
std::vector<Run> richRuns(const QString& html, const FontSpec& spec, double width)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(measureDevice());
    document.setDefaultFont(layoutFont(spec));
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(width * kLayoutPxPerMm);
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QRectF box = document.documentLayout()->blockBoundingRect(block);
        const QFont blockFont = block.charFormat().font();
        FontSpec f = spec;
        if (block.begin() != block.end()) {
            const QFont first = block.begin().fragment().charFormat().font();
            f.bold = first.bold();
            f.italic = first.italic();
            // A font sized in pixels, as the default one here is, reports a point size of -1; the
            // control's size is then kept.
            if (first.pointSizeF() > 0)
                f.pointSize = first.pointSizeF();
        } else {
            f.bold = blockFont.bold();
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine l = layout->lineAt(i);
            runs.push_back({block.text().mid(l.textStart(), l.textLength()).trimmed(),
                            (box.top() + l.y()) / kLayoutPxPerMm, l.height() / kLayoutPxPerMm, f});
        }
    }
    return runs;
}

} // namespace

QSizeF PageSetup::pageSize() const
{
    const QSizeF size = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Portrait ? size : size.transposed();
}

// Points become millimetres and then whole pixels: 8 pt is 2.82 mm, which at 10 pixels per mm
// rounds to 28. The size is kept at 1 or more because Qt refuses a pixel size of zero. Hinting and
// kerning are off so that text widths do not vary with the device's pixel grid or the pairs of
// letters.
QFont qfont(const FontSpec& spec, double pixelsPerMm)
{
    QFont font(spec.family);
    font.setPixelSize(std::max(1, int(spec.pointSize * 25.4 / 72.0 * pixelsPerMm + 0.5)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QFont layoutFont(const FontSpec& font)
{
    return qfont(font, kLayoutPxPerMm);
}

// Builds the metrics anew at each call; a running layout uses Measures for the same result without
// that cost.
double textWidth(const FontSpec& font, const QString& text)
{
    return QFontMetricsF(layoutFont(font), measureDevice()).horizontalAdvance(text) /
           kLayoutPxPerMm;
}

double lineHeight(const FontSpec& font)
{
    return QFontMetricsF(layoutFont(font), measureDevice()).lineSpacing() / kLayoutPxPerMm;
}

Control* Band::control(const QString& controlName)
{
    for (Control& c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

// Each band is followed by its child, footer and header, each with their own in turn, so the order
// is not the printing order. The recursion ends only at null links, so bands must not form a loop.
// The pointers are borrowed from the report and last as long as it keeps the bands.
std::vector<Band*> Report::allBands()
{
    std::vector<Band*> bands;
    std::function<void(const std::shared_ptr<Band>&)> add = [&](const std::shared_ptr<Band>& b) {
        if (!b)
            return;
        bands.push_back(b.get());
        add(b->child);
        add(b->footer);
        add(b->header);
    };
    for (const auto& b : {titleBand, pageHeader, columnHeader, detail, summary, pageFooter})
        add(b);
    for (const auto& b : groups)
        add(b);
    for (const auto& b : subDetails)
        add(b);
    return bands;
}

// With duplicate names the first band in the order of allBands is found.
Band* Report::band(const QString& name)
{
    for (Band* b : allBands())
        if (b->name == name)
            return b;
    return nullptr;
}

Control* Report::control(const QString& name)
{
    for (Band* b : allBands())
        if (Control* c = b->control(name))
            return c;
    return nullptr;
}

// Looks at each control's visible flag as it stands at the time of the call and ignores whether
// the band itself is visible.
bool Report::needsPageCount()
{
    for (Band* b : allBands())
        for (const Control& c : b->controls)
            if (c.visible && c.kind == ControlKind::SystemData &&
                c.system == SystemDataKind::PageCount)
                return true;
    return false;
}

double Report::printableWidth() const
{
    return page.pageSize().width() - page.margins.left() - page.margins.right();
}

// One run through the report's data.
struct Layout::Pass
{
    Report& report;
    bool counting;
    // The total that page count controls print, known only once a counting pass has ended.
    int pageCount;
    Document doc;
    // Read once per pass, so that every page shows the same date and time, however long the run
    // takes.
    QDateTime now = db::Clock::instance().now();
    int pageNo = 0;
    double y = 0;
    // The lowest position the body may use on this page: the bottom margin and the page footer are
    // already taken off.
    double bottom = 0;
    // Where the body starts under the headers. A y still at this position means that the page has
    // no body content yet, and a further page break would only leave it blank.
    double bodyTop = 0;
    bool footerPrints = false;
    enum class Phase { Start, Rows, Finish, Done } phase = Phase::Start;
    int rowsDone = 0;
    int rowsTotal = 0;
    // The break values of the row printed last, compared with those of the next row to find the
    // groups that ended.
    QVariantList groupValues;
    Measures measures;

    Pass(Report& r, bool c, int total) : report(r), counting(c), pageCount(total) {}

    struct Built
    {
        double height = 0;
        std::vector<Item> items;
        // Where a band may not be cut (top, bottom): the lines of stretching memos
        // and rich text, and every other control as designed. Both passes see the
        // same, so that counting finds the pages the real run makes.
        std::vector<std::pair<double, double>> lines;
        std::vector<std::pair<double, double>> blocks;
    };

    QString systemText(const Control& c) const
    {
        switch (c.system) {
        case SystemDataKind::PageNumber:
            return QString::number(pageNo);
        case SystemDataKind::PageCount:
            return QString::number(pageCount);
        case SystemDataKind::Date:
            return QLocale().toString(now.date(),
                                      c.format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : c.format);
        case SystemDataKind::Time:
            return QLocale().toString(now.time(),
                                      c.format.isEmpty() ? QStringLiteral("HH:mm:ss") : c.format);
        case SystemDataKind::DateTime:
            return QLocale().toString(
                now, c.format.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : c.format);
        }
        return {};
    }

    static QVariant fieldValue(db::DataSet* ds, const QString& name)
    {
        if (!ds || !ds->isActive() || ds->isEmpty() || !ds->hasField(name))
            return {};
        return ds->field(name).value();
    }

    // Without a format, or for a null value, the field's own display text is used. A missing,
    // closed or empty data set and an unknown field give an empty text, so a band can be printed
    // without data.
    static QString fieldText(db::DataSet* ds, const Control& c)
    {
        if (!ds || !ds->isActive() || ds->isEmpty() || !ds->hasField(c.field))
            return {};
        db::Field f = ds->field(c.field);
        if (c.format.isEmpty() || f.isNull())
            return f.displayText();
        return formatValue(f.value(), c.format);
    }

    Item textItem(const Control& c, const QString& text)
    {
        Item item;
        item.name = c.name;
        item.rect = c.rect;
        // Only left-aligned text grows, since its left edge can stay where it was designed. It
        // never gets narrower than the control.
        if (c.autoSize && (c.alignment & 0x0f) == 0x0001)
            item.rect.setWidth(std::max(c.rect.width(), measures.width(c.font, text)));
        item.text = text;
        item.font = c.font;
        item.alignment = c.alignment;
        return item;
    }

    // Turns a band into items positioned relative to the band, and finds its real height. It draws
    // nothing on the page and does not move y, so print can call it again after a page change to
    // refresh page numbers and expressions.
    Built build(Band& band, db::DataSet* ds)
    {
        Built b;
        b.height = band.height;
        for (const Control& c : band.controls) {
            if (!c.visible)
                continue;
            if (!c.stretch)
                b.blocks.emplace_back(c.rect.top(), c.rect.bottom());
            // Counting needs only the band's height, which only stretching text changes.
            if (counting && !c.stretch)
                continue;
            switch (c.kind) {
            case ControlKind::Label:
                b.items.push_back(textItem(c, c.text));
                break;
            case ControlKind::DataField:
                b.items.push_back(textItem(c, fieldText(ds, c)));
                break;
            case ControlKind::Expression:
                b.items.push_back(textItem(c, c.expression ? c.expression() : QString()));
                break;
            case ControlKind::SystemData:
                b.items.push_back(textItem(c, systemText(c)));
                break;
            case ControlKind::Memo:
            case ControlKind::RichText: {
                const QString text = c.field.isEmpty() ? c.text : fieldText(ds, c);
                const std::vector<Run> runs = c.kind == ControlKind::Memo
                                                  ? wrap(text, measures.of(c.font), c.rect.width())
                                                  : richRuns(text, c.font, c.rect.width());
                double used = 0;
                for (const Run& run : runs) {
                    // A memo of fixed height shows whole lines only: the first that would pass its
                    // lower edge ends the text. The 0.01 mm absorbs rounding in the line heights.
                    if (!c.stretch && run.top + run.height > c.rect.height() + 0.01)
                        break;
                    // Set before blank lines are skipped, so that they still take up height
                    // although they make no item.
                    used = run.top + run.height;
                    if (run.text.isEmpty())
                        continue;
                    Item item;
                    item.name = c.name;
                    item.rect =
                        QRectF(c.rect.left(), c.rect.top() + run.top, c.rect.width(), run.height);
                    item.text = run.text;
                    item.font = run.font;
                    item.alignment = c.alignment;
                    if (c.stretch)
                        b.lines.emplace_back(item.rect.top(), item.rect.bottom());
                    b.items.push_back(std::move(item));
                }
                // The designed gap under the memo is kept. In a band 20 mm high with a memo from 5
                // to 10, text using 30 mm gives 5 + 30 + (20 - 10) = 45. With several such memos
                // the tallest result wins.
                if (c.stretch)
                    b.height =
                        std::max(b.height, c.rect.top() + used + (band.height - c.rect.bottom()));
                break;
            }
            case ControlKind::Image: {
                Item item;
                item.kind = ItemKind::Image;
                item.name = c.name;
                item.rect = c.rect;
                if (!counting)
                    item.image = c.field.isEmpty()
                                     ? c.image
                                     : image::decodePhoto(fieldValue(ds, c.field).toByteArray());
                // In the real run an empty or undecodable photo leaves no item behind.
                if (!item.image.isNull() || counting)
                    b.items.push_back(std::move(item));
                break;
            }
            case ControlKind::Line:
            case ControlKind::Shape: {
                Item item;
                item.name = c.name;
                item.rect = c.rect;
                item.kind = c.shape == ShapeKind::Ellipse     ? ItemKind::Ellipse
                            : c.shape == ShapeKind::Rectangle ? ItemKind::Rect
                                                              : ItemKind::Line;
                // A line is drawn from corner to corner of its rectangle, so one side is reduced
                // to zero to make it exactly horizontal or vertical.
                if (c.kind == ControlKind::Line || c.shape == ShapeKind::HorizontalLine)
                    item.rect.setHeight(0);
                else if (c.shape == ShapeKind::VerticalLine)
                    item.rect.setWidth(0);
                if (item.kind == ItemKind::Line)
                    item.kind = ItemKind::Line;
                else if (c.fill.isValid())
                    item.fill = item.color = c.fill;
                b.items.push_back(std::move(item));
                break;
            }
            case ControlKind::Barcode:
            case ControlKind::Chart: {
                Item item;
                item.kind = ItemKind::Picture;
                item.name = c.name;
                item.rect = c.rect;
                if (c.kind == ControlKind::Barcode)
                    item.text = c.field.isEmpty() ? c.text : fieldText(ds, c);
                // Recording pictures is left to the real run, as the counting pass keeps no items.
                if (!counting)
                    item.picture =
                        c.kind == ControlKind::Barcode
                            ? barcodePicture(c.barcodeSymbology, item.text, c.rect.size(),
                                             c.barcodeText)
                            : chartPicture(c.chart ? c.chart() : ChartData(), c.rect.size());
                b.items.push_back(std::move(item));
                break;
            }
            }
        }
        return b;
    }

    // Places the band's items that start within [from, to), band position from at top.
    void place(Built& built, double top, double from = 0,
               double to = std::numeric_limits<double>::infinity())
    {
        // The counting pass needs the page to exist but not its contents.
        if (counting)
            return;
        const double left = report.page.margins.left();
        for (Item& item : built.items) {
            const double at = item.rect.top();
            // An item belongs to the part in which it starts, and one starting exactly at the cut
            // goes to the next part, so no item is placed twice or lost between parts.
            if (at < from - kEpsilon || at >= to - kEpsilon)
                continue;
            // The moved-from item keeps its band position, so a later part skips it.
            Item& placed = doc.pages.back().items.emplace_back(std::move(item));
            // From band to page coordinates: for a part starting at band position 40 and placed at
            // 20 on the page, an item at 50 lands at 30.
            placed.rect.translate(left, top - from);
        }
    }

    // Where a band may be cut at most space below from: nothing crosses the
    // cut, and at least one memo line lies above it; from when none does.
    static double cut(const Built& built, double from, double space)
    {
        double at = from + space;
        const auto crossed = [&](const std::pair<double, double>& span) {
            if (span.first >= from - kEpsilon && span.first < at - kEpsilon &&
                span.second > at + kEpsilon) {
                at = span.first;
                return true;
            }
            return false;
        };
        // Moving the cut up can make it cross a span already checked, so the spans are gone
        // through until none moves it. With 30 mm of space, lines at 22-26 and 28-32 and a block
        // at 25-29, the cut goes from 30 to 28 and 25, then to 22 in the second round. It only
        // ever moves up, so the loop ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto* spans : {&built.lines, &built.blocks})
                for (const auto& span : *spans)
                    moved = crossed(span) || moved;
        }
        // A band without stretching text is therefore never cut, and its caller moves it whole.
        const bool lineFits =
            std::any_of(built.lines.begin(), built.lines.end(), [&](const auto& line) {
                return line.first >= from - kEpsilon && line.second <= at + kEpsilon;
            });
        return lineFits ? at : from;
    }

    // Whether anything of the band starts at or below the position.
    static bool startsFrom(const Built& built, double at)
    {
        for (const auto* spans : {&built.lines, &built.blocks})
            for (const auto& span : *spans)
                if (span.first >= at - kEpsilon)
                    return true;
        return false;
    }

    // Whether a band's content may change when it moves to another page.
    static bool showsPage(const Band& band)
    {
        // Labels, fields and memos depend on the row and not on the page, so bands with only those
        // need no second build.
        return std::any_of(band.controls.begin(), band.controls.end(), [](const Control& c) {
            return c.visible &&
                   (c.kind == ControlKind::SystemData || c.kind == ControlKind::Expression);
        });
    }

    // A band with its events and child; fixed bands (page header and footer) never break.
    void print(Band& band, db::DataSet* ds, bool fixed = false)
    {
        // The event runs before the band is built, so that changes it makes to controls are
        // printed, and it can also override the visible flag. A band that is not printed skips its
        // child and its after-print event too.
        bool doPrint = band.visible;
        if (band.beforePrint)
            band.beforePrint(band, doPrint);
        if (!doPrint)
            return;
        Built built = build(band, ds);
        // Fixed bands skip both page-break checks because they are printed while a page is being
        // opened or closed; a break there would start another page from within. A band already at
        // the top of the body is not moved either, since a new page would give it no more room.
        if (!fixed && band.keepTogether && y + built.height > bottom + kEpsilon &&
            y > bodyTop + kEpsilon) {
            newPage();
            if (showsPage(band))
                built = build(band, ds);
        }
        // A band taller than the space left moves to a new page, or, when lines
        // of a stretching memo fit, leaves them here and goes on with the rest.
        double from = 0;
        // With y at 250, bottom at 280 and a band 100 mm high, there is space for 30. If the cut
        // falls at 28, that part is placed here, a page is opened and the remaining 72 mm are
        // tried there.
        while (!fixed && y + built.height - from > bottom + kEpsilon) {
            const double at = cut(built, from, bottom - y);
            // Blank memo lines are not recorded as spans, so they count as leftover margin too.
            // After this break y ends below bottom, and the next band with any height then opens
            // the new page.
            if (at > from + kEpsilon && !startsFrom(built, at))
                break; // only the band's bottom margin is left over
            if (at > from + kEpsilon) {
                place(built, y, from, at);
                from = at;
            } else if (y <= bodyTop + kEpsilon) {
                break; // nothing fits even a new page: it prints as it is
            }
            newPage();
            // The fresh items include those already placed on the page before; from keeps them
            // from being placed again.
            if (showsPage(band))
                built = build(band, ds);
        }
        place(built, y, from);
        y += built.height - from;
        // Published before the after-print event, so that the event can read where the band ended.
        report.bandBottom = y;
        if (band.afterPrint)
            band.afterPrint(band);
        if (band.child)
            print(*band.child, ds, fixed);
    }

    // The footer's height with its children as they will print on this page.
    double footerHeight()
    {
        // Runs the same before-print events and build as the real printing, because they can hide
        // or stretch a band. These events thus run once when the page opens and again when the
        // footer prints.
        double h = 0;
        for (Band* b = report.pageFooter.get(); b; b = b->child.get()) {
            bool doPrint = b->visible;
            if (b->beforePrint)
                b->beforePrint(*b, doPrint);
            // Children print only after their parent does, so the chain ends at the first hidden
            // band.
            if (!doPrint)
                break;
            h += build(*b, nullptr).height;
        }
        return h;
    }

    void openPage()
    {
        // Raised before anything is built, so that headers, and the footer being measured, see the
        // number of the new page.
        ++pageNo;
        const QSizeF size = report.page.pageSize();
        doc.pages.push_back(Page{size, {}});
        y = report.page.margins.top();
        // The footer's space is reserved before any band is printed, since the breaks depend on
        // bottom. This also holds on a last page that will not show the footer, as it is not yet
        // known to be the last.
        bottom = size.height() - report.page.margins.bottom();
        if (report.pageFooter)
            bottom -= footerHeight();
        bodyTop = y;
        if (report.pageHeader && (pageNo > 1 || report.firstPageHeader))
            print(*report.pageHeader, report.dataSet, true);
        if (pageNo == 1 && report.titleBand)
            print(*report.titleBand, report.dataSet, true);
        if (report.columnHeader)
            print(*report.columnHeader, report.dataSet, true);
        // Set again once the headers have moved y, so that a page with only headers counts as
        // empty.
        bodyTop = y;
    }

    void closePage(bool last)
    {
        // The page-end event gets the page with its body complete but without its footer, which is
        // then printed in the space kept for it.
        if (report.pageEnd)
            report.pageEnd(doc.pages.back());
        if (report.pageFooter && (!last || report.lastPageFooter)) {
            y = bottom;
            print(*report.pageFooter, report.dataSet, true);
        }
    }

    void newPage()
    {
        closePage(false);
        openPage();
    }

    void groupFooters(std::size_t from)
    {
        // Innermost group first: with three groups and from at 1, the footers of 2 and then 1
        // print. Testing before the decrement keeps the unsigned index from wrapping below zero.
        for (std::size_t g = report.groups.size(); g-- > from;)
            if (report.groups[g]->footer)
                print(*report.groups[g]->footer, report.dataSet);
    }

    // The nominal height of the group headers from g on and the detail row under them.
    double keptHeight(std::size_t g) const
    {
        // Designed heights are used, so a header or detail that stretches may need more than this.
        double h = report.detail && report.detail->visible ? report.detail->height : 0;
        for (; g < report.groups.size(); ++g)
            if (report.groups[g]->visible)
                h += report.groups[g]->height;
        return h;
    }

    // Finds the outermost group whose value changed and ends that group and all those inside it.
    // Grouped by state and then city, a new city gives level 1 and a new state level 0, which
    // restarts the cities even if the city has the same name.
    void row()
    {
        db::DataSet* ds = report.dataSet;
        std::size_t level = report.groups.size();
        QVariantList values;
        // Taken while the data set is on the new row, before the step back for the footers.
        for (const auto& g : report.groups)
            values.append(g->breakValue ? g->breakValue() : QVariant());
        if (rowsDone == 0) {
            level = 0;
        } else {
            for (std::size_t g = 0; g < report.groups.size(); ++g)
                if (values[int(g)] != groupValues[int(g)]) {
                    level = g;
                    break;
                }
            if (level < report.groups.size()) {
                // Footers show the group that has just ended, so its last row is made current
                // while they print. The following next returns to the new row and must stay paired
                // with it.
                ds->prior();
                groupFooters(level);
                ds->next();
            }
        }
        groupValues = values;
        for (std::size_t g = level; g < report.groups.size(); ++g) {
            Band& header = *report.groups[g];
            if (header.newPage && y > bodyTop + 0.001)
                newPage();
            else if (header.keepWithNext && y > bodyTop + 0.001 &&
                     y + keptHeight(g) > bottom + kEpsilon)
                newPage();
            print(header, ds);
        }
        if (report.detail)
            print(*report.detail, ds);
        for (const auto& sub : report.subDetails) {
            // Called before the sub-detail's data set is looked at, so that it can set up the rows
            // belonging to the current master row.
            if (sub->masterRow)
                sub->masterRow();
            db::DataSet* rows = sub->dataSet;
            // Without rows, neither the sub-detail's header nor its footer prints.
            if (!rows || !rows->isActive() || rows->isEmpty())
                continue;
            if (sub->header)
                print(*sub->header, rows);
            for (rows->first(); !rows->eof(); rows->next())
                print(*sub, rows);
            if (sub->footer)
                print(*sub->footer, rows);
        }
    }

    // Handles at most budget master rows and returns, so that a caller can work in between. The
    // phases follow on within one call: the last row's call also prints the summary and closes the
    // last page.
    void step(int budget)
    {
        db::DataSet* ds = report.dataSet;
        if (phase == Phase::Start) {
            if (report.beforeRun)
                report.beforeRun();
            // Counted after the before-run event, which may change the data. The data set is put
            // on its first row before the page opens, because the headers read their fields from
            // it.
            rowsTotal = ds ? ds->recordCount() : 1;
            if (ds)
                ds->first();
            openPage();
            phase = Phase::Rows;
        }
        if (phase == Phase::Rows) {
            // A report without a data set prints its detail band once.
            if (!ds) {
                if (report.detail)
                    print(*report.detail, nullptr);
                rowsDone = 1;
                phase = Phase::Finish;
            } else {
                for (int i = 0; i < budget && !ds->eof() && !ds->isEmpty(); ++i) {
                    row();
                    ++rowsDone;
                    ds->next();
                }
                if (ds->eof() || ds->isEmpty()) {
                    if (rowsDone > 0) {
                        // The loop left the data set past its end; the closing footers need the
                        // last row's values. With no rows there are no groups to close, but the
                        // headers and the summary still print.
                        ds->last();
                        groupFooters(0);
                    }
                    phase = Phase::Finish;
                }
            }
        }
        if (phase == Phase::Finish) {
            if (report.summary)
                print(*report.summary, ds);
            closePage(true);
            phase = Phase::Done;
        }
    }
};

Layout::Layout(Report& report) : m_report(report)
{
    startPass(report.needsPageCount());
}

Layout::~Layout() = default;

// Starts from a fresh Pass, so the second run repeats the report's events, including the
// before-run one, and reads the data from the first row again.
void Layout::startPass(bool counting)
{
    m_counting = counting;
    m_pass = std::make_unique<Pass>(m_report, counting, m_pageCount);
    m_pass->doc.title = m_report.title;
}

// The end of the counting pass does not end the layout: the real pass is set up and false is
// returned, so that the caller goes on calling. Further calls after the end do nothing.
bool Layout::step(int rows)
{
    if (m_done)
        return true;
    m_pass->step(rows);
    if (m_pass->phase == Pass::Phase::Done) {
        if (m_counting) {
            m_pageCount = m_pass->doc.pageCount();
            startPass(false);
        } else {
            m_done = true;
        }
    }
    return m_done;
}

bool Layout::done() const
{
    return m_done;
}

int Layout::percent() const
{
    const int total = std::max(1, m_pass->rowsTotal);
    const int share = std::min(100, m_pass->rowsDone * 100 / total);
    if (m_done)
        return 100;
    // Each of the two passes takes half the scale: 30 of 120 rows is 12 while counting and 62 in
    // the real pass.
    if (m_report.needsPageCount())
        return m_counting ? share / 2 : 50 + share / 2;
    return std::min(99, share);
}

const Document& Layout::document() const
{
    static const Document empty;
    // The counting pass has pages without items, so an empty document is shown instead. During the
    // real pass this already returns the pages made so far, the last of them still unfinished.
    return m_counting ? empty : m_pass->doc;
}

// Moves the pages out, so it is to be called once, after step has returned true; the layout's own
// document no longer holds them afterwards.
Document Layout::take()
{
    return std::move(m_pass->doc);
}

Document layOut(Report& report)
{
    Layout layout(report);
    while (!layout.step(1000)) {
    }
    return layout.take();
}

// Runs one counting pass by itself, with a budget large enough to take the rows in one step. The
// report's events run and its data set is moved, just as in a real layout.
int countPages(Report& report)
{
    Layout::Pass pass(report, true, 0);
    while (pass.phase != Layout::Pass::Phase::Done)
        pass.step(1 << 30);
    return pass.doc.pageCount();
}

} // namespace report
