/*
 * Describes a search over PESSOAEXTERNAENSINO as data, adjusts that definition, then creates the
 * dialog from it and routes its outcome to one of two callbacks. The definition must be complete
 * before CriaPesquisa receives it.
 */
#include "pessoas/localizaexaminador.h"

#include "components/localiza/pesquisa.h"

namespace pessoas {

using localiza::Campo;

void LocalizaExaminador(const QSqlDatabase& base, QObject* dono, const std::function<void()>& novo,
                        const std::function<void(qlonglong)>& escolhe)
{
    // The statement renames its columns, and a WHERE clause cannot use a select alias, so the
    // fields also carry the real column name in sql().
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione Pessoa",
        {QStringLiteral("SELECT NomePessoaExterna AS NomeExaminador, CodPessoaExterna AS "
                        "CodExaminadorExterno, NomeConsulta"),
         QStringLiteral("FROM PESSOAEXTERNAENSINO"), QStringLiteral("ORDER BY NomePessoaExterna")},
        {Campo("NomeExaminador", "Nome")
             .tipo("VARCHAR(72)")
             .largura(360)
             .sql("NomePessoaExterna")
             .visivel(),
         Campo("CodExaminadorExterno", "Código")
             .tipo("INTEGER")
             .largura(70)
             .sql("CodPessoaExterna")
             .visivel()
             .consulta(),
         localiza::CampoNomeConsulta("Nome", "NomeConsulta").atual()},
        false);
    // Added with |= so that the options DefinicaoPesquisa has already set stay on.
    definicao.Opcoes |= localiza::olBotaoNovo;
    // Found by name first.
    for (int i = 0; i < definicao.CamposDeConsulta.Quantidade(); ++i)
        definicao.CamposDeConsulta[i].CampoConsultaAtual =
            definicao.CamposDeConsulta[i].NomeCampo == QLatin1String("NomeConsulta");
    definicao.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    auto d = localiza::CriaPesquisa(base, dono, "LocalizaBDExaminador", definicao);
    // The button is tested first, so the row's code is read only when a row was picked.
    d->Escolhe([&](db::DataSet& escolha) {
        if (d->NovoClicado())
            novo();
        else
            escolhe(escolha.field(QStringLiteral("CodExaminadorExterno")).asInteger());
    });
}

} // namespace pessoas
