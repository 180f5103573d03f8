#pragma once

#include <functional>

class QLineEdit;

namespace ui {

// Runs changed() when the person leaves the box (Tab, Return, a click
// elsewhere) after typing in it a text other than the one it held: the text
// it held when the focus came in, the one the program put in since (a row
// shown), or the one changed() last ran on. Passing through a box, or typing
// back the text it held, runs nothing, where QLineEdit::editingFinished fires
// on each. A text the program puts in is never the person's change: a box
// whose calendar picks a day runs the step from the calendar. An error
// changed() throws is reported (reportErrors).
void onLeftChanged(QLineEdit* box, std::function<void()> changed);

// Runs the box's changed() now, when the focus is still in it (a save by a
// toolbar button, which takes none) and the person typed in it an acceptable
// text other than the one it held. What changed() throws goes to the caller.
void leaveIfChanged(QLineEdit* box);

} // namespace ui
