#pragma once

#include <QDate>
#include <functional>

class QAction;
class QLineEdit;

namespace ui {

// Puts a calendar button (an action named "BtnCalendario") at the end of a
// date edit. The button opens a calendar popup ("Calendario") on the date
// current() gives, unless the edit is read-only; a day clicked (or reached
// with the keys and taken with Return) goes to chosen() and closes the popup.
// A given allowed() runs first; false leaves the popup closed.
QAction* addCalendarButton(QLineEdit* edit, std::function<QDate()> current,
                           std::function<void(QDate)> chosen, std::function<bool()> allowed = {});

} // namespace ui
