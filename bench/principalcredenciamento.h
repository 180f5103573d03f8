#pragma once

// The main window of the credentialing benches: on a connection of its own
// to the bench's database, as the program's, for a user who sees every
// unit, with the credentialing windows registered and shown.
#include "bench/benchjanelas.h"
#include "credenciamento/janelas.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "platform/db/connection.h"

#include <QSqlDatabase>
#include <functional>
#include <stdexcept>

namespace bench {

inline void comPrincipalDoCredenciamento(
    const QSqlDatabase& c,
    const std::function<void(frame::TFormPrincipal& principal, const QSqlDatabase& principalDb)>&
        mede)
{
    db::ServerEntry entrada;
    if (!db::connectionEntry(c.connectionName(), &entrada))
        throw std::runtime_error("the bench's connection has no entry");
    {
        const QSqlDatabase principalDb =
            db::openConnection(entrada, QLatin1String(frame::kConexaoPrincipal));
        frame::TFormPrincipal principal(frame::PrincipalConfig{});
        principal.usuario.CodPessoa = QStringLiteral("1");
        principal.usuario.Nome = QStringLiteral("Ana");
        principal.usuario.Gerencia = true;
        principal.usuario.EscopoTotal = true;
        credenciamento::RegistraJanelas(principal);
        principal.show();
        mede(principal, principalDb);
    }
    db::closeConnection(QLatin1String(frame::kConexaoPrincipal));
}

} // namespace bench
