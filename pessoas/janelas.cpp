#include "pessoas/janelas.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "pessoas/formvinculoqorva.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace pessoas {

namespace {

using localiza::Campo;

// Every person, without the rights join: the card is read-only.
void ActionVinculoQorva(frame::TFormPrincipal& principal)
{
    const QSqlDatabase base = principal.contexto().db;
    const localiza::DefinicaoLocaliza definicao = DefinicaoPesquisaPessoa(
        {QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NomeConsulta, P.CPF, "
                        "P.NomeMae, P.DataNascimento"),
         QStringLiteral("FROM ADMINI.v_PESSOA P"), QStringLiteral("ORDER BY P.NomePessoa")},
        false);
    auto d = localiza::CriaPesquisa(base, &principal, "LocalizaPessoaInicial", definicao);
    d->Escolhe([&principal](db::DataSet& escolha) {
        AbreVinculoQorva(principal, escolha.field(QStringLiteral("CodPessoa")).asInteger());
    });
}

} // namespace

localiza::DefinicaoLocaliza DefinicaoPesquisaPessoa(QStringList sql, bool carregaAoAbrir)
{
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione Pessoa Desejada", std::move(sql),
        {Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(320).sql("P.NomePessoa").visivel(),
         Campo("CodPessoa", "Código")
             .tipo("INTEGER")
             .largura(70)
             .sql("P.CodPessoa")
             .visivel()
             .consulta(),
         localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual(),
         Campo("CPF").tipo("BIGINT").largura(100).sql("P.CPF").visivel().consulta(),
         Campo("NomeMae", "Nome da Mãe")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("P.NomeMae")
             .visivel(),
         Campo("DataNascimento", "Data de Nascimento")
             .tipo("DATE")
             .largura(90)
             .sql("P.DataNascimento")
             .visivel()},
        carregaAoAbrir);
    // Found by name first, as every person search.
    for (int i = 0; i < definicao.CamposDeConsulta.Quantidade(); ++i)
        definicao.CamposDeConsulta[i].CampoConsultaAtual =
            definicao.CamposDeConsulta[i].NomeCampo == QLatin1String("NomeConsulta");
    definicao.TiposDePesquisaPadrao.CamposAlfaNumericos = localiza::tpcTermoInicial;
    return definicao;
}

void AbreVinculoQorva(frame::TFormPrincipal& principal, qlonglong codPessoa)
{
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList()) {
        QWidget* w = sub->widget();
        if (w && w->objectName() == QLatin1String("FormVinculoQorva")) {
            w->close();
            delete sub;
        }
    }
    TFormVinculoQorva* janela = nullptr;
    principal.CriaJanela(janela);
    if (!janela)
        return;
    janela->CodPessoaVinculo = codPessoa;
    janela->Carrega();
}

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionVinculoQorva"),
                       [&principal] { ActionVinculoQorva(principal); });
}

} // namespace pessoas
