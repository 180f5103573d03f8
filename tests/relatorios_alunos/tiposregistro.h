/*
 * Inserts the record types a test hands over as a braced list into TIPOREGISTROALUNO, one row
 * each, in list order.
 */
#pragma once

#include "platform/db/sql.h"

#include <initializer_list>

namespace relalunostest {

struct TipoRegistro
{
    int codigo;
    const char* nome;     // UTF-8
    const char* situacao; // SitAluDecorrenteRegistro
};

inline void insereTiposRegistro(const QSqlDatabase& db, std::initializer_list<TipoRegistro> tipos)
{
    // The name is decoded as UTF-8 but situacao as Latin-1, so accents in situacao would be stored
    // wrongly.
    for (const TipoRegistro& t : tipos)
        db::exec(db,
                 QStringLiteral("INSERT INTO TIPOREGISTROALUNO (CodRegistroAluno, "
                                "NomeRegistroAluno, SitAluDecorrenteRegistro) VALUES (:C, :N, :S)"),
                 {{QStringLiteral("C"), t.codigo},
                  {QStringLiteral("N"), QString::fromUtf8(t.nome)},
                  {QStringLiteral("S"), QLatin1String(t.situacao)}});
}

} // namespace relalunostest
