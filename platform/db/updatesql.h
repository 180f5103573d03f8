#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Dialect;

enum class UpdateKind { Modify, Insert, Delete };

// The answer of an update-record or update-error handler.
enum class UpdateAction {
    Fail,   // pass the error on
    Abort,  // stop silently; the change stays pending
    Applied // the handler applied the change itself
};

// The update object of a cached-update dataset: the statements that write a
// modified, inserted or deleted row. Parameters name fields: ":X" (or ":NEW_X")
// is the field's current value, ":OLD_X" its value as read. Compare non-key
// old values with Dialect::notDistinctFrom so that a null matches.
//
// A kind may hold several statements, run in order; the last one writes the
// row itself and must touch one, else the row was changed or deleted by
// another user and the apply fails with DbError NoRowAffected.
class UpdateSql
{
public:
    UpdateSql() = default;
    UpdateSql(QString modifySql, QString insertSql, QString deleteSql);

    void setSql(UpdateKind kind, const QStringList& statements);
    const QStringList& sql(UpdateKind kind) const;
    bool has(UpdateKind kind) const { return !sql(kind).isEmpty(); }

    // Statements for one table: the row is found by the old values of the key
    // fields; the other fields' old values are compared too (null-safe) when
    // checkAllFields is set, so that a change by another user is noticed.
    static UpdateSql forTable(const Dialect& dialect, const QString& table,
                              const QStringList& keyFields, const QStringList& otherFields,
                              bool checkAllFields = false);

private:
    QStringList m_modify;
    QStringList m_insert;
    QStringList m_delete;
};

} // namespace db
