#pragma once

#include "components/localiza/localizabd.h"
#include "platform/db/sql.h"

#include <QSqlDatabase>

namespace bench {

// Times a picker's listing as its dialog opens, up to the grid showing the
// rows (the search window itself built and shown first, as every search's
// is), against the statement it ran, with the values written in, read whole
// by a bare query; `runs` times. Prints the medians ("picker <engine>
// <what>"), the statement's plan under `plano`, and "ratio <engine>
// <razao>". Throws when nothing was listed.
void medeSeletor(const QSqlDatabase& c, const localiza::DefinicaoLocaliza& definicao,
                 const db::Params& valores, int runs, const char* what, const char* plano,
                 const char* razao);

// Times a search by initial term ("Localizar" clicked with `termo` typed)
// against the statement it ran, read whole by a bare query; `runs` times.
// Prints the rows listed ("search <engine>: N <quem> listed"), the medians,
// "ratio <engine> <razao>" and the statement's plan.
void medePesquisa(const QSqlDatabase& c, const localiza::DefinicaoLocaliza& definicao,
                  const QString& termo, int runs, const char* quem, const char* razao);

} // namespace bench
