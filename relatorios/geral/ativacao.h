#pragma once

#include <functional>

class QWidget;

namespace relgeral {

// Each time the window's child-window frame becomes the active one, coming
// from another window (the first time included), a maximised frame goes back
// to its own size and `aoVoltar` runs. Call once the window is in its frame
// (from its first show); a window outside a work area is left alone.
void VoltaAoNormalAoAtivar(QWidget& janela, std::function<void()> aoVoltar = {});

} // namespace relgeral
