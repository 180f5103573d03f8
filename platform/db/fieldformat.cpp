/*
 * Turns field values into display text and typed text back into values, both driven by the field's
 * displayFormat. Going out, formatted picks a path by field type: numbers follow the pattern
 * numberFormat parses, dates and times a pattern translated for Qt, Booleans a pair of texts.
 * Coming back, fromText uses the same parsers, so a change to how a pattern is parsed alters
 * display and input together. Values no pattern suits go on to toText or fromInput. Nothing is
 * kept between calls; the pattern is parsed anew each time.
 */
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/util/typednumber.h"
#include "platform/util/validationerror.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

// Display formats: the number, date and Boolean patterns record windows and
// reports set on their fields, and reading typed text back through them.

namespace db::fieldvalue {

namespace {

// "R$ #,##0.00" -> prefix "R$ ", grouping, 2 decimals (2 of them shown
// always); '#' after the point is a decimal shown only when not zero.
struct NumberFormat
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    // Places the value is rounded to, fixed and optional together: "0.0##" gives 3 here and 1 in
    // minDecimals.
    int decimals = 0;
    int minDecimals = 0;
    int minIntegers = 0; // '0' before the point: "00000000" pads to eight digits
};

bool isNumberPatternChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

// The pattern runs from the first to the last of the characters # 0 . and , and what lies outside
// becomes prefix and suffix, which must therefore be free of them. In "R$ #,##0.00" first is 3 and
// last is 10.
NumberFormat numberFormat(const QString& format)
{
    NumberFormat f;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (isNumberPatternChar(format[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without a pattern character the whole format is a prefix and decimals stays 0, so the number
    // shows as a rounded whole after that text.
    if (first < 0) {
        f.prefix = format;
        return f;
    }
    f.prefix = format.left(first);
    f.suffix = format.mid(last + 1);
    const QString body = format.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString inteira = body.left(point < 0 ? body.size() : point);
    f.grouping = inteira.contains(QLatin1Char(','));
    f.minIntegers = int(inteira.count(QLatin1Char('0')));
    if (point >= 0) {
        for (QChar c : body.mid(point + 1)) {
            // A 0 fixes every place up to its own, including a # before it: "0.#0" gives 2
            // decimals with 2 fixed, "0.0#" gives 2 with 1 fixed.
            if (c == QLatin1Char('0'))
                f.minDecimals = ++f.decimals;
            else if (c == QLatin1Char('#'))
                ++f.decimals;
        }
    }
    return f;
}

QString formatNumber(const FieldDef& def, const QVariant& typed, const QLocale& loc)
{
    const NumberFormat f = numberFormat(def.displayFormat);
    Decimal d;
    try {
        if (typed.typeId() == qMetaTypeId<Decimal>())
            d = typed.value<Decimal>();
        else if (isIntegral(typed))
            d = Decimal::fromInteger(typed.toLongLong());
        else
            d = Decimal::fromDouble(typed.toDouble(), f.decimals);
    } catch (const DbError&) {
        return toText(def, typed, loc); // infinity and NaN have no pattern
    }
    // The pattern is written with . and , whatever the locale; the characters shown come from loc.
    // A null QChar stands for no grouping.
    const QChar point = loc.decimalPoint().at(0);
    QString s =
        d.rounded(f.decimals).format(point, f.grouping ? loc.groupSeparator().at(0) : QChar());
    // Only ungrouped patterns are padded, and the zeros go in after the sign: -1234 in "00000000"
    // has 4 digits, so 4 zeros are added and it shows -00001234.
    if (!f.grouping && f.minIntegers > 1) {
        const qsizetype sinal = s.startsWith(QLatin1Char('-')) ? 1 : 0;
        const qsizetype fim = s.indexOf(point);
        const qsizetype digitos = (fim < 0 ? s.size() : fim) - sinal;
        if (digitos < f.minIntegers)
            s.insert(sinal, QString(f.minIntegers - digitos, QLatin1Char('0')));
    }
    // The bound on drop protects zeros of the whole part: "100,00" in "0.##" loses its two
    // optional zeros and then the bare point, leaving 100.
    if (f.decimals > f.minDecimals) {
        int drop = 0;
        while (drop < f.decimals - f.minDecimals && s.at(s.size() - 1 - drop) == QLatin1Char('0'))
            ++drop;
        s.chop(drop);
        if (s.endsWith(point))
            s.chop(1);
    }
    return f.prefix + s + f.suffix;
}

// "dd/mm/yyyy hh:nn:ss" (m after h is minutes, as is n) as a Qt format;
// other letters are kept as text.
QString qtDateTimeFormat(const QString& format)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // A run of one letter is taken as a unit whatever its case, so "DD" and "dd" translate
        // alike.
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c.toLower())
            ++n;
        i += n;
        QChar q;
        switch (c.toLower().unicode()) {
        case u'd':
            q = QLatin1Char('d');
            break;
        case u'y':
            q = QLatin1Char('y');
            break;
        case u'm':
            q = afterHour ? QLatin1Char('m') : QLatin1Char('M');
            break;
        case u'n':
            q = QLatin1Char('m');
            break;
        case u'h':
            q = QLatin1Char('H');
            break;
        case u's':
            q = QLatin1Char('s');
            break;
        case u'z':
            q = QLatin1Char('z');
            break;
        default:
            break;
        }
        if (!q.isNull()) {
            out += QString(n, q);
            // Separators do not come here, so the flag outlives the colon: "dd/mm/yyyy hh:mm"
            // becomes "dd/MM/yyyy HH:mm". The next pattern letter other than h clears it.
            afterHour = c.toLower() == QLatin1Char('h');
        } else if (c.isLetter()) {
            out += QLatin1Char('\'') + QString(n, c) + QLatin1Char('\'');
        } else {
            out += QString(n, c);
        }
    }
    return out;
}

bool isNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Float || type == FieldType::Decimal;
}

} // namespace

