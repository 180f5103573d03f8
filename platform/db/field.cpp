/*
 * Moves column values between the forms an engine gives, a program assigns and a person reads or
 * types. Field works on one column of a dataset: it finds the definition, locale and UTF-8 buffers
 * there by index, so they are shared by whatever else uses that column. A write goes through
 * fromInput, the validate handler, the dataset's writeValue and then the change handler, in that
 * order. In fieldvalue, toType leniently brings engine values to the column's type, fromInput does
 * the same strictly for assigned ones, and toText gives the plain text back. At the end,
 * parseDeclaredType turns a declared SQL type into the type and sizes those conversions rely on.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/util/validationerror.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <climits>
#include <cmath>
#include <optional>

namespace db {

// An explicit width wins; otherwise it is the room the type's usual text takes, in characters.
// Date, DateTime and Time match toText's layouts: dd/MM/yyyy is 10, with HH:mm:ss it is 19, the
// time alone 8.
int FieldDef::effectiveDisplayWidth() const
{
    if (displayWidth > 0)
        return displayWidth;
    switch (type) {
    case FieldType::String:
        return size > 0 ? size : 20;
    case FieldType::Integer:
        return 10;
    case FieldType::Float:
        return 10;
    case FieldType::Decimal:
        // Room for the sign, and for the decimal mark when there are places: NUMERIC(10,2) gives
        // 12, a precision of 10 without scale gives 11.
        return precision > 0 ? precision + (scale > 0 ? 2 : 1) : 10;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
        return 10;
    case FieldType::DateTime:
        return 19;
    case FieldType::Time:
        return 8;
    case FieldType::Blob:
    case FieldType::Unknown:
        break;
    }
    return 10;
}

namespace fieldvalue {

// Tells by the held C++ type, not the value: the double 3.0 and the text "3" are not integral
// here, and neither is a bool, which fromInput handles apart.
bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace fieldvalue

// --- Field

const FieldDef& Field::def() const
{
    return m_ds->m_fields.at(m_index);
}
// The setters below are const because they change the dataset's definition and not the Field: each
// other Field over the same column sees the change too.
FieldDef& Field::mutableDef() const
{
    return m_ds->m_fields.at(m_index);
}

// The value as it was read may still be in the engine's form, so it is brought to the column's
// type before anyone compares it with the current one.
QVariant Field::oldValue() const
{
    return fieldvalue::toType(def(), m_ds->readOldValue(m_index));
}
bool Field::nullOfValue() const
{
    return value().isNull();
}
QString Field::stringOfValue() const
{
    return fieldvalue::toText(def(), value(), m_ds->m_textLocale);
}

// The view points into a buffer the dataset keeps for this column, so it outlives the call but not
// a change of text: once this is called and the column's text differs (another row, a new value),
// views taken earlier dangle. Copy the bytes to keep them longer. Null gives an empty view.
QUtf8StringView Field::utf8OfValue() const
{
    // A cell in the field's type here holds neither text nor null.
    if (!m_ds->typedCell(m_index) && value().isNull())
        return {};
    QByteArray bytes = asString().toUtf8();
    std::vector<QByteArray>& kept = m_ds->m_utf8;
    // The buffers are made on first use, one per column. Growing the vector moves the QByteArrays
    // but not their heap bytes, so views of other columns survive it.
    if (kept.size() <= static_cast<std::size_t>(m_index))
        kept.resize(m_ds->m_fields.size());
    // The same value keeps its buffer: a view taken before stays valid.
    QByteArray& slot = kept[static_cast<std::size_t>(m_index)];
    if (slot != bytes)
        slot = std::move(bytes);
    return QUtf8StringView(slot.constData(), slot.size());
}

// Never throws for text that isn't a number: null and unreadable text both give 0, so a caller
// that must tell them from a real zero has to test for null first.
qlonglong Field::integerOfValue() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Rounded to a whole number first, then narrowed; a decimal too large for 64 bits gives 0.
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().rounded(0).toInt64().value_or(0);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    // Text with a fraction fails toLongLong and is read as a double and rounded: "3.7" gives 4.
    return ok ? n : static_cast<qlonglong>(std::llround(v.toString().toDouble()));
}

double Field::floatOfValue() const
{
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}

// Decimal and integer values keep their exact digits; only a floating value goes through a binary
// approximation, taken with the most places Decimal allows. Null and text that can't be parsed
// give a default Decimal.
Decimal Field::decimalOfValue() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    if (fieldvalue::isIntegral(v))
        return Decimal::fromInteger(v.toLongLong());
    if (fieldvalue::isFloating(v))
        return Decimal::fromDouble(v.toDouble(), Decimal::kMaxScale);
    return Decimal::parse(v.toString()).value_or(Decimal());
}

QDate Field::dateOfValue() const
{
    return Dialect::toDate(value());
}
QDateTime Field::dateTimeOfValue() const
{
    return Dialect::toDateTime(value());
}
bool Field::booleanOfValue() const
{
    return value().toBool();
}

// Nothing is written until both the conversion and the validate handler have passed: an exception
// from either leaves the row as it was. The change handler runs last, so it reads the new value
// through the field.
void Field::setValue(const QVariant& value) const
{
    // The handler gets the value already in the column's type, the same one that will be written,
    // not what the caller passed.
    const QVariant typed = fieldvalue::fromInput(def(), value);
    // Copies: a handler may change the field's definition.
    if (const auto validate = def().events.onValidate)
        validate(*this, typed);
    m_ds->writeValue(m_index, typed);
    // The definition is looked up again rather than kept from above, as the validate handler or
    // the write may have changed it.
    if (const auto changed = def().events.onChange)
        changed(*this);
}

// A display handler decides the whole text, null included; without one, stored text is given
// unformatted and other values take the column's format.
QString Field::displayText() const
{
    if (const auto getText = def().events.onGetText)
        return getText(*this);
    // Text and null take no display format.
    QString text;
    if (storedText(&text))
        return text;
    return fieldvalue::formatted(def(), value(), m_ds->m_textLocale);
}

// Gives the text on show together with the function that made it, so that other values can be
// shown alike. The handler used by displayText has no part here.
ShownText Field::shown() const
{
    // The definition and locale are captured by value: the function is handed out in the result
    // and may be called after the field or its definition has changed.
    auto display = [def = def(), locale = m_ds->m_textLocale](const QVariant& v) {
        if (v.isNull())
            return QString();
        return v.typeId() == QMetaType::QString ? v.toString()
                                                : fieldvalue::formatted(def, v, locale);
    };
    const QVariant now = value();
    ShownText s{display(now), display};
    // A display coarser than the column (a decimal shown with fewer places)
    // shows a value typed finer like the one read: the box still holds what
    // it showed only when the value is the one that text reads as.
    const QVariant read = m_ds->readOldValue(m_index);
    // Only a value that differs from the one read yet looks the same needs the check. With two
    // places shown, 1.2341 read and 1.2349 now both show as 1,23; that text reads as 1.23, which
    // isn't 1.2349, so it counts as changed.
    if (now != read && s.text == display(read)) {
        try {
            s.changed = fieldvalue::fromText(def(), s.text) != now;
        } catch (const util::ValidationError&) {
            // Shown text that can't be read back can't stand for the current value, so it counts
            // as changed.
            s.changed = true;
        }
    }
    return s;
}

// A handler replaces the normal path completely: it must store the value itself, through setValue,
// since calling setText again would lead straight back to it.
void Field::setText(const QString& text) const
{
    if (const auto setTextHandler = def().events.onSetText) {
        setTextHandler(*this, text);
        return;
    }
    setValue(fieldvalue::fromText(def(), text));
}

void Field::setDisplayLabel(const QString& label) const
{
    mutableDef().displayLabel = label;
}
void Field::setDisplayWidth(int width) const
{
    mutableDef().displayWidth = width;
}
void Field::setRequired(bool required) const
{
    mutableDef().required = required;
}
void Field::setReadOnly(bool readOnly) const
{
    mutableDef().readOnly = readOnly;
}
void Field::setVisible(bool visible) const
{
    mutableDef().visible = visible;
}
void Field::setDisplayFormat(const QString& format) const
{
    mutableDef().displayFormat = format;
}
void Field::setEditMask(const QString& mask) const
{
    mutableDef().editMask = mask;
}
void Field::setDefaultValue(const QVariant& value) const
{
    mutableDef().defaultValue = value;
}
// A reference into the dataset's definition, so handlers set through it take effect for the column
// and not just for this Field.
FieldEvents& Field::events() const
{
    return mutableDef().events;
}

// --- conversions

namespace fieldvalue {

namespace {

// The text a refusal names: what the person typed when it is known, not the
// value read from it ("12.345.678,9", not 12345678.9).
QString named(const QVariant& input, const QString& typed)
{
    return typed.isNull() ? input.toString() : typed;
}

// Never returns, which lets fromInput use the value right after a failed test without an else
// branch.
[[noreturn]] void badValue(const FieldDef& def, const QVariant& input, const QString& typed)
{
    throw DbError(DbError::Kind::Other, QString(),
                  QStringLiteral("'%1' não é um valor válido para o campo %2.")
                      .arg(named(input, typed), def.messageLabel()));
}

// A decimal value for the field: rounded to its scale, and refused when its
// whole part has more digits than the precision allows.
QVariant toFieldDecimal(const FieldDef& def, const QVariant& input, const QString& typed, Decimal d)
{
    // A column without a declared precision has no limit, and its scale is not applied either.
    if (def.precision <= 0)
        return QVariant::fromValue(d);
    // Rounding comes before the digit count because it can add a digit: with precision 5 and scale
    // 2, 999.999 becomes 1000.00, whose four whole digits exceed the three allowed, so it is
    // refused.
    d = d.rounded(def.scale);
    if (d.integerDigits() > def.precision - def.scale)
        throw DbError(
            DbError::Kind::Other, QString(),
            QStringLiteral("O valor %1 excede o limite do campo %2 (%3 dígitos, %4 decimais).")
                .arg(named(input, typed), def.messageLabel())
                .arg(def.precision)
                .arg(def.scale));
    return QVariant::fromValue(d);
}

// Takes the time out of a date and time, or reads text in one of three layouts, each of which must
// match the whole text. Gives an invalid QTime when none does; the callers turn that into null
// (toType) or a refusal (fromInput).
QTime toTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    const QString s = v.toString().trimmed();
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

// The program's default locale without thousands marks: where the comma is the decimal mark,
// 12345.5 is written 12345,5 and not 12.345,5.
QLocale textLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// The QVariant type toType gives for a column of this type when the value isn't null. The two
// switches must agree: a type added to one belongs in the other. Unknown gives 0, since its values
// keep whatever type they came in.
int storedTypeId(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QMetaType::QString;
    case FieldType::Integer:
        return QMetaType::LongLong;
    case FieldType::Float:
        return QMetaType::Double;
    case FieldType::Decimal:
        return qMetaTypeId<Decimal>();
    case FieldType::Boolean:
        return QMetaType::Bool;
    case FieldType::Date:
        return QMetaType::QDate;
    case FieldType::DateTime:
        return QMetaType::QDateTime;
    case FieldType::Time:
        return QMetaType::QTime;
    case FieldType::Blob:
        return QMetaType::QByteArray;
    case FieldType::Unknown:
        break;
    }
    return 0;
}

// Counts code points, not UTF-16 units: a character outside the basic plane takes two units, and
// its low surrogate is taken off again. A letter followed by an emoji has size 3 and counts 2.
// Combining marks still count one each.
qsizetype characters(QStringView text)
{
    qsizetype n = text.size();
    for (QChar c : text)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// Applies to text columns with a declared size; a size of 0 means no limit, as for a TEXT column.
void checkFits(const FieldDef& def, const QVariant& typed)
{
    if (def.type != FieldType::String || def.size <= 0 || typed.typeId() != QMetaType::QString)
        return;
    // Reads the string in place, which is valid only because the type was tested just above.
    const QString& s = *static_cast<const QString*>(typed.constData());
    // The size in units is never below the count of characters, so short text passes without being
    // walked; only text over the limit in units needs the count.
    if (s.size() <= def.size || characters(s) <= def.size)
        return;
    // A refusal of what was typed, shown as it is: the engine's own error
    // would only come at the save, without a word of which field.
    throw util::ValidationError(QStringLiteral("O campo %1 aceita no máximo %2 caracteres.")
                                    .arg(def.messageLabel())
                                    .arg(def.size));
}

// The lenient conversion, for values coming from the engine: text that doesn't read as the type
// becomes null, zero or false instead of a refusal. A value already in the right type is returned
// as it is, except a decimal, which is still rounded to the column's scale.
QVariant toType(const FieldDef& def, const QVariant& raw)
{
    if (raw.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::String:
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toString());
    case FieldType::Integer: {
        if (raw.typeId() == QMetaType::LongLong)
            return raw;
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        if (ok)
            return n;
        // Text such as "3.7" fails toLongLong and is rounded through a double to 4; text that is
        // no number gives 0.
        return static_cast<qlonglong>(std::llround(raw.toString().toDouble()));
    }
    case FieldType::Float:
        return raw.typeId() == QMetaType::Double ? raw : QVariant(raw.toString().toDouble());
    case FieldType::Decimal: {
        if (raw.typeId() == qMetaTypeId<Decimal>())
            return def.precision > 0 ? QVariant::fromValue(raw.value<Decimal>().rounded(def.scale))
                                     : raw;
        if (isIntegral(raw))
            return QVariant::fromValue(
                Decimal::fromInteger(raw.toLongLong()).rounded(std::max(def.scale, 0)));
        if (isFloating(raw))
            return QVariant::fromValue(Decimal::fromDouble(
                raw.toDouble(), def.precision > 0 ? def.scale : Decimal::kMaxScale));
        const std::optional<Decimal> d = Decimal::parse(raw.toString());
        if (!d)
            return QVariant();
        return QVariant::fromValue(def.precision > 0 ? d->rounded(def.scale) : *d);
    }
    case FieldType::Boolean:
        if (raw.typeId() == QMetaType::QString) {
            // Only these four words, in any case and with spaces trimmed, mean true; any other
            // text is false.
            const QString s = raw.toString().trimmed().toLower();
            return s == QLatin1String("t") || s == QLatin1String("true") ||
                   s == QLatin1String("1") || s == QLatin1String("s");
        }
        return raw.toBool();
    case FieldType::Date: {
        if (raw.typeId() == QMetaType::QDate)
            return raw;
        const QDate d = Dialect::toDate(raw);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::DateTime: {
        if (raw.typeId() == QMetaType::QDateTime)
            return raw;
        const QDateTime dt = Dialect::toDateTime(raw);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = toTime(raw);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Blob:
        return raw.toByteArray();
    case FieldType::Unknown:
        break;
    }
    return raw;
}

// The strict conversion, for values being assigned: what doesn't fit the column throws instead of
// becoming null or zero. Null and blank input give null for every type but Blob, where blank text
// is data; whether null is allowed isn't checked here.
QVariant fromInput(const FieldDef& def, const QVariant& input, const QString& typed)
{
    if (!input.isValid() || input.isNull())
        return QVariant();
    const bool isText = input.typeId() == QMetaType::QString;
    // The input's own text, not a copy: each copy counts a reference.
    static const QString kNoText;
    const QString& str = isText ? *static_cast<const QString*>(input.constData()) : kNoText;
    // An empty text is no value, as in the record windows' edits.
    if (isText && QStringView(str).trimmed().isEmpty() && def.type != FieldType::Blob)
        return QVariant();
    // Handled before the trimming below, so text is stored with its outer spaces: " ab " keeps all
    // four characters, and all four count toward the size.
    if (def.type == FieldType::String) {
        const QVariant v = isText ? input : QVariant(input.toString());
        checkFits(def, v);
        return v;
    }
    const QString text = isText ? str.trimmed() : QString();
    switch (def.type) {
    case FieldType::String:
        break; // above
    case FieldType::Integer: {
        // Must come before the general integer case: that would accept the unsigned value, and
        // toLongLong would turn it into a negative number.
        if (input.typeId() == QMetaType::ULongLong && input.toULongLong() > quint64(LLONG_MAX))
            badValue(def, input, typed);
        if (isIntegral(input))
            return input.toLongLong();
        if (isFloating(input)) {
            // 2^63 is exact in a double; NaN fails every comparison.
            const double d = input.toDouble();
            // Accepts only whole numbers in range: 3.0 gives 3, 3.5 is refused. The upper bound is
            // exclusive because 2^63 itself is one more than the largest qlonglong, and casting a
            // double out of range is undefined.
            if (d == std::floor(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
                return static_cast<qlonglong>(d);
            badValue(def, input, typed);
        }
        if (input.typeId() == qMetaTypeId<Decimal>()) {
            if (const std::optional<qint64> n = input.value<Decimal>().toInt64())
                return static_cast<qlonglong>(*n);
            badValue(def, input, typed);
        }
        if (input.typeId() == QMetaType::Bool)
            return input.toBool() ? 1LL : 0LL;
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            badValue(def, input, typed);
        return n;
    }
    case FieldType::Float: {
        if (isIntegral(input) || isFloating(input) || input.typeId() == qMetaTypeId<Decimal>())
            return input.toDouble();
        bool ok = false;
        // Either mark is taken as the decimal one: "1,5" and "1.5" both read as 1.5. Thousands
        // marks aren't understood: "1.234,5" becomes "1.234.5", which is refused.
        const double d = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            badValue(def, input, typed);
        return d;
    }
    case FieldType::Decimal: {
        std::optional<Decimal> d;
        try {
            if (input.typeId() == qMetaTypeId<Decimal>())
                d = input.value<Decimal>();
            else if (isIntegral(input))
                d = Decimal::fromInteger(input.toLongLong());
            else if (isFloating(input))
                d = Decimal::fromDouble(input.toDouble(),
                                        def.precision > 0 ? def.scale : Decimal::kMaxScale);
            else
                d = Decimal::parse(isText ? text : input.toString());
        } catch (const DbError&) {
            // Decimal's own error knows nothing of the field, so it is replaced by the message
            // that names the field and the input.
            badValue(def, input, typed);
        }
        if (!d)
            badValue(def, input, typed);
        return toFieldDecimal(def, input, typed, *d);
    }
    case FieldType::Boolean:
        if (isText) {
            const QString s = text.toLower();
            if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") ||
                s == QLatin1String("s") || s == QLatin1String("sim"))
                return true;
            if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") ||
                s == QLatin1String("n") || s == QStringLiteral("não"))
                return false;
            // Unlike toType, text outside both lists is refused and not taken as false.
            badValue(def, input, typed);
        }
        return input.toBool();
    case FieldType::Date: {
        QDate d;
        if (input.typeId() == QMetaType::QDate)
            d = input.toDate();
        else if (input.typeId() == QMetaType::QDateTime)
            d = input.toDateTime().date();
        else {
            // The day-first layout is tried before the dialect's, so "05/03/2024" is the 5th of
            // March.
            d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = Dialect::toDate(text);
        }
        if (!d.isValid())
            badValue(def, input, typed);
        return d;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (input.typeId() == QMetaType::QDateTime)
            dt = input.toDateTime();
        else if (input.typeId() == QMetaType::QDate)
            dt = QDateTime(input.toDate(), QTime(0, 0));
        else {
            // Layouts with a time first, then the date alone, taken as midnight, and last the
            // dialect's own form. Each must match the whole text, so a date without a time can't
            // stop at an earlier layout.
            for (const char* f :
                 {"dd/MM/yyyy HH:mm:ss.zzz", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
                dt = QDateTime::fromString(text, QLatin1String(f));
                if (dt.isValid())
                    break;
            }
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
                dt = d.isValid() ? QDateTime(d, QTime(0, 0)) : Dialect::toDateTime(text);
            }
        }
        if (!dt.isValid())
            badValue(def, input, typed);
        return dt;
    }
    case FieldType::Time: {
        const QTime t = toTime(input);
        if (!t.isValid())
            badValue(def, input, typed);
        return t;
    }
    case FieldType::Blob:
        return input.toByteArray();
    case FieldType::Unknown:
        break;
    }
    return input;
}

// The plain text of a value already in the column's type, without the display format. Null and
// blobs give an empty text, so the two can't be told apart from it.
QString toText(const FieldDef& def, const QVariant& typed, const QLocale& loc)
{
    if (typed.isNull())
        return {};
    switch (def.type) {
    case FieldType::String:
    case FieldType::Integer:
        return typed.toString();
    case FieldType::Float:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3,
        // with the locale's decimal mark.
        return loc.toString(typed.toDouble(), 'g', 15);
    case FieldType::Decimal:
        if (typed.typeId() == qMetaTypeId<Decimal>())
            return typed.value<Decimal>().format(loc.decimalPoint().at(0));
        return typed.toString();
    case FieldType::Boolean:
        return typed.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    case FieldType::Date:
        return typed.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime: {
        const QDateTime dt = typed.toDateTime();
        // Midnight is left out, so 05/03/2024 00:00:00 shows as 05/03/2024; fromInput reads that
        // text back as midnight, so nothing is lost.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Time:
        return typed.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Blob:
        return {};
    case FieldType::Unknown:
        break;
    }
    return typed.toString();
}

// Compares one cell with a search key. A null key finds only null cells, and a null cell matches
// no other key. The cell is expected to be in the column's type already; the key may be in any
// form fromInput takes.
bool matches(const FieldDef& def, const QVariant& typed, const QVariant& key, bool caseInsensitive,
             bool partial, const QLocale& locale)
{
    if (key.isNull())
        return typed.isNull();
    if (typed.isNull())
        return false;
    // Partial and case-insensitive searches compare text even for other types, on the form toText
    // gives: the key "05/03" finds a date shown as 05/03/2024 when partial is set.
    if (def.type == FieldType::String || partial || caseInsensitive) {
        const QString have =
            def.type == FieldType::String ? typed.toString() : toText(def, typed, locale);
        const QString want = key.toString();
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return partial ? have.startsWith(want, cs) : have.compare(want, cs) == 0;
    }
    QVariant k;
    try {
        // The key is brought to the column's type so that equal values compare equal: the text
        // "12" becomes the integer 12 before meeting an integer cell.
        k = fromInput(def, key);
    } catch (const DbError&) {
        // A key the column could never hold, such as letters for an integer, matches nothing
        // instead of failing the search.
        return false;
    }
    if (def.type == FieldType::Float)
        return typed.toDouble() == k.toDouble();
    return typed == k;
}

} // namespace fieldvalue

namespace {

bool parseDeclaredTypeOnce(const QString& declared, FieldDef* def);

} // namespace

// Gives false and leaves def untouched when the type isn't recognised. Otherwise it sets the type,
// plus the size for text or precision and scale for decimals; the other members keep what they
// had, so a caller may fill them before or after.
bool parseDeclaredType(const QString& declared, FieldDef* def)
{
    // Each statement opened gives its columns' declared types again: a type
    // seen once is not matched again (a memory per thread, for threads that
    // read).
    struct Parsed
    {
        bool ok;
        FieldType type;
        int size, precision, scale;
    };
    thread_local QHash<QString, Parsed> seen;
    auto it = seen.constFind(declared);
    if (it == seen.cend()) {
        FieldDef d;
        const bool ok = parseDeclaredTypeOnce(declared, &d);
        // Failures are remembered as well, so an unknown type is matched against the pattern only
        // once per thread. The key is the exact text: "varchar(10)" and "VARCHAR(10)" are two
        // entries.
        it = seen.insert(declared, {ok, d.type, d.size, d.precision, d.scale});
    }
    if (!it->ok)
        return false;
    def->type = it->type;
    if (it->type == FieldType::String)
        def->size = it->size;
    if (it->type == FieldType::Decimal) {
        def->precision = it->precision;
        def->scale = it->scale;
    }
    return true;
}

namespace {

// Splits the text into a name and up to two numbers, then picks the type by the first test the
// name passes, so the order of the tests is part of the rule.
bool parseDeclaredTypeOnce(const QString& declared, FieldDef* def)
{
    // The name may have several words, and the numbers must end the text: "character varying(40)"
    // gives the name and 40, while words after the closing parenthesis make the match fail.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([A-Za-z][A-Za-z0-9_ ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(declared);
    if (!m.hasMatch())
        return false;
    const QString name = m.captured(1).toUpper();
    // A missing number reads as 0, which for a text size or a precision means no limit to the
    // conversions above.
    const int a = m.captured(2).toInt();
    const int b = m.captured(3).toInt();
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("TEXT")) ||
        name.contains(QLatin1String("CLOB"))) {
        def->type = FieldType::String;
        def->size = a;
    } else if (name.contains(QLatin1String("INT"))) {
        def->type = FieldType::Integer;
    } else if (name.startsWith(QLatin1String("NUMERIC")) ||
               name.startsWith(QLatin1String("DECIMAL"))) {
        // NUMERIC(p) and NUMERIC(p,0) hold codes: integers.
        if (!m.captured(2).isEmpty() && b == 0 && a <= 18) {
            def->type = FieldType::Integer;
        } else {
            def->type = FieldType::Decimal;
            def->precision = a;
            def->scale = b;
        }
    } else if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA")) ||
               name.contains(QLatin1String("DOUB"))) {
        def->type = FieldType::Float;
    } else if (name.startsWith(QLatin1String("BOOL"))) {
        def->type = FieldType::Boolean;
    } else if (name.startsWith(QLatin1String("TIMESTAMP")) ||
               name.startsWith(QLatin1String("DATETIME"))) {
        def->type = FieldType::DateTime;
    } else if (name == QLatin1String("DATE")) {
        def->type = FieldType::Date;
    } else if (name.startsWith(QLatin1String("TIME"))) {
        def->type = FieldType::Time;
    } else if (name.contains(QLatin1String("BLOB")) || name == QLatin1String("BYTEA")) {
        def->type = FieldType::Blob;
    } else {
        return false;
    }
    return true;
}

} // namespace

} // namespace db
