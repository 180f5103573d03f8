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
}

void MemoryDataSet::appendRecord(const QVariantList& values)
{
    append();
    try {
        int v = 0;
        for (int i = 0; i < fieldCount() && v < values.size(); ++i)
            if (fieldDef(i).kind == FieldKind::Data)
                field(i).setValue(values.at(v++));
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

} // namespace db
