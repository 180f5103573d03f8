#pragma once

#include <QSqlDatabase>
#include <memory>

class QObject;
namespace localiza {
class TLocalizaBDDialog;
}

// The state and country searches of the person windows' pickers.
namespace pessoas {

// Every state of ADMINI.UF (UF, NomeEstado), listed at once.
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaUF(const QSqlDatabase& base, QObject* dono,
                                                        const char* nome);
// The countries of ADMINI.PAIS by name (NomePais, CodPais, GrupoPais).
std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPais(const QSqlDatabase& base, QObject* dono,
                                                          const char* nome);

} // namespace pessoas
