#include "cursos/abaregistro.h"

#include "components/localiza/localizabd.h"
#include "cursos/pesquisacurso.h"

namespace cursos {

std::unique_ptr<localiza::TLocalizaBDDialog>
TAbaRegistro::pesquisa(const QSqlDatabase& database, const char* nome, const char* titulo,
                       QStringList sql, localiza::TCamposDeConsulta campos,
                       std::function<void(db::DataSet&)> aoAbrir)
{
    auto d = CriaPesquisa(database, this, nome,
                          DefinicaoPesquisa(titulo, std::move(sql), std::move(campos), false));
    d->OnBeforeOpenDataSet = std::move(aoAbrir);
    return d;
}

} // namespace cursos
