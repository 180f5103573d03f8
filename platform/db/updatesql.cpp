#include "platform/db/updatesql.h"

#include "platform/db/dialect.h"

namespace db {

UpdateSql::UpdateSql(QString modifySql, QString insertSql, QString deleteSql)
{
    if (!modifySql.isEmpty())
        m_modify.append(std::move(modifySql));
    if (!insertSql.isEmpty())
        m_insert.append(std::move(insertSql));
    if (!deleteSql.isEmpty())
        m_delete.append(std::move(deleteSql));
}

void UpdateSql::setSql(UpdateKind kind, const QStringList& statements)
{
    switch (kind) {
    case UpdateKind::Modify:
        m_modify = statements;
        break;
    case UpdateKind::Insert:
        m_insert = statements;
        break;
    case UpdateKind::Delete:
        m_delete = statements;
        break;
    }
}

const QStringList& UpdateSql::sql(UpdateKind kind) const
{
    switch (kind) {
    case UpdateKind::Modify:
        return m_modify;
    case UpdateKind::Insert:
        return m_insert;
    case UpdateKind::Delete:
        break;
    }
    return m_delete;
}

UpdateSql UpdateSql::forTable(const Dialect& dialect, const QString& table,
                              const QStringList& keyFields, const QStringList& otherFields,
                              bool checkAllFields)
{
    const QString t = dialect.quoteIdentifier(table);
    QStringList all = keyFields + otherFields;
    QStringList sets, cols, vals, where;
    for (const QString& f : all) {
        const QString c = dialect.quoteIdentifier(f);
        sets.append(c + QStringLiteral(" = :") + f);
        cols.append(c);
        vals.append(QLatin1Char(':') + f);
    }
    for (const QString& f : keyFields)
        where.append(dialect.quoteIdentifier(f) + QStringLiteral(" = :OLD_") + f);
    QStringList checked = where;
    if (checkAllFields) {
        for (const QString& f : otherFields)
            checked.append(
                dialect.notDistinctFrom(dialect.quoteIdentifier(f), QStringLiteral(":OLD_") + f));
    }
    UpdateSql u;
    u.m_modify.append(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(t, sets.join(QStringLiteral(", ")), checked.join(QStringLiteral(" AND "))));
    u.m_insert.append(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(t, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", "))));
    u.m_delete.append(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, checked.join(QStringLiteral(" AND "))));
    return u;
}

} // namespace db
