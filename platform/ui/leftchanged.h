#pragma once

#include <functional>

class QLineEdit;

namespace ui {

// Runs changed() when the person leaves the box (Tab, Return, a click
// elsewhere) after typing in it a text other than the one it held: the text
// it held when the focus came in, the one the program put in since (a row
// shown), or the one changed() last ran on. Passing through a box, or typing
// back the text it held, runs nothing, where QLineEdit::editingFinished fires
// on each. The focus coming back from the box's own popup (its context menu,
// a calendar) or from another window keeps what was typed. A text the program
// puts in is never the person's change: a box whose calendar picks a day runs
// the step from the calendar. An error changed() throws is reported
// (reportErrors).
//
// changed() answers true when it changed what the person sees beyond the
// text typed (another date put in a box, a list made again) or refused the
// text: a save it ran in stops there (leaveIfChanged).
void onLeftChanged(QLineEdit* box, std::function<bool()> changed);

// Runs the box's changed() now, when the focus is still in it (a save by a
// toolbar button or a shortcut, which take none) and the person typed in it
// an acceptable text other than the one it held. True when the step changed
// the box's text or answered true: the save stops, so that nothing is stored
// that the person has not seen. What changed() throws goes to the caller.
bool leaveIfChanged(QLineEdit* box);

} // namespace ui
