/*
 * Keeps a dataset's rows in memory, with the declared data fields as its columns. Rows given by
 * copyFrom or setRows wait in m_copied until doOpen moves them into cells, while appendRecord goes
 * through the ordinary append and post.
 */
#include "platform/db/memorydataset.h"

namespace db {

void MemoryDataSet::doOpen()
{
    // The declared data fields are the columns; rows start empty.
    std::vector<FieldDef> columns;
    for (const FieldDef& d : declaredFields())
        if (d.kind == FieldKind::Data)
            columns.push_back(d);
    setOpenedFields(std::move(columns));
    // Taken out and cleared, so the rows are loaded once and a later open without new ones starts
    // empty.
    std::vector<QVariantList> copied = std::move(m_copied);
    m_copied.clear();
    for (const QVariantList& values : copied) {
        const detail::RowCells row = newFetchedRow();
        // Values go in by position among the data columns, so a row must not hold more values than
        // there are columns.
        for (int i = 0; i < values.size(); ++i)
            row.cells[i].setVariant(values[i]);
    }
}

void MemoryDataSet::copyFrom(DataSet& source, bool onlySelected)
{
    // Copying from itself would close the source before its rows were read.
    if (&source == this)
        return;
    close();
    std::vector<FieldDef> fields;
    for (int i = 0; i < source.fieldCount(); ++i) {
        FieldDef d = source.fieldDef(i);
        // Calculated and lookup fields become plain columns holding the values they had in the
        // source.
        d.kind = FieldKind::Data;
        d.keyFields.clear();
        d.lookupDataSet = nullptr;
        d.lookupKeyFields.clear();
        d.lookupResultField.clear();
        d.events = {}; // written for the other dataset
        fields.push_back(std::move(d));
    }
    std::vector<QVariantList> rows;
    if (source.isActive()) {
        const int count = source.recordCount();
        for (int r = 0; r < count; ++r) {
            if (onlySelected && !source.isSelectedAt(r))
                continue;
            QVariantList values;
            values.reserve(source.fieldCount());
            for (int i = 0; i < source.fieldCount(); ++i)
                values.append(source.valueAt(r, i));
            rows.push_back(std::move(values));
        }
    }
    replaceDeclaredFields(std::move(fields));
    m_copied = std::move(rows);
    open();
    keepIndexOrder();
}

void MemoryDataSet::setRows(std::vector<QVariantList> rows)
{
    m_copied = std::move(rows);
    reopen();
}

void MemoryDataSet::setColumn(const QString& field, const QVariant& value)
{
    setFieldOfEveryRow(field, value);
}

void MemoryDataSet::appendRecord(const QVariantList& values)
{
    append();
    try {
        int v = 0;
        // Values pair with data fields only, in order: with A, a calculated B, and C, two values
        // fill A and C. Surplus values are ignored.
        for (int i = 0; i < fieldCount() && v < values.size(); ++i)
            if (fieldDef(i).kind == FieldKind::Data)
                field(i).setValue(values.at(v++));
        post();
    } catch (...) {
        // A refused value or post drops the half-filled row before the caller sees the error.
        cancel();
        throw;
    }
}

} // namespace db
