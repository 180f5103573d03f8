#pragma once

#include "components/localiza/localizabd.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace localiza {

// A search that finds by its first searchable field and may list every row;
// `carregaAoAbrir` lists them as the dialog opens.
DefinicaoLocaliza DefinicaoPesquisa(const char* titulo, QStringList sql, TCamposDeConsulta campos,
                                    bool carregaAoAbrir = true);

// The dialog of a definition, owned by the caller and named for its
// remembered state.
std::unique_ptr<TLocalizaBDDialog> CriaPesquisa(const QSqlDatabase& database, QObject* dono,
                                                const char* nome,
                                                const DefinicaoLocaliza& definicao);

// A search declared in one call: the dialog of DefinicaoPesquisa.
std::unique_ptr<TLocalizaBDDialog> CriaPesquisa(const QSqlDatabase& database, QObject* dono,
                                                const char* nome, const char* titulo,
                                                QStringList sql, TCamposDeConsulta campos,
                                                bool carregaAoAbrir = true);

// A search of a page that keeps its own rows: nothing is listed until asked;
// `aoAbrir` binds the statement's parameters each time it opens.
std::unique_ptr<TLocalizaBDDialog> PesquisaDaAba(const QSqlDatabase& database, QObject* dono,
                                                 const char* nome, const char* titulo,
                                                 QStringList sql, TCamposDeConsulta campos,
                                                 std::function<void(db::DataSet&)> aoAbrir = {});

// Binds these values to the search's statement each time it opens; a name
// the statement does not use is skipped.
void ParametrosPesquisa(TLocalizaBDDialog& pesquisa, db::Params valores);

} // namespace localiza
