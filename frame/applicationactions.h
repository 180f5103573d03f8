#pragma once

#include <QList>
#include <QStringList>
#include <array>
#include <span>

class QAction;
class QMenuBar;
class QObject;

namespace frame {

// One application action of the main window: it opens the window of one
// application and is enabled only by the user's group rights.
struct ApplicationActionRow
{
    const char* name;    // objectName, e.g. "ActionPessoa"
    int tag;             // application number: 25 for "pg0025"
    const char* caption; // UTF-8, with its "&" accelerator
    // Top menu, then sub-menus; unused levels are null.
    std::array<const char*, 3> menu;
    const char* menuItemName = nullptr; // null: "pg" + four digits of the tag
    const char* shortcut = nullptr;     // QKeySequence text; null: none
    bool onToolBar = false;             // has a button on the application toolbar
};

// Every application action, in menu order (the order of the action list).
std::span<const ApplicationActionRow> applicationActionTable();

QStringList menuPath(const ApplicationActionRow& row);
QString menuItemName(const ApplicationActionRow& row);

// Creates the actions of the table, disabled, owned by parent, in table order.
// Each carries its tag and menu item name (platform/ui/actions.h).
QList<QAction*> createApplicationActions(QObject* parent);

// Adds the application menus to the bar, finding a top menu or sub-menu that
// already has the caption (so "&Arquivo" > "Extração" lands in the frame's
// own menu) or appending a new one. Actions are looked up by objectName;
// rows whose action is missing are left out. Also adds the plain, always
// enabled item "pg0153" ("Resumo Pós Graduação"), which is not an application
// action, and returns it.
QAction* fillApplicationMenus(QMenuBar& bar, const QList<QAction*>& actions);

// The actions with a button on the application toolbar, in toolbar order.
QList<QAction*> applicationToolBarActions(const QList<QAction*>& actions);

} // namespace frame
