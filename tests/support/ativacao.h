#pragma once

// A window made active and waited for, as a desktop makes it: the offscreen
// platform of the tests activates a window when it is shown and gives the
// activation back to none when one closes.

#include <QTest>
#include <QWidget>

namespace testsupport {

inline void ativa(QWidget* janela)
{
    janela->activateWindow();
    (void)QTest::qWaitForWindowActive(janela, 5000);
}

} // namespace testsupport
