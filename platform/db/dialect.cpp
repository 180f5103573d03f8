#include "platform/db/dialect.h"

#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/util/dateutils.h"
#include "platform/util/walltime.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace db {

namespace {

// The ICU collation of the text columns on PostgreSQL.
const QString kTextCollation = QStringLiteral(" COLLATE \"pt-BR-x-icu\"");

} // namespace

QString Dialect::formatDate(const QDate& date)
{
    return util::DataParaSQL(date);
}

QString Dialect::formatDateTime(const QDateTime& dt)
{
    return util::DataParaSQL(dt);
}

QString Dialect::dateLiteral(const QDate& date) const
{
    return QLatin1Char('\'') + formatDate(date) + QLatin1Char('\'');
}

QString Dialect::dateTimeLiteral(const QDateTime& dateTime) const
{
    return QLatin1Char('\'') + formatDateTime(dateTime) + QLatin1Char('\'');
}

QString Dialect::forUpdate() const
{
    return m_engine == Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

QString Dialect::like(const QString& lhs, const QString& pattern) const
{
    // PostgreSQL's default escape is '\', which makes a pattern ending in '\'
    // an error; SQLite has no default escape and refuses ESCAPE ''.
    if (m_engine == Engine::Postgres)
        return lhs + QStringLiteral(" LIKE ") + pattern + QStringLiteral(" ESCAPE ''");
    return lhs + QStringLiteral(" LIKE ") + pattern;
}

QString Dialect::upperLike(const QString& lhs, const QString& pattern) const
{
    // A bound parameter has the database's default collation, whose UPPER
    // leaves 'ß' alone while the text columns' ICU collation makes it "SS";
    // the pattern takes the columns' collation, and UPPER(lhs) stays the
    // expression the search indexes are built on.
    const QString collated = m_engine == Engine::Postgres ? pattern + kTextCollation : pattern;
    return like(QStringLiteral("UPPER(") + lhs + QLatin1Char(')'),
                QStringLiteral("UPPER(") + collated + QLatin1Char(')'));
}

QString Dialect::upperText(const QString& text)
{
    return text.toUpper();
}

QString Dialect::upperLiteral(const QString& text) const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("UPPER(") + quote(text) + kTextCollation + QLatin1Char(')');
    return quote(upperText(text));
}

QString Dialect::dateOf(const QString& expression) const
{
    // SQLite keeps both as text: a date-time begins with its date.
    if (m_engine == Engine::Postgres)
        return QStringLiteral("CAST(") + expression + QStringLiteral(" AS DATE)");
    return QStringLiteral("substr(") + expression + QStringLiteral(", 1, 10)");
}

QString Dialect::numberAsText(const QString& expression) const
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS VARCHAR(20))");
}

QString Dialect::currentTimestamp() const
{
    if (m_engine == Engine::Postgres)
        return QStringLiteral("CAST(LOCALTIMESTAMP AS TIMESTAMP(3))");
    // The office's wall time, made by the program (SQLite's 'localtime' is
    // the process's zone, which holds wall times: platform/util/walltime.h).
    return QStringLiteral("office_now()");
}

QString Dialect::beginTransaction() const
{
    // IMMEDIATE takes the write lock at once, so that two writers wait on the
    // busy timeout instead of failing when a read lock must be upgraded.
    if (m_engine == Engine::Sqlite)
        return QStringLiteral("BEGIN IMMEDIATE");
    return QStringLiteral("BEGIN");
}

QString Dialect::notDistinctFrom(const QString& lhs, const QString& rhs) const
{
    if (m_engine == Engine::Postgres)
        return lhs + QStringLiteral(" IS NOT DISTINCT FROM ") + rhs;
    return lhs + QStringLiteral(" IS ") + rhs;
}

QString Dialect::sameInstant(const QString& column, const QString& parameter) const
{
    if (m_engine == Engine::Postgres)
        return column + QStringLiteral(" = ") + parameter;
    return QStringLiteral("(%1 >= date(%2, '-2 days') AND %1 < date(%2, '+3 days') AND "
                          "stored_instant(%1) = %2)")
        .arg(column, parameter);
}

QString Dialect::quote(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return dateLiteral(value.toDate());
    case QMetaType::QDateTime:
        return dateTimeLiteral(value.toDateTime());
    default:
        break;
    }
    QString s = value.toString();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    // A NUL cannot travel in SQL text on either engine.
    s.remove(QChar(0));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

bool Dialect::isPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

QString Dialect::quoteIdentifier(const QString& name) const
{
    if (!isPlainIdentifier(name))
        throw DbError(DbError::Kind::Other, QString(),
                      QStringLiteral("Nome inválido de tabela ou coluna: %1").arg(name));
    // Plain identifiers stay unquoted, so that PostgreSQL folds them like the
    // rest of the program's SQL.
    return name;
}

