/*
 * Converts between application numbers and their codes and keeps both on actions as dynamic
 * properties. Setting a number also writes the menu item name, from which the toolbar button's
 * name is built. An action therefore needs its name and its place on the toolbar first.
 */
#include "platform/ui/actions.h"

#include <QAction>
#include <QToolBar>

namespace ui {

QString applicationCode(int number)
{
    return QStringLiteral("pg%1").arg(number, 4, 10, QLatin1Char('0'));
}

std::optional<int> applicationNumber(const QString& code)
{
    // At least one character must follow the prefix, so a bare "pg" gives nothing.
    if (code.size() < 3 || !code.startsWith(QLatin1String("pg"), Qt::CaseInsensitive))
        return std::nullopt;
    const QStringView rest = QStringView(code).mid(2);
    // Only digits: toInt() alone would take a sign or surrounding blanks.
    for (const QChar c : rest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Digits alone can still overflow an int: "pg99999999999" fails the conversion and gives
    // nothing.
    bool ok = false;
    const int number = rest.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QAction* createApplicationAction(QObject* parent, const QString& objectName, int number,
                                 const QString& text)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(objectName);
    setApplicationNumber(*action, number);
    return action;
}

void setApplicationNumber(QAction& action, int number)
{
    action.setProperty(TagProperty, number);
    setMenuItemName(action, applicationCode(number));
}

void setMenuItemName(QAction& action, const QString& name)
{
    action.setProperty(MenuItemNameProperty, name);
}

int actionTag(const QAction& action)
{
    return action.property(TagProperty).toInt();
}

QString menuItemName(const QAction& action)
{
    return action.property(MenuItemNameProperty).toString();
}

QWidget* nameToolBarButton(QToolBar& toolBar, QAction& action)
{
    const QString item = menuItemName(action);
    QWidget* button = toolBar.widgetForAction(&action);
    if (!button || item.isEmpty())
        return nullptr;
    // Number 25 gives "Tbpg0025". The button keeps this name if the action's menu item name
    // changes later, until this runs again.
    button->setObjectName(QStringLiteral("Tb") + item);
    return button;
}

} // namespace ui
