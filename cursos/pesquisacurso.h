#pragma once

#include "platform/db/sql.h"

#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <memory>

class QObject;

namespace db {
class DataSet;
}
namespace localiza {
struct DefinicaoLocaliza;
class TCamposDeConsulta;
class TLocalizaBDDialog;
} // namespace localiza

namespace cursos {

// The search dialogs of the course windows: they search by their first
// searchable field and may list every row; `carregaAoAbrir` lists them as
// the dialog opens.
localiza::DefinicaoLocaliza DefinicaoPesquisa(const char* titulo, QStringList sql,
                                              localiza::TCamposDeConsulta campos,
                                              bool carregaAoAbrir = true);

std::unique_ptr<localiza::TLocalizaBDDialog>
CriaPesquisa(const QSqlDatabase& database, QObject* dono, const char* nome,
             const localiza::DefinicaoLocaliza& definicao);

// A search of a page that keeps its own rows: nothing is listed until asked;
// `aoAbrir` binds the statement's parameters each time it opens.
std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaDaAba(const QSqlDatabase& database, QObject* dono, const char* nome, const char* titulo,
              QStringList sql, localiza::TCamposDeConsulta campos,
              std::function<void(db::DataSet&)> aoAbrir = {});

// The head of a period search: PeriodoLetivo ("year/order"),
// DenominacaoTipoPeriodo and CodPeriodoLetivo of PERIODOLETIVO PL joined with
// its type TP; the caller adds its joins, bounds and order.
QStringList SelecaoPeriodos();

// Binds these values to the search's statement each time it opens; a name
// the statement does not use is skipped.
void ParametrosPesquisa(localiza::TLocalizaBDDialog& pesquisa, db::Params valores);

} // namespace cursos
