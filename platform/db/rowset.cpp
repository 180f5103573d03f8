/*
 * Looks up cells of a result held in memory by position or column name and converts them to the
 * type asked for.
 */
#include "platform/db/rowset.h"

#include "platform/db/dialect.h"

#include <stdexcept>

namespace db {

// When two columns share a name, the first one is found.
int RowSet::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::value(int row, int column) const
{
    return m_rows.at(row).at(column);
}

QVariant RowSet::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw std::out_of_range(("no column " + column).toStdString());
    return m_rows.at(row).at(c);
}

// The text "12.75" fails as an integer, is read as 12.75 and cut to 12. Null or text that is no
// number gives 0, so a caller who must tell these from a real 0 has to look at value().
qlonglong RowSet::integer(int row, const QString& column) const
{
    const QVariant v = value(row, column);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n;
    // NUMERIC read as text with a decimal part of zeros ("12.00").
    return static_cast<qlonglong>(v.toString().toDouble());
}

QDateTime RowSet::dateTime(int row, const QString& column) const
{
    return Dialect::toDateTime(value(row, column));
}

QDate RowSet::date(int row, const QString& column) const
{
    return Dialect::toDate(value(row, column));
}

} // namespace db
