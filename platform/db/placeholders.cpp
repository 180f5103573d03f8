/*
 * Finds the named parameters of an SQL text in one left-to-right scan and prepares the text and
 * its values for binding. toPositional copies the stretches between the found parameters and
 * writes a numbered mark in place of each, collecting the names in the caller's list. A caller
 * then walks that list in order and fetches each value through requiredParam. No state is kept
 * between calls.
 */
#include "platform/db/placeholders.h"

#include "platform/db/dberror.h"

namespace db {

namespace {

bool nameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool namePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

QList<Placeholder> scanPlaceholders(const QString& sql)
{
    QList<Placeholder> out;
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote closes and reopens: the loop handles it as two texts.
            for (++i; i < n && sql[i] != c; ++i) {
            }
            continue;
        }
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // PostgreSQL nests block comments; SQLite never sees a nested one.
            int depth = 1;
            for (i += 2; i < n && depth > 0; ++i) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    ++i;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n &&
                           sql[i + 1] == QLatin1Char('/')) {
                    --depth;
                    ++i;
                }
            }
            // The loop ends one past the comment's closing slash and the outer loop adds one more,
            // so without this step the character right after the comment would be skipped.
            --i;
            continue;
        }
        if (c != QLatin1Char(':'))
            continue;
        // Both colons of a cast are passed over together; otherwise the second one in "x::int"
        // would start a parameter named "int".
        if (next == QLatin1Char(':')) {
            ++i;
            continue;
        }
        if (!nameStart(next))
            continue;
        int j = i + 2;
        while (j < n && namePart(sql[j]))
            ++j;
        // For ":Codigo" at 10, j stops at 17, so the length is 7 and the name is the 6 characters
        // from 11. The scan then resumes at 17.
        out.append(Placeholder{i, j - i, sql.mid(i + 1, j - i - 1)});
        i = j - 1;
    }
    return out;
}

QString toPositional(const QString& sql, QChar mark, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    int from = 0;
    for (const Placeholder& p : scanPlaceholders(sql)) {
        // Names already in the list keep their numbers, as it is not cleared here. With an empty
        // list and mark '$', "a = :Id OR b = :ID" becomes "a = $1 OR b = $1" and the list holds
        // just "Id".
        int k = -1;
        for (int m = 0; m < names->size() && k < 0; ++m)
            if (names->at(m).compare(p.name, Qt::CaseInsensitive) == 0)
                k = m;
        if (k < 0) {
            names->append(p.name);
            k = static_cast<int>(names->size()) - 1;
        }
        out += QStringView(sql).mid(from, p.start - from);
        out += mark;
        out += QString::number(k + 1);
        from = p.start + p.length;
    }
    out += QStringView(sql).mid(from);
    return out;
}

QVariant requiredParam(const QVariantMap& params, const QString& name)
{
    // The exact spelling is tried first, as a keyed look-up; the walk over the map serves names
    // that differ in case.
    const auto it = params.constFind(name);
    if (it != params.constEnd())
        return *it;
    for (auto p = params.constBegin(); p != params.constEnd(); ++p)
        if (p.key().compare(name, Qt::CaseInsensitive) == 0)
            return *p;
    throw DbError(DbError::Kind::Other, QString(),
                  QStringLiteral("O parâmetro :%1 não recebeu valor.").arg(name));
}

} // namespace db
