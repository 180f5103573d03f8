#pragma once

#include "platform/db/updatesql.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <stdexcept>

class QLineEdit;
class QObject;
class QPlainTextEdit;
class QVariant;
class QWidget;

namespace ui {

// A named child that is missing, ambiguous or of another type than expected.
class MissingChild : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one descendant of root named name that is a type; throws MissingChild,
// naming root, the child and the type, when there is none, more than one, or
// one of another type.
QObject* requireChild(const QObject& root, const QString& name, const QMetaObject& type);

// Cuts every connection from owner or a descendant to owner (as receiver or
// as a functor's context) and takes owner off their event filters. A class
// that derives a Qt widget directly calls it first in its destructor: what
// ~QWidget does next (hiding, moving the focus, deleting the children) then
// reaches no handler of an owner whose members, its generated form among
// them, are gone.
void detachChildren(QObject& owner);

// The window a dialog or message box belongs over: the modal dialog on top,
// else the active window, else the visible main window (activation comes back
// to it only after a closed box is gone).
QWidget* dialogParent();

// Shows the text, leaving alone a control that already shows it and was not
// typed in (setting the same text again costs a relayout and accessibility
// events on every record shown), and one typed through its mask that reads as
// the text (places left blank stay where they were typed).
void mostraTexto(QLineEdit* controle, const QString& texto);
void mostraTexto(QPlainTextEdit* controle, const QString& texto);
// Shows a stored text whole (as mostraTexto) in a box not bound to a field:
// the box's length limits what the person adds, never what was stored. It
// grows to hold a longer text, and a text its mask cannot hold is shown
// without the mask; a text within them gets the box's own length and mask
// back.
void mostraGuardado(QLineEdit* controle, const QString& texto);

// What a line edit a save reads shows (db::ColumnValue::shown): the text it
// holds now, and the text it holds once given textOf(value) for a value read
// (a null one included), through its input mask and length.
db::ShownText shownText(const QLineEdit* box, std::function<QString(const QVariant&)> textOf);
// A date box's: the day of a date or date-time as "dd/MM/yyyy", empty for none.
db::ShownText shownDate(const QLineEdit* box);
// A text box over several lines: what it holds, and what it holds once given
// a value read (its line ends as it keeps them).
db::ShownText shownText(const QPlainTextEdit* box);
// Whether such a box holds just what it shows for the value: a text stored
// with CR LF line ends shows, and gives back, LF alone, and giving it back
// would rewrite a text the person did not change.
bool showsValue(const QPlainTextEdit* box, const QVariant& value);

template <class T> T* requireChild(const QObject& root, const QString& name)
{
    return static_cast<T*>(requireChild(root, name, T::staticMetaObject));
}

} // namespace ui
