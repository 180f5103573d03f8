#pragma once

// Typing into a window as a person does: only where the focus is.

#include "tests/support/ativacao.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Gives the widget the focus and waits until it has it, its window active
// first, as a person's click into the box makes it. A window left inactive
// (the platform of the tests gives no activation back when a dialog closes)
// would take it from some later event, in the middle of the typing. A widget
// that cannot take the focus (hidden, disabled, or refusing it) gets the keys
// as they are.
inline void foca(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) {
        w->setFocus();
        return;
    }
    if (!w->window()->isActiveWindow())
        ativa(w->window());
    w->setFocus();
    if (!w->hasFocus())
        (void)QTest::qWaitFor([w] { return w->hasFocus(); }, 5000);
}

// The text typed into the widget, once it has the focus.
inline void digita(QWidget* w, const QString& texto)
{
    foca(w);
    QTest::keyClicks(w, texto);
}

// The text typed over what the box holds, once it has the focus: a plain
// box's text selected first, a masked one (a date) from its start, as its
// separators stay. One key per character, accented ones included.
inline void digitaSobre(QLineEdit* edit, const QString& texto)
{
    foca(edit);
    if (edit->inputMask().isEmpty())
        edit->selectAll();
    else
        edit->home(false);
    for (const QChar ch : texto)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The box's own context menu opened from the keyboard and closed with Escape,
// as a person looks at it and goes back to typing: the focus goes to the menu
// and comes back to the box.
inline void abreEFechaMenu(QLineEdit* edit)
{
    QContextMenuEvent evento(QContextMenuEvent::Keyboard, QPoint(5, 5),
                             edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &evento);
    if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000))
        return;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    (void)QTest::qWaitFor([edit] { return edit->hasFocus(); }, 1000);
}

} // namespace testsupport