QString formatted(const FieldDef& def, const QVariant& typed, const QLocale& locale)
{
    if (def.displayFormat.isEmpty() || typed.isNull())
        return toText(def, typed, locale);
    switch (def.type) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Decimal:
        return formatNumber(def, typed, locale);
    case FieldType::Boolean: {
        const QStringList texts = def.displayFormat.split(QLatin1Char(';'));
        // The two texts need exactly one semicolon between them; any other count ends in the
        // default text.
        if (texts.size() == 2)
            return typed.toBool() ? texts[0] : texts[1];
        break;
    }
    case FieldType::Date:
        return typed.toDate().toString(qtDateTimeFormat(def.displayFormat));
    case FieldType::DateTime:
        return typed.toDateTime().toString(qtDateTimeFormat(def.displayFormat));
    case FieldType::Time:
        return typed.toTime().toString(qtDateTimeFormat(def.displayFormat));
    default:
        break;
    }
    return toText(def, typed, locale);
}

QVariant fromText(const FieldDef& def, const QString& text)
{
    QString t = text.trimmed();
    // Blank input and text fields come back just as typed, outer spaces included, without going
    // through fromInput.
    if (t.isEmpty() || def.type == FieldType::String || def.type == FieldType::Blob ||
        def.type == FieldType::Unknown)
        return text;
    QVariant read = t;
    if (isNumeric(def.type)) {
        // The column's scale counts only when a precision is declared, and a display format
        // overrides it: NUMERIC(12,4) shown as "#,##0.00" hands 2 to the number reader, not 4.
        int decimals = def.type == FieldType::Decimal && def.precision > 0 ? def.scale : -1;
        if (!def.displayFormat.isEmpty()) {
            const NumberFormat f = numberFormat(def.displayFormat);
            // The prefix is optional and compared without its outer spaces, so for "R$ #,##0.00"
            // the texts "R$ 10", "R$10" and "10" all leave "10".
            if (!f.prefix.trimmed().isEmpty() && t.startsWith(f.prefix.trimmed()))
                t = t.mid(f.prefix.trimmed().size()).trimmed();
            if (!f.suffix.trimmed().isEmpty() && t.endsWith(f.suffix.trimmed()))
                t.chop(f.suffix.trimmed().size());
            decimals = f.decimals;
        }
        const QString number = util::typedNumberOrRefusal(t, text, decimals, def.messageLabel(),
                                                          def.type == FieldType::Integer);
        // An empty result ends here as an empty string, so fromInput is not asked to convert it to
        // a number.
        if (number.isEmpty())
            return QString();
        read = number;
    } else if (!def.displayFormat.isEmpty()) {
        // For these types the format is only a first try: text that does not match it stays in
        // read and goes on to fromInput below.
        const QString qtFormat = qtDateTimeFormat(def.displayFormat);
        if (def.type == FieldType::Boolean) {
            const QStringList texts = def.displayFormat.split(QLatin1Char(';'));
            if (texts.size() == 2) {
                if (t.compare(texts[0].trimmed(), Qt::CaseInsensitive) == 0)
                    return true;
                if (t.compare(texts[1].trimmed(), Qt::CaseInsensitive) == 0)
                    return false;
            }
        } else if (def.type == FieldType::Date) {
            if (const QDate d = QDate::fromString(t, qtFormat); d.isValid())
                return d;
        } else if (def.type == FieldType::DateTime) {
            if (const QDateTime dt = QDateTime::fromString(t, qtFormat); dt.isValid())
                return dt;
        } else if (def.type == FieldType::Time) {
            if (const QTime tm = QTime::fromString(t, qtFormat); tm.isValid())
                return tm;
        }
    }
    // What cannot be read is the person's own mistake, said in the field's
    // words with the text typed, never as a fault of the program.
    try {
        return fromInput(def, read, text.trimmed());
    } catch (const DbError& e) {
        throw util::ValidationError(e.text(), util::ValidationError::Severity::Warning);
    }
}

} // namespace db::fieldvalue
