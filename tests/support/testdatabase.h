#pragma once

#include "platform/db/engine.h"
#include "platform/db/serverconfig.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class KeptCopy;

// The engine under test (TRELMO_TEST_ENGINE: "sqlite", the default, or "postgres").
db::Engine testEngine();
// The PostgreSQL server of the run (TRELMO_TEST_PGHOST/PGPORT/PGUSER) with the
// given database; false when none is configured.
bool postgresEntry(const QString& database, db::ServerEntry* entry);
// How an expression's value is stored, read from `from` (", FROM T WHERE
// ..."): on SQLite its bytes in hexadecimal and its storage class
// ("4AE96F:text"), on PostgreSQL its text in brackets; what a test compares
// to see that a value another program stored stays byte for byte.
QString storedForm(const QSqlDatabase& database, const QString& expression,
                   const QString& from = {});
// Folder (SQLite) or database name (PostgreSQL) of the schema template.
QString templateSqliteFolder();
inline constexpr const char* kTemplateDatabase = "trelmo_template";

// A database in the template's state: on SQLite a copy of the template's
// files in a temporary folder, removed when the object goes away. On
// PostgreSQL a copy of the template database that the process keeps: when the
// object goes away, a copy whose schema was left alone (its catalogue's print
// is the template's) has its other sessions ended, every table emptied and
// filled again with the template's rows, and is handed to the process's next
// TestDatabase; a copy whose schema changed (a table, column, index, sequence
// or function made, altered or dropped, a table truncated) is dropped, and
// the next one is a new copy. The kept copies are dropped when the tests end.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const db::ServerEntry& entry() const { return m_entry; }
    // The main connection, opened on construction.
    QSqlDatabase connection() const;
    QString connectionName() const { return m_connectionName; }
    // Another connection to the same databases (closed by the destructor).
    QSqlDatabase openConnection(const QString& suffix);

private:
    db::ServerEntry m_entry;
    QString m_connectionName;
    QStringList m_extraConnections;
    QString m_tempFolder;
    std::unique_ptr<KeptCopy> m_copy;
};

// A test with its own database copy: db is the open main connection.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> tdb;
    QSqlDatabase db;
};

} // namespace testsupport
