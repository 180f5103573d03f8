/*
 * Names the kinds of a statement's bound values and prints the debug line that StatementTrace's
 * destructor asks for, so the time shown covers all that runs while the trace is alive.
 */
#include "platform/db/sqltrace.h"

#include "platform/db/decimal.h"
#include "platform/db/field.h"

Q_LOGGING_CATEGORY(lcSql, "trelmo.db.sql", QtWarningMsg)

namespace db::detail {

namespace {

QLatin1StringView kindOf(const QVariant& v)
{
    // Null comes first: a null of a known type still reports that type and would otherwise show as
    // int or text.
    if (!v.isValid() || v.isNull())
        return QLatin1StringView("null");
    if (fieldvalue::isIntegral(v))
        return QLatin1StringView("int");
    if (fieldvalue::isFloating(v))
        return QLatin1StringView("float");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QLatin1StringView("bool");
    case QMetaType::QString:
        return QLatin1StringView("text");
    case QMetaType::QDate:
        return QLatin1StringView("date");
    case QMetaType::QDateTime:
        return QLatin1StringView("datetime");
    case QMetaType::QTime:
        return QLatin1StringView("time");
    case QMetaType::QByteArray:
        return QLatin1StringView("bytes");
    default:
        // Decimal's type id is only known at run time, so it cannot be a case label.
        if (v.typeId() == qMetaTypeId<Decimal>())
            return QLatin1StringView("decimal");
        return QLatin1StringView("other");
    }
}

} // namespace

QString parameterKinds(const QVariantMap& params)
{
    QString out;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!out.isEmpty())
            out += QLatin1String(", ");
        out += it.key() + QLatin1Char(':') + kindOf(it.value());
    }
    return out;
}

void StatementTrace::print() const
{
    // Nanoseconds become milliseconds with three decimals: 1234567 prints as 1.235. simplified()
    // folds a multi-line statement into one line.
    qCDebug(lcSql).noquote().nospace()
        << QString::number(static_cast<double>(m_timer.nsecsElapsed()) / 1e6, 'f', 3) << " ms ["
        << m_kinds << "] " << m_sql.simplified();
}

} // namespace db::detail
