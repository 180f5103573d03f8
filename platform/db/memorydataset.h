#pragma once

#include "platform/db/dataset.h"

#include <QSqlDatabase>
#include <QVariantList>

namespace db {

// A dataset whose fields are defined in code (addField) and whose rows live
// only in memory; it has the whole interface of a query's dataset. With an
// update object and a connection its changes can be saved like a query's.
class MemoryDataSet : public DataSet
{
public:
    explicit MemoryDataSet(QSqlDatabase database = {}) : DataSet(std::move(database)) {}

    // Appends and posts a row with the data fields' values in field order.
    void appendRecord(const QVariantList& values);
    // Drops every row and pending change.
    void emptyDataSet() { clearRows(); }
    // Holds these rows instead (data fields' values in field order), read in
    // one go: the views reset once, however many rows.
    void setRows(std::vector<QVariantList> rows);
    // Puts the value in the named data field of every row, as setRows with
    // that column changed would, without storing the other values again.
    // The current row stays where it is in the new order.
    void setColumn(const QString& field, const QVariant& value);
    // Becomes a copy of the other dataset: its fields (calculated and lookup
    // ones as plain fields holding their values; no handlers) and its rows in
    // view order, or only its selected rows. The copy starts with nothing
    // pending and keeps this dataset's index order.
    void copyFrom(DataSet& source, bool onlySelected = false);

protected:
    void doOpen() override;

private:
    std::vector<QVariantList> m_copied; // rows of copyFrom, until open takes them
};

} // namespace db
