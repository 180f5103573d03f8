#include "platform/ui/binding.h"

#include "platform/ui/dbwidgets.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QWidget>
#include <stdexcept>

namespace ui {

namespace {

QString text(const QWidget* control, const char* property)
{
    return control->property(property).toString();
}

bool hasAny(const QWidget* control, std::initializer_list<const char*> properties)
{
    for (const char* p : properties)
        if (control->property(p).isValid())
            return true;
    return false;
}

[[noreturn]] void fail(const QWidget* control, const QString& problem)
{
    throw std::logic_error(
        QStringLiteral("%1: %2").arg(control->objectName(), problem).toStdString());
}

DataSource* sourceNamed(QWidget& window, const QWidget* control, const char* property)
{
    const QString name = text(control, property);
    // An empty name would match any source.
    DataSource* source = name.isEmpty() ? nullptr : window.findChild<DataSource*>(name);
    if (!source)
        fail(control, QStringLiteral("%1 \"%2\" is no data source of %3")
                          .arg(QLatin1String(property), name, window.objectName()));
    return source;
}

// The layout, under root, that holds the control as one of its own items.
QLayout* layoutHolding(QLayout* root, const QWidget* control)
{
    if (!root)
        return nullptr;
    if (root->indexOf(control) >= 0)
        return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), control))
            return found;
    return nullptr;
}

QLabel* labelOf(QLayoutItem* item)
{
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// The label the window shows for a control: its buddy, else the label its
// layout puts before it (the form row's label, the nearest cell to its left
// in a grid row, the item before it in a box).
QLabel* labelBeside(QWidget& window, QWidget* control)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() == control)
            return label;
    QWidget* parent = control->parentWidget();
    QLayout* layout = layoutHolding(parent ? parent->layout() : nullptr, control);
    if (!layout)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return qobject_cast<QLabel*>(form->labelForField(control));
    const int index = layout->indexOf(control);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
                return labelOf(item); // the nearest widget, when it is a label
        return nullptr;
    }
    if (qobject_cast<QBoxLayout*>(layout) && index > 0)
        return labelOf(layout->itemAt(index - 1));
    return nullptr;
}

// "&Prazo de\nCarência:" as a message names it: "Prazo de Carência".
QString captionText(const QString& text)
{
    QString caption = text;
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    caption = caption.simplified();
    while (caption.endsWith(QLatin1Char(':')))
        caption = caption.chopped(1).trimmed();
    return caption;
}

} // namespace

void bindControls(QWidget& window)
{
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool bound = hasAny(w, {"dataSource", "dataField"});
        const bool listed = hasAny(w, {"listSource", "keyField", "listField"});
        if (!bound && !listed)
            continue;
        auto* control = dynamic_cast<BoundControl*>(w);
        if (!control)
            fail(w, QStringLiteral("a %1 is not data-aware")
                        .arg(QLatin1String(w->metaObject()->className())));
        if (listed) {
            auto* combo = qobject_cast<DBLookupComboBox*>(w);
            if (!combo)
                fail(w, QStringLiteral("a %1 takes no list source")
                            .arg(QLatin1String(w->metaObject()->className())));
            combo->setListSource(sourceNamed(window, w, "listSource"));
            combo->setKeyField(text(w, "keyField"));
            combo->setListField(text(w, "listField"));
        }
        if (bound) {
            DataSource* source = sourceNamed(window, w, "dataSource");
            control->setDataSource(source);
            control->setDataField(text(w, "dataField"));
            // Messages about the value name the field as the window does.
            const QLabel* label = labelBeside(window, w);
            const QString caption = label ? captionText(label->text()) : QString();
            if (!caption.isEmpty())
                source->setFieldCaption(control->dataField(), caption);
        }
    }
}

} // namespace ui
