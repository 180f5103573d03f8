#pragma once

#include <functional>

class QLineEdit;

namespace ui {

// Runs changed() when the person leaves the box (Tab, Return, a click
// elsewhere) holding another text than the box held before: the text it held
// when the focus came in, or the one changed() last ran on (what changed()
// put in included). Passing through a box, or typing back the text it held,
// runs nothing, where QLineEdit::editingFinished fires on each. A text put in
// while the focus is in the box is the person's (a day picked in the box's
// calendar). An error changed() throws is reported (reportErrors).
void onLeftChanged(QLineEdit* box, std::function<void()> changed);

// Runs the box's changed() now, when the focus is still in it (a save by a
// toolbar button, which takes none) and it holds an acceptable text other
// than the one it held. What changed() throws goes to the caller.
void leaveIfChanged(QLineEdit* box);

} // namespace ui
