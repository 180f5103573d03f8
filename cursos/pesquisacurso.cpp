#include "cursos/pesquisacurso.h"

#include "components/localiza/localizabd.h"
#include "platform/db/querydataset.h"

namespace cursos {

localiza::DefinicaoLocaliza DefinicaoPesquisa(const char* titulo, QStringList sql,
                                              localiza::TCamposDeConsulta campos,
                                              bool carregaAoAbrir)
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QString::fromUtf8(titulo);
    d.SQL = std::move(sql);
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olPermitirListarTodosRegistros;
    if (carregaAoAbrir)
        d.Opcoes |= localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = std::move(campos);
    for (int i = 0; i < d.CamposDeConsulta.Quantidade(); ++i)
        if (d.CamposDeConsulta[i].CampoDeConsulta) {
            d.CamposDeConsulta[i].CampoConsultaAtual = true;
            break;
        }
    return d;
}

std::unique_ptr<localiza::TLocalizaBDDialog>
CriaPesquisa(const QSqlDatabase& database, QObject* dono, const char* nome,
             const localiza::DefinicaoLocaliza& definicao)
{
    auto d = std::make_unique<localiza::TLocalizaBDDialog>(database, definicao, dono);
    d->setObjectName(QLatin1String(nome));
    return d;
}

std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaDaAba(const QSqlDatabase& database, QObject* dono, const char* nome, const char* titulo,
              QStringList sql, localiza::TCamposDeConsulta campos,
              std::function<void(db::DataSet&)> aoAbrir)
{
    auto d = CriaPesquisa(database, dono, nome,
                          DefinicaoPesquisa(titulo, std::move(sql), std::move(campos), false));
    d->OnBeforeOpenDataSet = std::move(aoAbrir);
    return d;
}

QStringList SelecaoPeriodos()
{
    return {QStringLiteral("SELECT CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                           "CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivo, "
                           "TP.DenominacaoTipoPeriodo, PL.CodPeriodoLetivo"),
            QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                           "PL.CodTipoPeriodo = TP.CodTipoPeriodo")};
}

void ParametrosPesquisa(localiza::TLocalizaBDDialog& pesquisa, db::Params valores)
{
    pesquisa.OnBeforeOpenDataSet = [valores = std::move(valores)](db::DataSet& q) {
        auto& query = static_cast<db::QueryDataSet&>(q);
        const QStringList usados = query.paramNames();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (usados.contains(it.key(), Qt::CaseInsensitive))
                query.setParam(it.key(), it.value());
    };
}

} // namespace cursos
