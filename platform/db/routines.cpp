/*
 * Keeps one process-wide table of routines under normalised names, so that registering, testing
 * and calling meet at the same entry.
 */
#include "platform/db/routines.h"

#include "platform/db/dberror.h"

#include <QHash>

namespace db {

namespace {

// Built on first use, so a routine registered during static initialisation finds the table ready.
QHash<QString, Routine>& registry()
{
    static QHash<QString, Routine> routines;
    return routines;
}

// "ADMINI..PR_X" and " pr_x " both give "pr_x". The two-dot prefix is tested first, because the
// one-dot test matches it too and would leave ".pr_x".
QString key(const QString& name)
{
    QString k = name.trimmed().toLower();
    if (k.startsWith(QLatin1String("admini..")))
        k = k.mid(8);
    else if (k.startsWith(QLatin1String("admini.")))
        k = k.mid(7);
    return k;
}

} // namespace

void registerRoutine(const QString& name, Routine routine)
{
    // A later registration under the same key replaces the earlier one.
    registry().insert(key(name), std::move(routine));
}

bool hasRoutine(const QString& name)
{
    return registry().contains(key(name));
}

RowSet callRoutine(const QSqlDatabase& database, const QString& name, const QVariantList& args)
{
    const auto it = registry().constFind(key(name));
    if (it == registry().constEnd())
        throw DbError(DbError::Kind::Other, QString(),
                      QStringLiteral("Rotina do servidor desconhecida: %1").arg(name));
    return (*it)(database, args);
}

} // namespace db
