// The program's Portuguese collation as a loadable extension of the sqlite3
// tool (`.load ptbr`): without it the tool cannot restore a dump of the
// program's files, vacuum them or compare their names.

#include "platform/db/portuguesecollation.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" int sqlite3_ptbr_init(sqlite3* handle, char**, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_create_collation_v2(handle, db::kSqliteCollation, SQLITE_UTF8, nullptr,
                                       db::portugueseCollation, nullptr);
}
