#pragma once

#include "platform/report/pagemodel.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class DataSet;
}

namespace report {

struct PageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10}; // millimetres
    QSizeF pageSize() const;           // millimetres, oriented
};

enum class ControlKind {
    Label,
    DataField,
    Expression,
    SystemData,
    Memo,
    RichText,
    Image,
    Line,
    Shape,
    Barcode,
    Chart
};
enum class SystemDataKind { PageNumber, PageCount, Date, Time, DateTime };
enum class ShapeKind { Rectangle, Ellipse, HorizontalLine, VerticalLine };

struct ChartData
{
    enum class Kind { Bar, Pie };
    Kind kind = Kind::Bar;
    QString title;
    QStringList categories;
    QList<double> values;
    bool percentMarks = false; // each point marked with its share of the total
};

// One control of a band; lengths in millimetres from the band's top-left.
struct Control
{
    QString name;
    ControlKind kind = ControlKind::Label;
    QRectF rect;
    FontSpec font;
    int alignment = 0x0001 | 0x0080;
    QString text;         // labels, memos and rich text (HTML); a barcode's data
    QString field;        // data fields, images from a blob, a barcode's data
    QString format;       // data fields: "#,##0.00", "dd/MM/yyyy"; system data: a date format
    bool stretch = false; // memos and rich text grow the band
    bool autoSize = true; // labels take their text's width
    bool visible = true;
    SystemDataKind system = SystemDataKind::PageNumber;
    ShapeKind shape = ShapeKind::Rectangle;
    int barcodeSymbology = 20; // zint's Code 128
    bool barcodeText = true;   // the human-readable digits under the bars
    // Shapes: filled and outlined in this colour (a white one hides what lies
    // under it); invalid: outlined only.
    QColor fill;
    std::function<QString()> expression;
    std::function<ChartData()> chart;
    QImage image; // a fixed picture (logos); empty: read from the field's blob
};

enum class BandKind {
    Title,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    SubDetail,
    GroupFooter,
    Summary,
    PageFooter,
    Child
};

struct Band
{
    QString name;
    BandKind kind = BandKind::Detail;
    double height = 5;
    bool visible = true;
    std::vector<Control> controls;
    // Events: beforePrint may hide the band or change its controls.
    std::function<void(Band&, bool& print)> beforePrint;
    std::function<void(Band&)> afterPrint;
    std::shared_ptr<Band> child; // prints right after this band
    // Group headers: the value whose change starts a group, the footer, a new page.
    std::function<QVariant()> breakValue;
    std::shared_ptr<Band> footer;
    bool newPage = false;
    // Group headers: a new page first unless the detail's first row fits under it.
    bool keepWithNext = false;
    // Not cut across pages: a new page first unless the whole band fits.
    bool keepTogether = false;
    // Sub-details: their rows, read again per master row, with their own header and footer.
    db::DataSet* dataSet = nullptr;
    std::function<void()> masterRow; // positions or reopens dataSet for the master's row
    std::shared_ptr<Band> header;

    Control* control(const QString& name);
    Control& add(Control control)
    {
        controls.push_back(std::move(control));
        return controls.back();
    }
};

// A banded report: page set-up, bands and the dataset the detail runs on.
class Report : public QObject
{
    Q_OBJECT

public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    QString title;
    PageSetup page;
    db::DataSet* dataSet = nullptr; // null: the detail prints once
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    bool printIfEmpty = true;

    std::shared_ptr<Band> titleBand, pageHeader, columnHeader, detail, summary, pageFooter;
    std::vector<std::shared_ptr<Band>> groups;     // headers, outermost first
    std::vector<std::shared_ptr<Band>> subDetails; // after each detail row

    // The named band anywhere in the report (children, footers included), or null.
    Band* band(const QString& name);
    // The named control of any band, or null.
    Control* control(const QString& name);
    // Whether a control shows the page count: then a counting pass runs first.
    bool needsPageCount();
    // The printable width (page minus margins) in millimetres.
    double printableWidth() const;

    // Called before each layout pass (data read again).
    std::function<void()> beforeRun;
    // Called as each page closes, before its footer: may add items to it.
    std::function<void(Page&)> pageEnd;
    // While a band's afterPrint runs: where the band ended, millimetres from the page top.
    double bandBottom = 0;

private:
    std::vector<Band*> allBands();
};

// Text is laid out at a fine resolution, so that widths do not depend on the
// screen, with fonts of whole pixels at that resolution. Every device draws
// text with these same fonts, scaled: its widths are the ones laid out.
inline constexpr double kLayoutPxPerMm = 1200.0 / 25.4;
QFont layoutFont(const FontSpec& font);
// Text measurement in millimetres with the report's named fonts.
double textWidth(const FontSpec& font, const QString& text);
double lineHeight(const FontSpec& font);
QFont qfont(const FontSpec& font, double pixelsPerMm);

// Lays a report out into pages in slices, so that a window stays responsive.
// A report with the page count runs twice: once counting, then for good.
class Layout
{
public:
    explicit Layout(Report& report);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Lays out up to rows detail rows; true when the document is complete.
    bool step(int rows);
    bool done() const;
    int percent() const; // progress of the run, 0-100
    // The pages finished so far (the counting pass shows none).
    const Document& document() const;
    Document take();

    struct Pass;

private:
    Report& m_report;
    std::unique_ptr<Pass> m_pass;
    int m_pageCount = 0;
    bool m_counting = false;
    bool m_done = false;
    void startPass(bool counting);
};

// The whole layout at once.
Document layOut(Report& report);
// The number of pages the report makes (a complete counting run).
int countPages(Report& report);

} // namespace report
