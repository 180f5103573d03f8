#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Dialect;

// What a one-table "UPDATE t SET col = :Param, ... WHERE ..." writes from
// bound values: the columns with their parameters, the table and the WHERE
// that finds the row. Empty columns when the statement is no such update.
struct UpdateTarget
{
    QString table; // as the statement names it, alias included
    QString where;
    QStringList columns;
    QStringList parameters; // the bound name each column is written from
};

UpdateTarget updateTarget(const QString& updateSql);

// A select of those columns by the statement's own WHERE: the row as it is
// stored now, before the update overwrites it. On PostgreSQL the select holds
// the row until the transaction ends, so that no other desk changes it between
// the reading and the writing.
QString storedRowSelect(const UpdateTarget& target, const QStringList& columns,
                        const Dialect& dialect);

} // namespace db
