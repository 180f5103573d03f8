#pragma once

struct sqlite3;

namespace db {

// Before the first connection: SQLite keeps no memory statistics, which
// would take a global lock on every allocation. Harmless once SQLite runs.
void configureSqlite();

// Registers the Unicode upper() and the Portuguese collation
// (platform/db/portuguesecollation.h), turns on extended result codes and sets
// the busy timeout. Returns false on failure.
bool prepareSqliteHandle(sqlite3* handle, int busyTimeoutMs);

} // namespace db
