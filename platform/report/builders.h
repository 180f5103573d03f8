#pragma once

// Builders for report descriptions, so that a band and its controls read as
// one expression each:
//
//   report::band(QStringLiteral("DetailBand1"), report::BandKind::Detail, 5,
//                {report::dataField(QStringLiteral("QRDBTextNome"), QStringLiteral("Nome"))
//                     .at(0, 0.5, 95),
//                 report::dataField(QStringLiteral("QRDBTextInicio"), QStringLiteral("Inicio"))
//                     .at(97, 0.5, 35)
//                     .format(QStringLiteral("dd/MM/yyyy"))});

#include "platform/report/report.h"

#include <initializer_list>
#include <optional>

namespace report {

// A control being described; it becomes a Control where one is expected.
// Lengths in millimetres; the size is settled last, from the final font and text.
class ControlBuilder
{
public:
    explicit ControlBuilder(Control control) : m_control(std::move(control)) {}

    // At x, y, as wide as its text and one line of its font high; a label keeps
    // growing with its text.
    ControlBuilder& at(double x, double y);
    // At x, y with a fixed width (no growing), one line of its font high.
    ControlBuilder& at(double x, double y, double width);
    ControlBuilder& at(double x, double y, double width, double height);

    ControlBuilder& points(double size);
    ControlBuilder& bold(bool on = true);
    ControlBuilder& align(Qt::Alignment alignment);
    ControlBuilder& format(const QString& format);
    ControlBuilder& autoSize(bool on);
    ControlBuilder& stretch(bool on = true);
    ControlBuilder& visible(bool on);

    Control build() const;
    // Implicit, so that a builder stands wherever a control is expected.
    operator Control() const { return build(); }

private:
    Control m_control;
    bool m_fitWidth = false;
    std::optional<double> m_height;
};

// A fixed text.
ControlBuilder label(const QString& name, const QString& text = {});
// A field of the band's dataset, shown through format when one is given.
ControlBuilder dataField(const QString& name, const QString& field);
// The page number, page count, date or time; format applies to dates and times.
ControlBuilder systemData(const QString& name, SystemDataKind kind);
// A text computed when the band prints.
ControlBuilder expression(const QString& name, std::function<QString()> value);
// Text that wraps in its width; with stretch() it grows the band.
ControlBuilder memo(const QString& name, const QString& text = {});
ControlBuilder richText(const QString& name, const QString& html);
// A fixed picture (logos), or one read from a blob field.
ControlBuilder picture(const QString& name, const QImage& image = {});
ControlBuilder imageField(const QString& name, const QString& field);
ControlBuilder shape(const QString& name, ShapeKind kind);
// A horizontal line of width millimetres.
ControlBuilder line(const QString& name, double x, double y, double width);
ControlBuilder barcode(const QString& name, const QString& data);
ControlBuilder chart(const QString& name, std::function<ChartData()> data);

// Where a value starts on its caption's line: after the caption's text and a
// space of its font, so that the two never run together.
double afterCaption(const Control& caption);

// A band of a kind and height with its controls.
std::shared_ptr<Band> band(const QString& name, BandKind kind, double height,
                           std::initializer_list<Control> controls = {});

// One column of a list: its bold title in the column header over its field in
// the detail band, named QRLabel<name> and QRDBText<name>.
struct ListColumn
{
    const char* name; // UTF-8, as the texts below
    const char* title;
    const char* field;
    double x = 0;
    double width = 0;
    const char* format = "";
};

// Gives the report the column header ("ColumnHeaderBand1") and detail
// ("DetailBand1") bands of a list with these columns.
void listColumns(Report& report, std::initializer_list<ListColumn> columns, double headerHeight = 6,
                 double detailHeight = 5);

} // namespace report
