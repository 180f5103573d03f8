#pragma once

// The settings file of a desk whose production entry is a database of the
// PostgreSQL server, naming no zone; the test entry stays on SQLite.

#include "platform/db/serverconfig.h"

#include <QByteArray>
#include <QString>

namespace apptest {

inline QByteArray postgresProduction(const db::ServerEntry& server, const QString& database)
{
    return QStringLiteral("[Servidores]\nProducao=producao\nTeste=teste\n"
                          "[Servidor_producao]\nengine=postgres\nhost=%1\nport=%2\n"
                          "database=%3\nadmini_user=%4\nensino_user=%4\n"
                          "[Servidor_teste]\nengine=sqlite\n")
        .arg(server.host)
        .arg(server.port)
        .arg(database, server.admini.user)
        .toUtf8();
}

} // namespace apptest
