/*
 * Ties named actions of the main window to searches for persons, collaborators and institutions,
 * and opens the chosen record in its window. Each action builds or obtains a search definition,
 * runs the dialog and passes the chosen code to a form. Windows are obtained through CriaJanela,
 * whose true result is treated here as "one was already open", so that window is then looked up in
 * the MDI area. The collaborator actions share one template, which differs by window class, search
 * name, application code and type. RegistraJanelas makes all the connections.
 */
#include "pessoas/janelas.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "pessoas/formcolaborador.h"
#include "pessoas/formexaminadorexterno.h"
#include "pessoas/forminstituicao.h"
#include "pessoas/formvinculoqorva.h"
#include "pessoas/localizaexaminador.h"
#include "pessoas/periodoscolaborador.h"
#include "platform/ui/messages.h"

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
    // The code is read inside the callback, while the chosen row is at hand.
    d->Escolhe([&principal](db::DataSet& escolha) {
        AbreVinculoQorva(principal, escolha.field(QStringLiteral("CodPessoa")).asInteger());
    });
}

} // namespace

// The caller supplies the SELECT, FROM and ORDER BY parts, and they must fit the fields below: the
// person table under the alias P, with the six columns named here. carregaAoAbrir is passed on
// unchanged.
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

namespace {

// The open window of the class brought forward, or a new one.
template <class T> T* JanelaUnica(frame::TFormPrincipal& principal)
{
    // When CriaJanela reports an open window, it is taken from the active subwindow, so this
    // relies on that window having been made active. The cast gives null if the active one is of
    // another class; callers must test the result.
    T* janela = nullptr;
    if (principal.CriaJanela(janela) && principal.mdiArea()->activeSubWindow())
        janela = qobject_cast<T*>(principal.mdiArea()->activeSubWindow()->widget());
    return janela;
}

// The external-person search: a chosen person or a new one in the window.
void ActionExaminador(frame::TFormPrincipal& principal)
{
    // Called from the callbacks only, so leaving the search without a choice opens no window. They
    // hold this local by reference and must not be kept after LocalizaExaminador returns.
    auto janela = [&principal] { return JanelaUnica<TFormExaminadorExterno>(principal); };
    LocalizaExaminador(
        principal.contexto().db, &principal,
        [&janela] {
            if (TFormExaminadorExterno* j = janela())
                j->Inclusao();
        },
        [&janela](qlonglong codigo) {
            if (TFormExaminadorExterno* j = janela())
                j->AbreExaminador(codigo);
        });
}

// The institutions from outside the university, with their country; the
// chosen one in the open card or a new one.
void ActionInstituicao(frame::TFormPrincipal& principal)
{
    // The LEFT JOIN keeps institutions with no country on record. CodOrgao is not marked visible
    // but must stay in the SELECT, since the choice is read from it.
    auto d = localiza::CriaPesquisa(
        principal.contexto().db, &principal, "LocalizaInstituicao", "Selecione a Instituição",
        {QStringLiteral("SELECT O.NomeOrgao, O.SiglaOrgao, O.CodOrgao, P.NomePais"),
         QStringLiteral("FROM ADMINI.ORGAO O LEFT JOIN ADMINI.PAIS P ON (P.CodPais = O.CodPais)"),
         QStringLiteral("WHERE O.AmbitoOrgao = 'E'"), QStringLiteral("ORDER BY O.NomeOrgao")},
        {Campo("NomeOrgao", "Instituição")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("SiglaOrgao", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("O.SiglaOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("NomePais", "País").tipo("VARCHAR(72)").largura(160).sql("P.NomePais").visivel()});
    d->Escolhe([&principal](db::DataSet& escolha) {
        if (TFormInstituicao* janela = JanelaUnica<TFormInstituicao>(principal))
            janela->AbreInstituicao(escolha.field(QStringLiteral("CodOrgao")).asInteger());
    });
}

// The registries of persons and institutions from outside the university.
void RegistraExternos(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionExaminador"),
                       [&principal] { ActionExaminador(principal); });
    principal.LigaAcao(QStringLiteral("ActionInstituicao"),
                       [&principal] { ActionInstituicao(principal); });
}

// The collaborator searches: a chosen person opens in the kind's window,
// "Novo" starts a new one there when the window's rights allow it.
template <class Janela>
void LocalizaColaboradorInicial(frame::TFormPrincipal& principal, const char* nome,
                                const char* aplicacao, int codigoTipo)
{
    // Janela must offer AbrePessoa, MostraAba, Inclusao and direitos. The user's scope decides
    // both the SQL and whether the list loads on opening.
    const localiza::DefinicaoLocaliza definicao = DefinicaoPesquisaColaborador(
        codigoTipo, principal.usuario.EscopoTotal, QString::fromLatin1(aplicacao));
    auto d = localiza::CriaPesquisa(principal.contexto().db, &principal, nome, definicao);
    // The searches' day, bound as a date.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Limite"), InicioPesquisasPorTipo()}});
    // The choice and the "Novo" flag are copied out because the dialog is destroyed before any
    // window opens. With "Novo" the code stays 0 and is not used.
    qlonglong escolhida = 0;
    const bool escolheu = d->Escolhe([&](db::DataSet& escolha) {
        if (!d->NovoClicado())
            escolhida = escolha.field(QStringLiteral("CodPessoa")).asInteger();
    });
    const bool novo = d->NovoClicado();
    d.reset();
    if (!escolheu)
        return;
    Janela* janela = nullptr;
    // An open window of the kind is brought forward and takes the person.
    const bool existia = principal.CriaJanela(janela);
    // Searched by class rather than by the active subwindow, so it doesn't matter which window is
    // in front. If several match, the last in the list is taken.
    if (existia)
        for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
            if (auto* aberta = qobject_cast<Janela*>(sub->widget()))
                janela = aberta;
    if (!janela)
        return;
    if (!novo) {
        janela->AbrePessoa(escolhida);
        janela->MostraAba(TFormColaborador::AbaIdent);
        return;
    }
    janela->MostraAba(TFormColaborador::AbaIdent);
    // The rights belong to the window, so it has to exist before they can be asked.
    if (janela->direitos().novo) {
        janela->Inclusao();
        return;
    }
    ui::MessageService::instance().information(
        QStringLiteral("Operação não permitida para usuário!"));
    // Only a window created for this refused request is closed; one that was already open stays
    // with what it had.
    if (!existia)
        janela->close();
}

} // namespace

namespace {

// Shared by both collaborator definitions. The SQL must use P for the person and C for the
// collaborator, as the code comes from C.
localiza::DefinicaoLocaliza definicaoColaborador(QStringList sql, bool carregaAoAbrir)
{
    return localiza::DefinicaoPesquisa(
        "Selecione Colaborador", std::move(sql),
        {Campo("NomePessoa", "Nome").tipo("VARCHAR(72)").largura(320).sql("P.NomePessoa").visivel(),
         Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("C.CodPessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "P.NomeConsulta").atual()},
        carregaAoAbrir);
}

} // namespace

localiza::DefinicaoLocaliza DefinicaoPesquisaColaborador(int codigoTipo, bool escopoTotal,
                                                         const QString& aplicacao)
{
    // With full scope the list waits for a search (carregaAoAbrir is false); with restricted scope
    // it loads on opening.
    localiza::DefinicaoLocaliza definicao = definicaoColaborador(
        SqlPesquisaColaborador(codigoTipo, escopoTotal, aplicacao), !escopoTotal);
    // Added to the options already set. This button is what NovoClicado reports on in
    // LocalizaColaboradorInicial.
    definicao.Opcoes |= localiza::olBotaoNovo;
    return definicao;
}

localiza::DefinicaoLocaliza DefinicaoLocalizaColaborador(bool escopoTotal, const QString& aplicacao)
{
    // The ordering is appended as the last part of the statement. Unlike the search above, this
    // one loads on opening whatever the scope and adds no "Novo" button.
    return definicaoColaborador(
        SqlColaboradores(escopoTotal, aplicacao) << QStringLiteral("ORDER BY P.NomePessoa"), true);
}

void AbreVinculoQorva(frame::TFormPrincipal& principal, qlonglong codPessoa)
{
    // An open card is replaced, not reused. Deleting the subwindow at once, after its close, keeps
    // CriaJanela below from finding the old one. The loop runs over a copy of the list, so the
    // deletion doesn't upset it.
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
    // Set before Carrega, which takes no argument and so depends on the window's own state for the
    // person.
    janela->CodPessoaVinculo = codPessoa;
    janela->Carrega();
}

void RegistraColaboradores(frame::TFormPrincipal& principal)
{
    // The lambdas keep a reference to the main window, which must outlive these connections. This
    // action passes type 0 directly; the others get theirs from CodigoTipoColaborador.
    principal.LigaAcao(QStringLiteral("ActionColaborador"), [&principal] {
        LocalizaColaboradorInicial<TFormPessoaColaborador>(principal, "LocalizaColaboradorInicial",
                                                           "pg0054", 0);
    });
    principal.LigaAcao(QStringLiteral("ActionProfissionalExterno"), [&principal] {
        LocalizaColaboradorInicial<TFormProfissionalExterno>(
            principal, "LocalizaProfissionalExterno", "pg0256",
            CodigoTipoColaborador(TipoColaboracao::Profissional));
    });
    principal.LigaAcao(QStringLiteral("ActionDocenteConvidado"), [&principal] {
        LocalizaColaboradorInicial<TFormServidorConvidado>(
            principal, "LocalizaServidorConvidado", "pg0257",
            CodigoTipoColaborador(TipoColaboracao::Servidor));
    });
    principal.LigaAcao(QStringLiteral("ActionBolsistaColaborador"), [&principal] {
        LocalizaColaboradorInicial<TFormBolsistaColaborador>(
            principal, "LocalizaBolsistaColaborador", "pg0258",
            CodigoTipoColaborador(TipoColaboracao::Bolsista));
    });
}

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    // The collaborator actions have their own public function, so a program can register them
    // without the rest.
    RegistraColaboradores(principal);
    principal.LigaAcao(QStringLiteral("ActionVinculoQorva"),
                       [&principal] { ActionVinculoQorva(principal); });
    RegistraExternos(principal);
}

} // namespace pessoas
