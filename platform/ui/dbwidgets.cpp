#include "platform/ui/dbwidgets.h"

#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"

#include <QDate>
#include <QDateTime>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <algorithm>

namespace ui {

namespace {

constexpr int kNoMaxLength = 32767; // QLineEdit's default

// The characters a text control may hold for the field: its size when it is
// a sized text (0: no limit).
int sizeOf(const std::optional<db::Field>& field)
{
    return field && field->type() == db::FieldType::String ? field->def().size : 0;
}

// QLineEdit counts UTF-16 units, the column characters, which take one or
// two: the control lets in two units a character, and the box cuts back
// what goes past the characters (DBEdit::keepToSize). A value already longer
// than the column (stored before the column shrank) is shown whole, and
// cannot grow.
int lineLimit(int size, qsizetype characters)
{
    if (size <= 0)
        return kNoMaxLength;
    return static_cast<int>(2 * std::max<qsizetype>(size, characters));
}

// Where a cut of `excess` characters that ends at `end` starts: what was just
// typed or pasted ends at the cursor, and a character outside the BMP goes
// whole.
int cutStart(const QString& text, int end, qsizetype excess)
{
    int start = end;
    for (; excess > 0 && start > 0; --excess) {
        --start;
        if (start > 0 && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
            --start;
    }
    return start;
}

// A text the person typed that the field cannot take, said as it shows and
// kept in the box for correction.
[[noreturn]] void refuseTyped(const QString& typed, const db::Field& field)
{
    throw util::ValidationError(QStringLiteral("'%1' não é um valor válido para o campo %2.")
                                    .arg(typed, field.def().messageLabel()),
                                util::ValidationError::Severity::Warning);
}

// A place of the box's mask left blank before one typed. The text leaves the
// blank out, so what was typed after it would move up a place.
bool blankBeforeTyped(const QLineEdit& box)
{
    const QString mask = box.inputMask();
    const qsizetype delimiter = mask.indexOf(u';');
    const QChar blank =
        delimiter >= 0 && delimiter + 1 < mask.size() ? mask.at(delimiter + 1) : QChar(u' ');
    QLineEdit empty;
    empty.setInputMask(mask);
    const QString places = empty.displayText(); // the separators, and blanks elsewhere
    const QString shown = box.displayText();
    bool blankLeft = false;
    for (qsizetype i = 0; i < std::min(places.size(), shown.size()); ++i) {
        if (places.at(i) != blank)
            continue;
        if (shown.at(i) == blank)
            blankLeft = true;
        else if (blankLeft)
            return true;
    }
    return false;
}

// Keys read from two datasets may differ in type (integer and decimal text).
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a == b || a.toString() == b.toString();
}

} // namespace

void returnFocus(QWidget* control)
{
    // After the Tab or the click that left it has moved the focus on.
    QMetaObject::invokeMethod(
        control,
        [control] {
            if (control->isVisible() && control->isEnabled() && !control->hasFocus())
                control->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

// --- DBEdit

DBEdit::DBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &DBEdit::userEdited);
    connect(this, &QLineEdit::editingFinished, this, &DBEdit::finishEditing);
    updateEditable();
}

QString DBEdit::textOf(const db::Field& field) const
{
    return field.displayText();
}

QVariant DBEdit::valueOf(const QString& text, const db::Field&) const
{
    // A mask left with only its separators holds no value.
    if (!inputMask().isEmpty() &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return {};
    return text;
}

void DBEdit::setDefaultMask(const QString& mask)
{
    m_defaultMask = mask;
    setInputMask(mask);
}

void DBEdit::enterText(const QString& text)
{
    setText(text);
    userEdited();
    if (m_pending)
        commitField();
}

void DBEdit::applyMask(const db::FieldDef* def)
{
    const QString mask = def && !def->editMask.isEmpty() ? def->editMask : m_defaultMask;
    if (inputMask() != mask)
        setInputMask(mask);
}

void DBEdit::userEdited()
{
    if (m_loading)
        return;
    if (!m_link.edit()) {
        loadField();
        return;
    }
    // A mask bounds the box itself (Qt ignores a maximum length then), and its
    // caret counts the blanks the text leaves out: the text is not read there.
    if (m_size > 0 && inputMask().isEmpty())
        keepToSize();
    m_pending = true;
    m_refused.clear();
}

void DBEdit::keepToSize()
{
    QString shown = text();
    const qsizetype excess =
        db::fieldvalue::characters(shown) - std::max<qsizetype>(m_size, m_characters);
    if (excess > 0) {
        const int end = cursorPosition();
        const int start = cutStart(shown, end, excess);
        shown.remove(start, end - start);
        setText(shown);
        setCursorPosition(start);
    }
    m_characters = db::fieldvalue::characters(shown);
    // Setting it puts the text in again, the caret at the end.
    const int limit = lineLimit(m_size, m_characters);
    if (maxLength() != limit)
        setMaxLength(limit);
}

void DBEdit::finishEditing()
{
    if (m_committing) // the refusal's box taking the focus
        return;
    // Every click elsewhere finishes editing again: a text refused is said
    // once, until another is typed. A save still says it (commitField).
    if (m_pending && !m_refused.isNull() && text() == m_refused)
        return;
    if (!commitField() && m_pending)
        returnFocus(this);
}

void DBEdit::loadField()
{
    const std::optional<db::Field> f = field();
    m_loading = true;
    applyMask(f ? &f->def() : nullptr);
    // A text handler may show more than the field holds.
    m_size = f && !f->def().events.onGetText ? sizeOf(f) : 0;
    const QString shown = f ? textOf(*f) : QString();
    m_characters = db::fieldvalue::characters(shown);
    const int comprimento = lineLimit(m_size, m_characters);
    if (maxLength() != comprimento)
        setMaxLength(comprimento);
    mostraTexto(this, shown);
    m_loading = false;
    m_pending = false;
    m_refused.clear();
    updateEditable();
}

bool DBEdit::commitField()
{
    if (!m_pending)
        return true;
    if (m_committing) // a message box taking the focus finishes editing again
        return false;
    const std::optional<db::Field> f = field();
    if (!f)
        return false;
    m_committing = true;
    QVariant value;
    const bool lido = reportErrors([&] {
        // Places that hold their meaning take no blank before a typed one.
        if (f->def().maskPlacesFixed && !inputMask().isEmpty() && blankBeforeTyped(*this))
            refuseTyped(displayText(), *f);
        value = valueOf(text(), *f);
    });
    const bool written =
        lido && (value.typeId() == QMetaType::QString ? m_link.writeText(value.toString())
                                                      : m_link.write(value));
    m_committing = false;
    if (written)
        m_pending = false;
    m_refused = written ? QString() : text();
    return written;
}

void DBEdit::updateEditable()
{
    setReadOnly(!m_link.canEdit());
    applyFieldColours(this, m_link);
}

// --- DBDateEdit

DBDateEdit::DBDateEdit(QWidget* parent) : DBEdit(parent)
{
    setDefaultMask(QStringLiteral("00/00/0000;_")); // digits optional: an empty date is null
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    addCalendarButton(
        this, [this] { return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy")); },
        [this](QDate day) { enterText(day.toString(QStringLiteral("dd/MM/yyyy"))); });
}

QString DBDateEdit::textOf(const db::Field& field) const
{
    return field.isNull() ? QString() : field.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

bool DBDateEdit::isBlank() const
{
    // The mask leaves its separators in an empty date.
    const QString shown = text();
    return std::none_of(shown.cbegin(), shown.cend(), [](QChar c) { return c.isDigit(); });
}

void DBDateEdit::loadField()
{
    DBEdit::loadField();
    if (isBlank())
        setCursorPosition(0); // typing into an empty mask starts at the day
}

void DBDateEdit::mousePressEvent(QMouseEvent* event)
{
    DBEdit::mousePressEvent(event);
    if (isBlank())
        setCursorPosition(0);
}

QVariant DBDateEdit::valueOf(const QString& text, const db::Field& field) const
{
    if (isBlank())
        return {};
    if (field.type() != db::FieldType::Date && field.type() != db::FieldType::DateTime)
        return text; // the field reads the date, or refuses it
    // A date typed in part, or one the calendar does not have, is the
    // person's own mistake: said as it is, the text kept for correction.
    const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        refuseTyped(text, field);
    if (field.type() == db::FieldType::Date)
        return text;
    // A date-time keeps the time it had.
    return QDateTime(date, field.isNull() ? QTime(0, 0) : field.asDateTime().time());
}

// --- DBMemo

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        if (!m_link.edit()) {
            loadField();
            return;
        }
        keepToSize();
        m_pending = true;
    });
    updateEditable();
}

void DBMemo::keepToSize()
{
    const qsizetype n = db::fieldvalue::characters(toPlainText());
    const qsizetype allowed = std::max<qsizetype>(m_size, m_characters);
    if (m_size <= 0 || n <= allowed) {
        m_characters = n;
        return;
    }
    const QString text = toPlainText();
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    const int start = cutStart(text, end, n - allowed);
    m_loading = true; // the cut is no typing of its own
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_loading = false;
    setTextCursor(cursor);
    m_characters = db::fieldvalue::characters(toPlainText());
}

void DBMemo::loadField()
{
    const std::optional<db::Field> f = field();
    m_loading = true;
    m_size = sizeOf(f);
    mostraTexto(this, f ? f->asString() : QString());
    m_characters = db::fieldvalue::characters(toPlainText());
    m_loading = false;
    m_pending = false;
    updateEditable();
}

bool DBMemo::commitField()
{
    if (!m_pending)
        return true;
    if (m_committing)
        return false;
    // Typed back to what it shows for the field: the field keeps its text
    // as it holds it, line ends and all.
    if (const std::optional<db::Field> f = field(); f && showsValue(this, f->value())) {
        m_pending = false;
        return true;
    }
    m_committing = true;
    const bool written = m_link.write(toPlainText());
    m_committing = false;
    if (written)
        m_pending = false;
    return written;
}

void DBMemo::updateEditable()
{
    setReadOnly(!m_link.canEdit());
    applyFieldColours(this, m_link);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    commitField();
}

// --- DBCheckBox

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::clicked, this, &DBCheckBox::userClicked);
}

