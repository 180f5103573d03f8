#pragma once

// An insert that fails on purpose, as a broken disk or a constraint of
// another desk would make it fail.

#include "platform/db/engine.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// While alive, every insert into the table fails with "falha simulada". On
// SQLite the trigger is temporary, of the connection given (the window's);
// on PostgreSQL it holds for every connection.
class FalhaAoInserir
{
public:
    FalhaAoInserir(const QSqlDatabase& conexao, const QString& tabela)
        : m_conexao(conexao), m_tabela(tabela)
    {
        if (sqlite()) {
            db::exec(m_conexao, QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON %1 "
                                               "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                                    .arg(m_tabela));
            return;
        }
        db::exec(m_conexao, QStringLiteral("CREATE FUNCTION falha_simulada() RETURNS trigger "
                                           "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
                                           "'falha simulada'; END $$"));
        db::exec(m_conexao, QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 FOR EACH "
                                           "ROW EXECUTE FUNCTION ensinopesquisa.falha_simulada()")
                                .arg(m_tabela.toLower()));
    }
    ~FalhaAoInserir()
    {
        if (sqlite()) {
            db::execIgnoringError(m_conexao, QStringLiteral("DROP TRIGGER temp.falha"));
            return;
        }
        db::execIgnoringError(m_conexao,
                              QStringLiteral("DROP TRIGGER falha ON %1").arg(m_tabela.toLower()));
        db::execIgnoringError(m_conexao, QStringLiteral("DROP FUNCTION falha_simulada()"));
    }
    FalhaAoInserir(const FalhaAoInserir&) = delete;
    FalhaAoInserir& operator=(const FalhaAoInserir&) = delete;

private:
    bool sqlite() const { return db::engineOf(m_conexao) == db::Engine::Sqlite; }

    QSqlDatabase m_conexao;
    QString m_tabela;
};

} // namespace testsupport
