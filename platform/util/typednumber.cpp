/*
 * Turns typed text into a canonical number in two stages: readTypedNumber classifies the text
 * without throwing, and typedNumberOrRefusal raises a ValidationError, worded by
 * typedNumberRefusal, for anything but a blank or an accepted number. A comma settles the decimal
 * mark; without one, dots are tried first as thousands separators and then as a single decimal
 * point. The digits stay text throughout, so no precision is lost to floating point.
 */
#include "platform/util/typednumber.h"

#include "platform/util/validationerror.h"

#include <QStringList>

namespace util {

namespace {

// True for an empty view too: ",5" depends on that to pass with nothing before the comma, and
// callers that need a digit check for emptiness themselves.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.500.000": a first group of one to three digits, not led by a zero, then
// groups of exactly three.
bool groupsThousands(QStringView whole)
{
    const QList<QStringView> groups = whole.split(QLatin1Char('.'));
    if (groups.size() < 2)
        return false;
    // Refusing a leading zero leaves "0.750" to be read as a decimal instead of 750.
    const QStringView first = groups.front();
    if (first.isEmpty() || first.size() > 3 || !allDigits(first) ||
        first.front() == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    return true;
}

QString withoutDots(QStringView s)
{
    QString out = s.toString();
    out.remove(QLatin1Char('.'));
    return out;
}

} // namespace

TypedNumber readTypedNumber(QStringView text, int decimals)
{
    // The outcome starts as Invalid, so each early return below that sets nothing is a refusal.
    TypedNumber n;
    QStringView t = text.trimmed();
    if (t.isEmpty()) {
        n.outcome = TypedNumber::Outcome::Blank;
        return n;
    }
    QString sign;
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        if (t.front() == QLatin1Char('-'))
            sign = QStringLiteral("-");
        t = t.mid(1);
    }
    QString whole;
    QString fraction;
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QStringView before = t.left(comma);
        const QStringView after = t.mid(comma + 1);
        if (after.isEmpty() || !allDigits(after))
            return n;
        if (before.contains(QLatin1Char('.'))) {
            if (!groupsThousands(before))
                return n;
            whole = withoutDots(before);
        } else {
            if (!allDigits(before))
                return n;
            whole = before.toString();
        }
        fraction = after.toString();
    } else {
        const qsizetype dots = t.count(QLatin1Char('.'));
        if (dots == 0) {
            if (!allDigits(t))
                return n;
            whole = t.toString();
        } else if (groupsThousands(t)) {
            // Two or more groups, as in "1.500.000", cannot be a decimal, so a single dot is the
            // one case in doubt.
            if (dots == 1 && decimals == 3) {
                n.outcome = TypedNumber::Outcome::Ambiguous;
                return n;
            }
            whole = withoutDots(t);
        } else if (dots == 1) {
            const qsizetype point = t.indexOf(QLatin1Char('.'));
            const QStringView before = t.left(point);
            const QStringView after = t.mid(point + 1);
            if (after.isEmpty() || !allDigits(before) || !allDigits(after))
                return n;
            whole = before.toString();
            fraction = after.toString();
        } else {
            return n;
        }
    }
    // A lone "-" or "+" gets this far with both parts empty and stays Invalid.
    if (whole.isEmpty() && fraction.isEmpty())
        return n;
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    n.outcome = TypedNumber::Outcome::Number;
    // Zeros are kept as typed and a plus sign is dropped: "+1.500,50" gives "1500.50", and "-,5"
    // gives "-0.5".
    n.canonical = sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    return n;
}

QString typedNumberRefusal(const TypedNumber& number, const QString& typed,
                           const QString& fieldLabel)
{
    const QString t = typed.trimmed();
    if (number.outcome == TypedNumber::Outcome::Ambiguous) {
        // The message offers both readings: for "1.500" it suggests "1,500" and "1500".
        QString comma = t;
        comma.replace(QLatin1Char('.'), QLatin1Char(','));
        QString bare = t;
        bare.remove(QLatin1Char('.'));
        return QStringLiteral("'%1' pode ser lido de duas formas no campo %2: use a vírgula para "
                              "os decimais (%3) ou escreva o número sem o ponto (%4).")
            .arg(t, fieldLabel, comma, bare);
    }
    return QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(t, fieldLabel);
}

QString typedNumberOrRefusal(QStringView number, const QString& typed, int decimals,
                             const QString& fieldLabel, bool whole)
{
    TypedNumber n = readTypedNumber(number, decimals);
    if (n.outcome == TypedNumber::Outcome::Blank)
        return QString();
    // The test looks for a decimal point, not for a nonzero fraction, so "12,0" is refused in a
    // whole-number field as well.
    if (n.outcome == TypedNumber::Outcome::Number && whole &&
        n.canonical.contains(QLatin1Char('.')))
        n.outcome = TypedNumber::Outcome::Invalid;
    if (n.outcome != TypedNumber::Outcome::Number)
        throw ValidationError(typedNumberRefusal(n, typed, fieldLabel),
                              ValidationError::Severity::Warning);
    return n.canonical;
}

} // namespace util
