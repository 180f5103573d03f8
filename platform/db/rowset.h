#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// The rows of a statement, read whole: safe to keep while other statements
// run on the same connection. Column look-up by name ignores case, because
// PostgreSQL folds unquoted names to lower case.
class RowSet
{
public:
    RowSet() = default;
    RowSet(QStringList columns, QList<QVariantList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }

    const QStringList& columns() const { return m_columns; }
    const QList<QVariantList>& rows() const { return m_rows; }
    int size() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    int columnIndex(const QString& name) const; // -1 when absent
    QVariant value(int row, int column) const;
    // Throws std::out_of_range for an unknown column name.
    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    qlonglong integer(int row, const QString& column) const;
    QDateTime dateTime(int row, const QString& column) const;
    QDate date(int row, const QString& column) const;

    void append(QVariantList row) { m_rows.append(std::move(row)); }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace db
