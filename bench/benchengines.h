#pragma once

#include <QSqlDatabase>
#include <functional>

namespace bench {

// Creates the schema on SQLite (a temporary folder) and on the PostgreSQL
// server named by TRELMO_TEST_PGHOST/PGPORT/PGUSER (a temporary database,
// dropped at the end), and runs the measurements on a connection to each.
// Returns the program's exit code.
int runOnEngines(const char* program, const std::function<void(const QSqlDatabase&)>& run);

} // namespace bench
