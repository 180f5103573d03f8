#pragma once

// The Portuguese order in which SQLite compares and sorts names. The program
// registers it on every connection, and the loadable extension of app/ptbr
// registers the very same function for the sqlite3 tool, so that both sort
// alike. Needs ICU only (no Qt), for the extension's sake.

namespace db {

// Name of the collation the schema's name columns are declared with.
inline constexpr const char* kSqliteCollation = "PTBR";

// Compares two UTF-8 texts in Portuguese (pt_BR) order; <0, 0, >0.
int comparePortuguese(const char* a, int aLength, const char* b, int bLength);

// comparePortuguese as SQLite's collation callback takes it.
int portugueseCollation(void* unused, int aLength, const void* a, int bLength, const void* b);

} // namespace db
