#pragma once

#include <QList>
#include <QString>
#include <optional>

class QAction;
class QObject;
class QToolBar;
class QWidget;

namespace ui {

// An application action carries its application number as the property "tag"
// (25 for "pg0025") and the name of its menu item as "menuItemName"; its
// toolbar button is named "Tb" + the menu item name.
inline constexpr char TagProperty[] = "tag";
inline constexpr char MenuItemNameProperty[] = "menuItemName";

// "pg" and the number with at least four digits: 25 -> "pg0025".
QString applicationCode(int number);
// The number after "pg", in either case ("pg0025" -> 25); nothing when the
// rest is not a plain number ("pgw025", "gerencia").
std::optional<int> applicationNumber(const QString& code);

// A new action named objectName whose tag and menu item name follow number.
QAction* createApplicationAction(QObject* parent, const QString& objectName, int number,
                                 const QString& text = {});
// Tag := number, menu item name := applicationCode(number).
void setApplicationNumber(QAction& action, int number);
// For actions whose menu item has a code but no tag (the record actions).
void setMenuItemName(QAction& action, const QString& name);

int actionTag(const QAction& action); // 0 when it has none
QString menuItemName(const QAction& action);

// Names the toolbar's button for the action "Tb" + its menu item name and
// returns it; nullptr when the action is not on the toolbar or has no menu
// item name.
QWidget* nameToolBarButton(QToolBar& toolBar, QAction& action);

} // namespace ui
