#pragma once

class QWidget;

namespace ui {

// The round choices directly in `grupo` (auto-exclusive radio buttons)
// behave as a desktop's radio group: an arrow key moves the focus to the
// next choice and chooses it, as a click does, wherever the focus stood (Qt
// chooses only when moving from the choice made); and Tab comes into the
// group on the choice made, also when the program made it.
void escolhaPelasSetas(QWidget& grupo);

} // namespace ui