QVariant Dialect::bindValue(const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    case QMetaType::QDate:
        return formatDate(value.toDate());
    default:
        // Exact decimals travel as their text; both engines read it exactly.
        if (value.typeId() == qMetaTypeId<Decimal>())
            return value.value<Decimal>().toString();
        return value;
    }
}

namespace {

bool digitsAt(const char* s, qsizetype from, qsizetype count, int* out)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// "±hh", "±hhmm", "±hh:mm" or "Z": the offset from UTC in seconds.
bool zoneOffset(const char* s, qsizetype n, int* seconds)
{
    if (n == 1 && (s[0] == 'Z' || s[0] == 'z')) {
        *seconds = 0;
        return true;
    }
    if (n < 3 || (s[0] != '+' && s[0] != '-'))
        return false;
    int h = 0, m = 0;
    if (!digitsAt(s, 1, 2, &h))
        return false;
    if (n == 5 ? !digitsAt(s, 3, 2, &m) : n == 6 ? s[3] != ':' || !digitsAt(s, 4, 2, &m) : n != 3)
        return false;
    if (h > 23 || m > 59)
        return false;
    *seconds = (s[0] == '-' ? -1 : 1) * (h * 3600 + m * 60);
    return true;
}

// The text of a QString, when it is short ASCII, into buf (no allocation).
qsizetype asciiInto(const QString& text, char* buf, qsizetype size)
{
    const QStringView s = QStringView(text).trimmed();
    if (s.size() > size)
        return -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c > 0x7f)
            return -1;
        buf[i] = static_cast<char>(c);
    }
    return s.size();
}

} // namespace

QDate Dialect::decodeDate(const char* s, qsizetype n)
{
    if (n < 10 || s[4] != '-' || s[7] != '-')
        return {};
    // The eight digits at once: one test instead of one per character.
    const auto digit = [s](int i) { return static_cast<unsigned char>(s[i]) - unsigned('0'); };
    const unsigned y0 = digit(0), y1 = digit(1), y2 = digit(2), y3 = digit(3), m0 = digit(5),
                   m1 = digit(6), d0 = digit(8), d1 = digit(9);
    if ((y0 > 9) | (y1 > 9) | (y2 > 9) | (y3 > 9) | (m0 > 9) | (m1 > 9) | (d0 > 9) | (d1 > 9))
        return {};
    const int y = static_cast<int>(y0 * 1000 + y1 * 100 + y2 * 10 + y3);
    const int m = static_cast<int>(m0 * 10 + m1);
    const int d = static_cast<int>(d0 * 10 + d1);
    // The day number straight from the parts (the calendar's checks cost
    // more than the reading): years 1 to 9999 of the Gregorian calendar.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1])
        return {};
    if (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return {};
    const int a = (14 - m) / 12;
    const qint64 yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return QDate::fromJulianDay(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                                32045);
}

QTime Dialect::decodeTime(const char* s, qsizetype n, qsizetype* used)
{
    int h, mi, se = 0, ms = 0;
    if (n < 5 || s[2] != ':' || !digitsAt(s, 0, 2, &h) || !digitsAt(s, 3, 2, &mi))
        return {};
    qsizetype i = 5;
    if (n >= 8 && s[5] == ':') {
        if (!digitsAt(s, 6, 2, &se))
            return {};
        i = 8;
        if (i < n && s[i] == '.') {
            int scale = 100;
            for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
                ms += (s[i] - '0') * scale; // past milliseconds the digits are dropped
        }
    }
    *used = i;
    return QTime(h, mi, se, ms);
}

bool Dialect::decodeInstant(const char* s, qsizetype n, QDate* date, QTime* time)
{
    *date = decodeDate(s, n);
    if (!date->isValid())
        return false;
    if (n == 10) {
        *time = QTime(0, 0);
        return true;
    }
    if (s[10] != ' ' && s[10] != 'T')
        return false;
    qsizetype used = 0;
    *time = decodeTime(s + 11, n - 11, &used);
    if (!time->isValid())
        return false;
    const qsizetype rest = n - 11 - used;
    if (rest == 0)
        return true;
    // A zone: the same instant as the office's wall time, as the program
    // keeps them.
    int offset = 0;
    if (!zoneOffset(s + n - rest, rest, &offset))
        return false;
    const QDateTime wall =
        util::wallTimeIn(QDateTime(*date, *time, QTimeZone(offset)), util::officeZone());
    *date = wall.date();
    *time = wall.time();
    return true;
}

QDateTime Dialect::toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    char buf[64];
    qsizetype n = -1;
    QByteArray bytes;
    if (value.typeId() == QMetaType::QByteArray) {
        bytes = value.toByteArray().trimmed();
        n = bytes.size();
    } else {
        n = asciiInto(value.toString(), buf, sizeof buf);
    }
    QDate date;
    QTime time;
    if (n < 0 || !decodeInstant(bytes.isNull() ? buf : bytes.constData(), n, &date, &time))
        return {};
    return QDateTime(date, time);
}

QDate Dialect::toDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return toDateTime(value).date();
}

} // namespace db
