#pragma once

// What a window's title bar draws, as its style draws it.

#include <QStringList>
#include <functional>

class QMdiSubWindow;
class QPainter;
class QWidget;

namespace ui {

// The texts a drawing puts down, one run of text each, in the order drawn.
// It draws on a device that keeps nothing else, at the resolution of `como`,
// so that fonts measure there as they do on it.
QStringList TextosDesenhados(const QWidget& como, const std::function<void(QPainter&)>& desenha);

// The least width, up to `maxima`, at which the subwindow's title bar draws
// its title whole: in the bar's font, in the room its style leaves the label
// between the icon and the buttons, less the style's own margins.
int LarguraParaOTituloInteiro(const QMdiSubWindow& sub, int maxima);

} // namespace ui
