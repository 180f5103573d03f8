#pragma once

class QMdiSubWindow;
class QWidget;
namespace ui {
class DBGrid;
}

namespace frame {

// A window laid out by hand opens, inside the main window's area, with that
// many rows of its list in view where the area has room for them; in a
// smaller area (a small screen) the list gives up rows, down to the least it
// keeps (its minimumRows), so that the window opens whole. Set once, before
// the window first shows.
void AbreComLinhas(QWidget& janela, const ui::DBGrid& grade, int linhas);

// The sub-window whole inside its area: no larger than the area (nor smaller
// than its least size), and moved in as far as it went beyond the area's
// right or bottom edge, wherever the area first placed it.
void PoeInteiraNaArea(QMdiSubWindow& sub);

// The list's widest columns give up width, never below their headings, until
// every heading is in sight; a column widened by hand shows its whole text.
// Answers the width the headings still need.
int TitulosAVista(ui::DBGrid& grade);

} // namespace frame
