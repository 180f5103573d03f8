#pragma once

#include <QDate>
#include <functional>

class QAction;
class QDateEdit;
class QLineEdit;

namespace ui {

// Puts a calendar button (an action named "BtnCalendario") at the end of a
// date edit. The button, F4 or Alt+Down opens a calendar popup ("Calendario")
// on the date current() gives (the office's today where none), unless the
// edit is read-only: below the edit or above it, on the screen, its grid
// taking the keys. A day clicked (or reached with the keys and taken with
// Return) goes to chosen() and closes the popup; Escape closes it. A given
// allowed() runs first; false leaves the popup closed.
QAction* addCalendarButton(QLineEdit* edit, std::function<QDate()> current,
                           std::function<void(QDate)> chosen, std::function<bool()> allowed = {});

// Gives a date edit with calendarPopup the same calendar in place of Qt's
// own: from its arrow, F4 and Alt+Down, on the screen, taking the keys; the
// box left empty (its minimum, shown as its special value text) opens on the
// office's today.
void replaceCalendarPopup(QDateEdit* edit);

} // namespace ui
