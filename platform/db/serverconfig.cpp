/*
 * Looks up entries by exact, case-sensitive name; unnamed ones never match, the first duplicate
 * wins.
 */
#include "platform/db/serverconfig.h"

namespace db {

int ServerTable::indexOf(const QString& name) const
{
    for (int i = 0; i < 4; ++i)
        if (!m_entries[i].name.isEmpty() && m_entries[i].name == name)
            return i;
    return -1;
}

} // namespace db
