#pragma once

// The next insert into a table fails, as a broken disk or a constraint of
// another desk would make it: for tests of saves that must roll back whole.

#include "platform/db/engine.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

// The trigger is made on the window's connection: SQLite keeps a temporary
// trigger on its own connection only.
inline void falhaAoInserir(const QSqlDatabase& conexao, const QString& tabela)
{
    if (db::engineOf(conexao) == db::Engine::Sqlite) {
        db::exec(conexao, QStringLiteral("CREATE TEMP TRIGGER falha BEFORE INSERT ON %1 "
                                         "BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                              .arg(tabela));
        return;
    }
    db::exec(conexao, QStringLiteral("CREATE FUNCTION ensinopesquisa.falha_simulada() RETURNS "
                                     "trigger LANGUAGE plpgsql AS "
                                     "$$ BEGIN RAISE EXCEPTION 'falha simulada'; END $$"));
    db::exec(conexao, QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON %1 FOR EACH ROW "
                                     "EXECUTE FUNCTION ensinopesquisa.falha_simulada()")
                          .arg(tabela.toLower()));
}

// Removes the failure again (the same connection as above).
inline void acabaFalha(const QSqlDatabase& conexao, const QString& tabela)
{
    if (db::engineOf(conexao) == db::Engine::Sqlite)
        db::exec(conexao, QStringLiteral("DROP TRIGGER falha"));
    else
        db::exec(conexao, QStringLiteral("DROP TRIGGER falha ON %1").arg(tabela.toLower()));
}

} // namespace testsupport
