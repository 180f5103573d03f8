#include "platform/ui/binding.h"

#include "platform/ui/dbwidgets.h"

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
            control->setDataSource(sourceNamed(window, w, "dataSource"));
            control->setDataField(text(w, "dataField"));
        }
    }
}

} // namespace ui
