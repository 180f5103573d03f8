#pragma once

#include "platform/db/dataset.h"

namespace cursos {

// The dataset is inserting or editing a row.
inline bool EmEdicao(const db::DataSet& ds)
{
    return ds.state() == db::DataSetState::Insert || ds.state() == db::DataSetState::Edit;
}

// The same for a dataset that may be missing: false when there is none.
inline bool EmEdicao(const db::DataSet* ds)
{
    return ds && EmEdicao(*ds);
}

} // namespace cursos