void DBCheckBox::setValueChecked(const QString& value)
{
    m_checked = value;
    loadField();
}

void DBCheckBox::setValueUnchecked(const QString& value)
{
    m_unchecked = value;
    loadField();
}

void DBCheckBox::loadField()
{
    const std::optional<db::Field> f = field();
    bool checked = false;
    if (f && !f->isNull())
        checked = f->type() == db::FieldType::Boolean
                      ? f->asBoolean()
                      : f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(checked);
}

void DBCheckBox::userClicked(bool checked)
{
    const std::optional<db::Field> f = field();
    if (!f || !m_link.canEdit()) {
        loadField();
        return;
    }
    const QVariant value = f->type() == db::FieldType::Boolean
                               ? QVariant(checked)
                               : QVariant(checked ? m_checked : m_unchecked);
    if (!m_link.write(value))
        loadField();
}

// --- DBComboBox

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DBComboBox::userChose);
}

void DBComboBox::loadField()
{
    const std::optional<db::Field> f = field();
    setCurrentIndex(f && !f->isNull() ? findText(f->asString(), Qt::MatchExactly) : -1);
    updateEditable();
}

void DBComboBox::updateEditable()
{
    applyFieldColours(this, m_link);
}

void DBComboBox::userChose(int index)
{
    if (!m_link.canEdit() || !m_link.write(itemText(index)))
        loadField();
}

