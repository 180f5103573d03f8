#pragma once

// Inserts into a table that fail on purpose, as a broken disk or a constraint
// of another desk would make them fail: for tests of saves that must roll
// back whole.

#include "platform/db/engine.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// The text of a failure a test makes on purpose, here or with a trigger of
// its own: an "Erro Interno" box that carries it is the test's doing.
inline constexpr char kFalhaSimulada[] = "falha simulada";

// Every insert into the table (or every statement of the command given:
// "DELETE", "UPDATE") fails with "falha simulada" until acabaFalha.
// On SQLite the trigger is temporary, of the connection given (the
// window's); on PostgreSQL it holds for every connection.
inline void falhaAoInserir(const QSqlDatabase& conexao, const QString& tabela,
                           const char* comando = "INSERT")
{
    if (db::engineOf(conexao) == db::Engine::Sqlite) {
        db::exec(conexao, QStringLiteral("CREATE TEMP TRIGGER falha BEFORE %2 ON %1 "
                                         "BEGIN SELECT RAISE(ABORT, '%3'); END")
                              .arg(tabela, QLatin1String(comando), QLatin1String(kFalhaSimulada)));
        return;
    }
    db::exec(conexao, QStringLiteral("CREATE OR REPLACE FUNCTION ensinopesquisa.falha_simulada() "
                                     "RETURNS trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN RAISE EXCEPTION '%1'; END $$")
                          .arg(QLatin1String(kFalhaSimulada)));
    db::exec(conexao, QStringLiteral("CREATE TRIGGER falha BEFORE %2 ON %1 FOR EACH ROW "
                                     "EXECUTE FUNCTION ensinopesquisa.falha_simulada()")
                          .arg(tabela.toLower(), QLatin1String(comando)));
}

// Removes the failure again (the same connection as above).
inline void acabaFalha(const QSqlDatabase& conexao, const QString& tabela)
{
    if (db::engineOf(conexao) == db::Engine::Sqlite)
        db::exec(conexao, QStringLiteral("DROP TRIGGER temp.falha"));
    else
        db::exec(conexao, QStringLiteral("DROP TRIGGER falha ON %1").arg(tabela.toLower()));
}

// The failure for as long as the object lives.
class FalhaAoInserir
{
public:
    FalhaAoInserir(const QSqlDatabase& conexao, const QString& tabela,
                   const char* comando = "INSERT")
        : m_conexao(conexao), m_tabela(tabela)
    {
        falhaAoInserir(m_conexao, m_tabela, comando);
    }
    ~FalhaAoInserir()
    {
        try {
            acabaFalha(m_conexao, m_tabela);
        } catch (...) { // the test has already failed or closed the connection
        }
    }
    FalhaAoInserir(const FalhaAoInserir&) = delete;
    FalhaAoInserir& operator=(const FalhaAoInserir&) = delete;

private:
    QSqlDatabase m_conexao;
    QString m_tabela;
};

} // namespace testsupport
