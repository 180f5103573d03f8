/*
 * Describes report controls and bands through chained calls. Each factory fills a Control with its
 * name, its kind and one more member and wraps it in a ControlBuilder; the setters then change
 * that control, and build settles its width and height at the end. band gathers finished controls,
 * and listColumns combines both to lay out a whole list. Among the at calls the last one decides
 * the size.
 */
#include "platform/report/builders.h"

namespace report {

// Only the position is stored; the width waits for build, and a height given by an earlier call is
// forgotten. autoSize is left as it was.
ControlBuilder& ControlBuilder::at(double x, double y)
{
    m_control.rect.moveTo(x, y);
    m_fitWidth = true;
    m_height.reset();
    return *this;
}

// The zero height is a placeholder that build replaces. Since autoSize is switched off here, a
// call to autoSize(true) has to come after this one to have effect.
ControlBuilder& ControlBuilder::at(double x, double y, double width)
{
    m_control.rect = QRectF(x, y, width, 0);
    m_control.autoSize = false;
    m_fitWidth = false;
    m_height.reset();
    return *this;
}

ControlBuilder& ControlBuilder::at(double x, double y, double width, double height)
{
    // Has to run before m_height is set, because the three-argument form resets it.
    at(x, y, width);
    m_height = height;
    return *this;
}

ControlBuilder& ControlBuilder::points(double size)
{
    m_control.font.pointSize = size;
    return *this;
}

ControlBuilder& ControlBuilder::bold(bool on)
{
    m_control.font.bold = on;
    return *this;
}

ControlBuilder& ControlBuilder::align(Qt::Alignment alignment)
{
    m_control.alignment = int(alignment);
    return *this;
}

ControlBuilder& ControlBuilder::format(const QString& format)
{
    m_control.format = format;
    return *this;
}

ControlBuilder& ControlBuilder::autoSize(bool on)
{
    m_control.autoSize = on;
    return *this;
}

ControlBuilder& ControlBuilder::stretch(bool on)
{
    m_control.stretch = on;
    return *this;
}

ControlBuilder& ControlBuilder::visible(bool on)
{
    m_control.visible = on;
    return *this;
}

// Works on a copy, so the builder can be changed and built again. Measuring this late lets points
// or bold follow at in the chain and still count for the width and the line height.
Control ControlBuilder::build() const
{
    Control c = m_control;
    if (m_fitWidth)
        c.rect.setWidth(textWidth(c.font, c.text));
    // Tests whether a height was given, not its value, so the explicit 0 of line stays 0 instead
    // of becoming a line of text.
    c.rect.setHeight(m_height ? *m_height : lineHeight(c.font));
    return c;
}

// Needs a built control, whose left edge and font are final. With the left edge at 10 and the
// caption plus its space measuring 12, the value starts at 22.
double afterCaption(const Control& caption)
{
    return caption.rect.left() + textWidth(caption.font, caption.text + QLatin1Char(' '));
}

namespace {

// A control of a kind with one more of its members set.
template <class T, class V>
ControlBuilder control(ControlKind kind, const QString& name, T Control::*member, V&& value)
{
    // Members not set here keep the defaults of Control. The member pointer picks the one that
    // varies, such as text for a label or field for a data field.
    Control c;
    c.name = name;
    c.kind = kind;
    c.*member = std::forward<V>(value);
    return ControlBuilder(std::move(c));
}

} // namespace

ControlBuilder label(const QString& name, const QString& text)
{
    return control(ControlKind::Label, name, &Control::text, text);
}

ControlBuilder dataField(const QString& name, const QString& field)
{
    return control(ControlKind::DataField, name, &Control::field, field);
}

ControlBuilder systemData(const QString& name, SystemDataKind kind)
{
    return control(ControlKind::SystemData, name, &Control::system, kind);
}

// The function is stored, not called, so whatever it captures by reference must still exist when
// it is called later.
ControlBuilder expression(const QString& name, std::function<QString()> value)
{
    return control(ControlKind::Expression, name, &Control::expression, std::move(value));
}

ControlBuilder memo(const QString& name, const QString& text)
{
    return control(ControlKind::Memo, name, &Control::text, text);
}

ControlBuilder richText(const QString& name, const QString& html)
{
    return control(ControlKind::RichText, name, &Control::text, html);
}

ControlBuilder picture(const QString& name, const QImage& image)
{
    return control(ControlKind::Image, name, &Control::image, image);
}

// Shares its kind with picture; the two differ in whether field or image is set.
ControlBuilder imageField(const QString& name, const QString& field)
{
    return control(ControlKind::Image, name, &Control::field, field);
}

ControlBuilder shape(const QString& name, ShapeKind kind)
{
    return control(ControlKind::Shape, name, &Control::shape, kind);
}

ControlBuilder line(const QString& name, double x, double y, double width)
{
    // at returns a reference to the temporary builder, so the move fills the result from it before
    // the temporary is destroyed.
    return std::move(shape(name, ShapeKind::HorizontalLine).at(x, y, width, 0));
}

ControlBuilder barcode(const QString& name, const QString& data)
{
    return control(ControlKind::Barcode, name, &Control::text, data);
}

ControlBuilder chart(const QString& name, std::function<ChartData()> data)
{
    return control(ControlKind::Chart, name, &Control::chart, std::move(data));
}

std::shared_ptr<Band> band(const QString& name, BandKind kind, double height,
                           std::initializer_list<Control> controls)
{
    auto b = std::make_shared<Band>();
    b->name = name;
    b->kind = kind;
    b->height = height;
    b->controls.assign(controls.begin(), controls.end());
    return b;
}

void listColumns(Report& report, std::initializer_list<ListColumn> columns, double headerHeight,
                 double detailHeight)
{
    // Both bands are new, so a column header or detail band already in the report is replaced, not
    // extended.
    report.columnHeader =
        band(QStringLiteral("ColumnHeaderBand1"), BandKind::ColumnHeader, headerHeight);
    report.detail = band(QStringLiteral("DetailBand1"), BandKind::Detail, detailHeight);
    for (const ListColumn& c : columns) {
        const QString nome = QString::fromUtf8(c.name);
        report.columnHeader->add(label(QStringLiteral("QRLabel") + nome, QString::fromUtf8(c.title))
                                     .at(c.x, 1, c.width)
                                     .bold());
        // Title and field share x and width, which keeps each value under its heading; the fixed
        // width also turns off growing into the next column.
        report.detail->add(dataField(QStringLiteral("QRDBText") + nome, QString::fromUtf8(c.field))
                               .at(c.x, 0.5, c.width)
                               .format(QString::fromUtf8(c.format)));
    }
}

} // namespace report