// --- DBLookupComboBox

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::userChose);
}

void DBLookupComboBox::setListSource(DataSource* source)
{
    if (source == m_listSource)
        return;
    disconnectAll(m_listConnections);
    m_listSource = source;
    if (source) {
        // Lists are short: read again whenever the list's data may have changed.
        m_listConnections = {
            connect(source, &DataSource::dataSetChanged, this, &DBLookupComboBox::fillItems),
            connect(source, &DataSource::recordChanged, this, &DBLookupComboBox::fillItems),
        };
    }
    fillItems();
}

void DBLookupComboBox::setKeyField(const QString& name)
{
    m_keyField = name;
    fillItems();
}

void DBLookupComboBox::setListField(const QString& name)
{
    m_listField = name;
    fillItems();
}

void DBLookupComboBox::fillItems()
{
    clear();
    db::DataSet* list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (list && list->isActive()) {
        const int key = list->fieldIndex(m_keyField);
        const int shown = list->fieldIndex(m_listField);
        if (key >= 0 && shown >= 0) {
            const int rows = list->recordCount();
            for (int row = 0; row < rows; ++row)
                addItem(list->textAt(row, shown), list->valueAt(row, key));
        }
    }
    loadField();
}

void DBLookupComboBox::loadField()
{
    const std::optional<db::Field> f = field();
    int index = -1;
    if (f) {
        const QVariant value = f->value();
        for (int i = 0; i < count() && index < 0; ++i)
            if (sameKey(itemData(i), value))
                index = i;
    }
    setCurrentIndex(index);
    updateEditable();
}

void DBLookupComboBox::updateEditable()
{
    applyFieldColours(this, m_link);
}

void DBLookupComboBox::userChose(int index)
{
    if (!m_link.canEdit() || !m_link.write(itemData(index)))
        loadField();
}

} // namespace ui
