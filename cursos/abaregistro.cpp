#include "cursos/abaregistro.h"

#include "components/localiza/localizabd.h"

namespace cursos {

std::unique_ptr<localiza::TLocalizaBDDialog>
TAbaRegistro::pesquisa(const QSqlDatabase& database, const char* nome, const char* titulo,
                       QStringList sql, localiza::TCamposDeConsulta campos,
                       std::function<void(db::DataSet&)> aoAbrir)
{
    localiza::DefinicaoLocaliza def;
    def.TxtTitulo = QString::fromUtf8(titulo);
    def.SQL = std::move(sql);
    def.Opcoes = localiza::OpcoesPadrao() | localiza::olPermitirListarTodosRegistros;
    def.TamMinimoCampoPesquisa = 1;
    def.CamposDeConsulta = std::move(campos);
    def.CamposDeConsulta[0].CampoConsultaAtual = true;
    auto d = std::make_unique<localiza::TLocalizaBDDialog>(database, def, this);
    d->setObjectName(QLatin1String(nome));
    d->OnBeforeOpenDataSet = std::move(aoAbrir);
    return d;
}

} // namespace cursos
