#pragma once

#include "platform/db/rowset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace db {

// The server routines the program calls (pr_orgaos_descendentes,
// pr_valida_senha_pessoa, ...). Each is registered once, as portable SQL or in
// C++, and every window calls it the same way on both engines.
using Routine = std::function<RowSet(const QSqlDatabase& database, const QVariantList& args)>;

// Names are compared without case; a leading "ADMINI." or "ADMINI.." is ignored.
void registerRoutine(const QString& name, Routine routine);
bool hasRoutine(const QString& name);

// Throws DbError (kind Other) for an unknown routine, and whatever the routine throws.
RowSet callRoutine(const QSqlDatabase& database, const QString& name,
                   const QVariantList& args = {});

} // namespace db
