/*
 * Builds search dialogs from definitions written in code. DefinicaoPesquisa fills a definition,
 * the CriaPesquisa overloads turn one into a named dialog, and PesquisaDaAba goes through them
 * before setting OnBeforeOpenDataSet. ParametrosPesquisa assigns that same event, so whichever of
 * the two is set last replaces the other.
 */
#include "components/localiza/pesquisa.h"

#include "platform/db/querydataset.h"

namespace localiza {

DefinicaoLocaliza DefinicaoPesquisa(const char* titulo, QStringList sql, TCamposDeConsulta campos,
                                    bool carregaAoAbrir)
{
    DefinicaoLocaliza d;
    d.TxtTitulo = QString::fromUtf8(titulo);
    d.SQL = std::move(sql);
    d.Opcoes = OpcoesPadrao() | olPermitirListarTodosRegistros;
    if (carregaAoAbrir)
        d.Opcoes |= olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = std::move(campos);
    // Only the first field flagged CampoDeConsulta becomes the current one; if none is flagged, no
    // field is marked here.
    for (int i = 0; i < d.CamposDeConsulta.Quantidade(); ++i)
        if (d.CamposDeConsulta[i].CampoDeConsulta) {
            d.CamposDeConsulta[i].CampoConsultaAtual = true;
            break;
        }
    return d;
}

std::unique_ptr<TLocalizaBDDialog> CriaPesquisa(const QSqlDatabase& database, QObject* dono,
                                                const char* nome,
                                                const DefinicaoLocaliza& definicao)
{
    auto d = std::make_unique<TLocalizaBDDialog>(database, definicao, dono);
    // Set after construction, so the dialog's constructor cannot rely on this name.
    d->setObjectName(QLatin1String(nome));
    return d;
}

std::unique_ptr<TLocalizaBDDialog> CriaPesquisa(const QSqlDatabase& database, QObject* dono,
                                                const char* nome, const char* titulo,
                                                QStringList sql, TCamposDeConsulta campos,
                                                bool carregaAoAbrir)
{
    return CriaPesquisa(
        database, dono, nome,
        DefinicaoPesquisa(titulo, std::move(sql), std::move(campos), carregaAoAbrir));
}

std::unique_ptr<TLocalizaBDDialog> PesquisaDaAba(const QSqlDatabase& database, QObject* dono,
                                                 const char* nome, const char* titulo,
                                                 QStringList sql, TCamposDeConsulta campos,
                                                 std::function<void(db::DataSet&)> aoAbrir)
{
    auto d = CriaPesquisa(database, dono, nome, titulo, std::move(sql), std::move(campos), false);
    d->OnBeforeOpenDataSet = std::move(aoAbrir);
    return d;
}

void ParametrosPesquisa(TLocalizaBDDialog& pesquisa, db::Params valores)
{
    // The closure owns the values: a later change to the caller's copy does not reach the search,
    // and new values need another call.
    pesquisa.OnBeforeOpenDataSet = [valores = std::move(valores)](db::DataSet& q) {
        // Parameters are bound by name only on a QueryDataSet; another kind of data set opens
        // untouched.
        auto* query = dynamic_cast<db::QueryDataSet*>(&q);
        if (!query)
            return;
        const QStringList usados = query->paramNames();
        // Names match whatever their case, but setParam receives the spelling used in valores.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (usados.contains(it.key(), Qt::CaseInsensitive))
                query->setParam(it.key(), it.value());
    };
}

} // namespace localiza
