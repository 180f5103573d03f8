#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {

// A named parameter in SQL text: ":Codigo" at start, length counting the colon.
struct Placeholder
{
    int start = 0;
    int length = 0;
    QString name;
};

// The named parameters of a statement, in order (repeats kept). A name starts
// with a letter or '_' (":1" is not one), and nothing inside quotes ('...',
// "..."), comments (-- and /* */) or a PostgreSQL cast ("::") counts.
QList<Placeholder> scanPlaceholders(const QString& sql);

// The statement with each placeholder replaced by a positional mark: "$n" for
// libpq, "?n" for SQLite. Names repeated (ignoring case) keep one number;
// names gets the distinct names in number order.
QString toPositional(const QString& sql, QChar mark, QStringList* names);

// The value bound to a placeholder, names compared without regard to case. A
// name missing from the parameters throws DbError; an explicit null is a value.
QVariant requiredParam(const QVariantMap& params, const QString& name);

} // namespace db
