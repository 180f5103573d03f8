#pragma once

// Typing into a window as a person does: only where the focus is.

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Gives the widget the focus and waits until it has it. A focus that comes
// late (a loaded machine) lands in the middle of the typing, and a masked box
// moves its cursor then ("04/2012" typed as "042/012"). A widget that cannot
// take the focus (hidden, disabled, or refusing it) gets the keys as they are.
inline void foca(QWidget* w)
{
    w->setFocus();
    if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return;
    // A window still to be activated (a dialog just closed) gives the focus
    // when it is; one that never is gets the keys as they are.
    if (!w->hasFocus())
        (void)QTest::qWaitFor([w] { return w->hasFocus(); }, 500);
}

// The text typed into the widget, once it has the focus.
inline void digita(QWidget* w, const QString& texto)
{
    foca(w);
    QTest::keyClicks(w, texto);
}

} // namespace testsupport
