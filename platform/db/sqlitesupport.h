#pragma once

struct sqlite3;

namespace db {

// Name of the Portuguese collation registered on every SQLite connection.
inline constexpr const char* kSqliteCollation = "PTBR";

// Before the first connection: SQLite keeps no memory statistics, which
// would take a global lock on every allocation. Harmless once SQLite runs.
void configureSqlite();

// Registers the Unicode upper() and the Portuguese collation, turns on
// extended result codes and sets the busy timeout. Returns false on failure.
bool prepareSqliteHandle(sqlite3* handle, int busyTimeoutMs);

// Compares two UTF-8 texts in Portuguese (pt_BR) order; <0, 0, >0.
int comparePortuguese(const char* a, int aLength, const char* b, int bLength);

} // namespace db
