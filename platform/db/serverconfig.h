#pragma once

#include "platform/db/engine.h"

#include <QString>
#include <array>

namespace db {

// Which credential set a connection uses: the login's connection to ADMINI or
// the program's main connection ("ENSINOPESQUISA").
enum class CredentialSet { Admini, Ensino };

struct Credentials
{
    QString user;
    QString password;
};

// One server entry of the settings file.
struct ServerEntry
{
    QString name;        // the entry's name, e.g. "producao"
    QString displayName; // shown beside "Ambiente de Teste"
    Engine engine = Engine::Sqlite;
    // SQLite: the folder holding ensinopesquisa.db, admini.db and bolsasnovo.db.
    QString folder;
    // PostgreSQL: one database holding the three schemas.
    QString host;
    int port = 5432;
    QString database;
    Credentials admini;
    Credentials ensino;
    // How long opening a PostgreSQL connection may wait for the server.
    int connectTimeoutS = 5;
    // How long a statement waits for a locked SQLite file.
    int busyTimeoutMs = 2000;
    // PostgreSQL: how long a statement waits for a row or table another
    // connection holds locked, and how long any one statement may run.
    int lockTimeoutMs = 5000;
    int statementTimeoutS = 60;
    // The installation's zone, as named by the entry (e.g. America/Sao_Paulo);
    // empty: the desk's. PostgreSQL keeps it with the database when created.
    QString timezone;

    const Credentials& credentials(CredentialSet set) const
    {
        return set == CredentialSet::Admini ? admini : ensino;
    }
};

// The four rows of the server table; the login offers the production (2) and
// the test (3) entry.
class ServerTable
{
public:
    static constexpr int Production = 2;
    static constexpr int Test = 3;

    const ServerEntry& entry(int index) const { return m_entries.at(index); }
    void setEntry(int index, ServerEntry entry) { m_entries.at(index) = std::move(entry); }
    const ServerEntry& production() const { return m_entries[Production]; }
    const ServerEntry& test() const { return m_entries[Test]; }
    // Index of the entry called name, or -1.
    int indexOf(const QString& name) const;

private:
    std::array<ServerEntry, 4> m_entries;
};

} // namespace db
