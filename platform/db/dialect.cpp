#include "platform/db/dialect.h"

#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/util/dateutils.h"

#include <QRegularExpression>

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
    // Midnight as the bare date, as formatDateTime writes it.
    return QStringLiteral(
        "replace(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), ' 00:00:00.000', '')");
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

// "yyyy-MM-dd HH:mm:ss" with optional ".zzz" (or a T between), or the bare
// date of a midnight, as the engines give a time stamp, read without Qt's
// general format parser.
QDateTime isoDateTime(const QString& s)
{
    const qsizetype n = s.size();
    if ((n != 10 && n != 19 && n != 23) || s[4] != u'-' || s[7] != u'-' ||
        (n > 10 && ((s[10] != u' ' && s[10] != u'T') || s[13] != u':' || s[16] != u':')) ||
        (n == 23 && s[19] != u'.'))
        return {};
    const auto number = [&s](qsizetype from, qsizetype count, bool* ok) {
        int v = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                *ok = false;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    bool ok = true;
    const QDate d(number(0, 4, &ok), number(5, 2, &ok), number(8, 2, &ok));
    const QTime t = n == 10 ? QTime(0, 0)
                            : QTime(number(11, 2, &ok), number(14, 2, &ok), number(17, 2, &ok),
                                    n == 23 ? number(20, 3, &ok) : 0);
    if (!ok || !d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

} // namespace

QDateTime Dialect::toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString s = value.toString().trimmed();
    if (const QDateTime dt = isoDateTime(s); dt.isValid())
        return dt;
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),     QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd")};
    for (const QString& f : formats) {
        const QDateTime dt = QDateTime::fromString(s, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

QDate Dialect::toDate(const QVariant& value)
{
    // A plain date (SQLite keeps dates as text) needs no date-time parsing.
    if (value.typeId() == QMetaType::QString && value.toString().size() == 10) {
        const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
        if (d.isValid())
            return d;
    }
    return toDateTime(value).date();
}

} // namespace db
