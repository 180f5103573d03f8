#include "platform/db/storedrowcheck.h"

#include "platform/db/dialect.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// The statement with everything but its top level blanked out: quoted texts,
// comments and whatever stands inside parentheses, so that keywords, commas
// and '=' found in it are the statement's own. Same length as the statement.
QString topLevelOnly(const QString& sql)
{
    QString out = sql;
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        qsizetype end = i; // last character of a quoted text or comment
        if (c == u'\'' || c == u'"') {
            for (end = i + 1; end < n && sql[end] != c; ++end) {
            }
        } else if (c == u'-' && next == u'-') {
            for (end = i; end < n && sql[end] != u'\n'; ++end) {
            }
        } else if (c == u'/' && next == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? n - 1 : end + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
            out[i] = u' ';
            continue;
        }
        end = std::min(end, n - 1);
        if (end > i || depth > 0) {
            for (qsizetype j = i; j <= end; ++j)
                out[j] = u' ';
            i = end;
        }
    }
    return out;
}

} // namespace

UpdateTarget updateTarget(const QString& updateSql)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*UPDATE\\s+(.+?)\\s+SET\\s+(.+?)\\s+WHERE\\s+(.+?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fromClause(QStringLiteral("\\bFROM\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression returningClause(QStringLiteral("\\bRETURNING\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*|\"[^\"]+\")$"));
    static const QRegularExpression parameter(QStringLiteral("^:([A-Za-z_][A-Za-z0-9_]*)$"));

    const QString top = topLevelOnly(updateSql);
    const QRegularExpressionMatch m = shape.match(top);
    // UPDATE ... FROM (PostgreSQL's) or RETURNING is more than one row's write.
    if (!m.hasMatch() || m.captured(2).contains(fromClause) ||
        m.captured(3).contains(returningClause))
        return {};
    const auto original = [&](qsizetype from, qsizetype to) {
        return updateSql.mid(from, to - from).trimmed();
    };
    UpdateTarget out;
    qsizetype from = m.capturedStart(2);
    const qsizetype setEnd = m.capturedEnd(2);
    while (from < setEnd) {
        qsizetype to = top.indexOf(u',', from);
        if (to < 0 || to > setEnd)
            to = setEnd;
        const qsizetype eq = top.indexOf(u'=', from);
        if (eq > from && eq < to) {
            const QString lhs = original(from, eq);
            const QRegularExpressionMatch p = parameter.match(original(eq + 1, to));
            // Only what is written as a bound value: an expression may store
            // something the program never read.
            if (p.hasMatch() && column.match(lhs).hasMatch()) {
                out.columns << lhs;
                out.parameters << p.captured(1);
            }
        }
        from = to + 1;
    }
    if (out.columns.isEmpty())
        return {};
    out.table = original(m.capturedStart(1), m.capturedEnd(1));
    out.where = original(m.capturedStart(3), m.capturedEnd(3));
    return out;
}

QString storedRowSelect(const UpdateTarget& target, const QStringList& columns,
                        const Dialect& dialect)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
        .arg(columns.join(QStringLiteral(", ")), target.table, target.where, dialect.forUpdate());
}

} // namespace db
