/*
 * Connects the main window's named actions to the credentialing windows and holds the steps that
 * surround their opening. RegistraJanelas is the entry: it ties each action either to a plain
 * opener or to a helper, which may first ask for a person, a program or a date range and then hand
 * the choice to the window. Most helpers go through JanelaAtiva, which can return a window already
 * in use, so whatever depends on the action (title, mode, committee, period) is set again on each
 * call. NovaComPesquisa makes a new window instead.
 */
#include "credenciamento/janelas.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/formalteracredencaprovado.h"
#include "credenciamento/formconsultasolicitacao.h"
#include "credenciamento/formcorrecaosolicitacao.h"
#include "credenciamento/formcredenciamentodocente.h"
#include "credenciamento/formdescredenciamento.h"
#include "credenciamento/formgruponivelcredenciado.h"
#include "credenciamento/formimprimediligencia.h"
#include "credenciamento/formmembroscomissao.h"
#include "credenciamento/formparecersolicitacaodocente.h"
#include "credenciamento/formrecredenciamentodocente.h"
#include "credenciamento/formrespostadiligencia.h"
#include "credenciamento/formsolcredenciamentodocente.h"
#include "credenciamento/localizadocente.h"
#include "credenciamento/pesquisasolicitacao.h"
#include "credenciamento/reimpressao.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "platform/db/sql.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace credenciamento {

namespace {

using localiza::Campo;

// The open window of that class or a new one, as the active child.
template <class Janela> Janela* JanelaAtiva(frame::TFormPrincipal& principal)
{
    // The pointer's type tells CriaJanela which class is wanted. When it succeeds and a child is
    // active, the result is read from that active child, and qobject_cast makes it null if the
    // child is of another class. Callers therefore test for null before they use the window.
    Janela* janela = nullptr;
    if (principal.CriaJanela(janela) && principal.mdiArea()->activeSubWindow())
        janela = qobject_cast<Janela*>(principal.mdiArea()->activeSubWindow()->widget());
    return janela;
}

// The members window, the open one brought forward or a new one, showing
// the committee under the caption.
void AbreMembros(frame::TFormPrincipal& principal, const QString& titulo, int comissao)
{
    auto* janela = JanelaAtiva<TFormMembrosComissao>(principal);
    if (!janela)
        return;
    janela->AbreComissao(comissao);
    // The caption changes only if the window really went to the requested committee. One that
    // stays on another committee keeps its caption, so title and content still agree.
    if (janela->CodComissaoAtual() == comissao)
        janela->setWindowTitle(titulo);
}

// A program chosen among those the user may keep, then its graduate
// committee; a program without one opens nothing.
void ActionMembrosComissao(frame::TFormPrincipal& principal)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                                   "PP.CodOrgao")};
    // A user with total scope gets every program. For the others the rights join has to be added
    // here, between the FROM and the ORDER BY, since the list is put together as one statement in
    // sequence; DISTINCT folds the rows such a join may repeat.
    if (!principal.usuario.EscopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0223")));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    auto pesquisa = localiza::CriaPesquisa(
        principal.contexto().db, &principal, "LocalizaProgramaComissao", "Selecione Programa", sql,
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel(),
         localiza::CampoNomeConsulta("Programa", "O.NomeConsulta").atual(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma")});
    // Filled by the callback from the chosen row and read once the search is over. If nothing is
    // chosen, the function ends before the value is used.
    QVariant programa;
    if (!pesquisa->Escolhe([&programa](db::DataSet& escolha) {
            programa = escolha.field(QStringLiteral("CodPrograma")).value();
        }))
        return;
    // The search is released first, so it is gone before the message or the members window
    // appears.
    pesquisa.reset();
    const QVariant comissao = db::selectValue(
        principal.contexto().db,
        QStringLiteral("SELECT CodComissao FROM COMISSAOTRELMOSIS WHERE CodPrograma = :P"),
        {{QStringLiteral("P"), programa}});
    // An invalid value and a null one are treated alike, as a program with no committee. Without
    // this test toInt would turn either into committee 0.
    if (!comissao.isValid() || comissao.isNull()) {
        ui::msg().information(QStringLiteral("Programa sem Comissão de Pós-Graduação cadastrada!"));
        return;
    }
    AbreMembros(principal, QStringLiteral("Membros Comissão de Pós-Graduação"), comissao.toInt());
}

// The Chamber's opinion window, the open one or a new one, in the mode of
// the action, searching again.
template <class Janela>
void AbreParecer(frame::TFormPrincipal& principal, const QString& titulo, bool respostaDiligencia)
{
    auto* janela = JanelaAtiva<Janela>(principal);
    if (!janela)
        return;
    // Two actions share each opinion window class, so an open window may still carry the other
    // action's title and mode. Both are replaced before btLocalizaClick, so that the search
    // already runs in the new mode.
    janela->setWindowTitle(titulo);
    janela->DefineModoRespostaDiligencia(respostaDiligencia);
    janela->btLocalizaClick();
}

// A window that starts with its search, the open one or a new one.
template <class Janela> void AbreComPesquisa(frame::TFormPrincipal& principal)
{
    if (auto* janela = JanelaAtiva<Janela>(principal))
        janela->Localiza();
}

// A window of its own each time, its search first: the office files
// several renewals side by side.
template <class Janela> void NovaComPesquisa(frame::TFormPrincipal& principal)
{
    // The window is shown before its search starts, so the search runs over a window already in
    // place. JanelaAtiva is bypassed because it could bring back a renewal still being worked on.
    auto* janela = new Janela(principal.contexto());
    principal.MostraNovaJanela(janela);
    janela->Localiza();
}

// The person first, among those with requests; then the editor, the open
// one or a new one, shows that person's requests.
void AbreCredenciamentoDocente(frame::TFormPrincipal& principal)
{
    // Bond and code are kept together because both are needed to say whose requests to show. They
    // are copied out of the row, since the search is released before the editor opens.
    QString vinculo;
    qlonglong codigo = 0;
    auto pesquisa = PesquisaPessoasComSolicitacao(principal.contexto(), &principal);
    if (!pesquisa->Escolhe([&](db::DataSet& escolha) {
            vinculo = escolha.field(QStringLiteral("Vinculo")).asString();
            codigo = escolha.field(QStringLiteral("Codigo")).asInteger();
        }))
        return;
    pesquisa.reset();
    if (auto* janela = JanelaAtiva<TFormCredenciamentoDocente>(principal))
        janela->MostraPessoa(vinculo, codigo);
}

// The status search; its chosen row opens in the status view, the open one
// or a new one.
void AbreLocalizaSolicitacao(frame::TFormPrincipal& principal)
{
    auto* janela = JanelaAtiva<TFormLocalizaSolicitacao>(principal);
    if (!janela)
        return;
    // The callback is kept by the search window and runs long after this function returns, so it
    // captures the main window and none of the locals. The status view is looked up at each
    // choice, not now: it may have been closed in between, and then a new one is made. Calling the
    // action again simply replaces the callback.
    janela->MostraSituacao = [&principal](qlonglong codigo, const QDateTime& data) {
        if (auto* situacao = JanelaAtiva<TFormConsultaSolicitacao>(principal))
            situacao->Abre(codigo, data);
    };
}

// The date range first (cancelled: no limits), then the list of the mode.
void AbreImprimeDiligencia(frame::TFormPrincipal& principal, bool respostas)
{
    // The dialog lives on the stack and its result is not tested, so the list opens whichever way
    // the dialog ends. It stays alive until both dates have been read below.
    TFormSelData datas(&principal);
    ui::DialogRunner::instance().run(datas);
    auto* janela = JanelaAtiva<TFormImprimeDiligencia>(principal);
    if (!janela)
        return;
    // Requests and answers share this window class. The period and the mode are set on each call
    // and before AbreQuery, so that a window left open on requests changes to answers when the
    // other action is used.
    janela->PeriodoInicio = datas.Inicio();
    janela->PeriodoFim = datas.Fim();
    janela->ImprimeRespostas = respostas;
    janela->AbreQuery();
}

} // namespace

// Each action is tied by its name as text, so the compiler does not notice a name that differs
// from the main window's. The lambdas are kept after this function returns and hold the main
// window by reference, so it must outlive them. They do no work until their action is triggered,
// and each then looks for its window afresh.
void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionGrupoNivelCredenciado"),
                       principal.AbreJanela<TFormGrupoNivelCredenciado>());
    principal.LigaAcao(QStringLiteral("ActionSolCredenciamentoDocente"),
                       principal.AbreJanela<TFormSolCredenciamentoDocente>());
    principal.LigaAcao(QStringLiteral("ActionSolRecredenciamentoDocente"),
                       [&principal] { NovaComPesquisa<TFormRecredenciamentoDocente>(principal); });
    principal.LigaAcao(QStringLiteral("ActionAlteraCredencAprovado"),
                       [&principal] { NovaComPesquisa<TFormAlteraCredencAprovado>(principal); });
    principal.LigaAcao(QStringLiteral("ActionCredenciamentoDocente"),
                       [&principal] { AbreCredenciamentoDocente(principal); });
    principal.LigaAcao(QStringLiteral("ActionCorrecaoSolicitacao"),
                       [&principal] { AbreComPesquisa<TFormCorrecaoSolicitacao>(principal); });
    principal.LigaAcao(QStringLiteral("ActionImpParecerAprov"),
                       principal.AbreJanela<TFormImpParecerAprov>());
    principal.LigaAcao(QStringLiteral("ActionRelatorioAdjunto"),
                       principal.AbreJanela<TFormRelAdjunto>());
    principal.LigaAcao(QStringLiteral("ActionConsultaSolicitacao"),
                       [&principal] { AbreLocalizaSolicitacao(principal); });
    principal.LigaAcao(QStringLiteral("ActionImprimeDiligencia"),
                       [&principal] { AbreImprimeDiligencia(principal, false); });
    principal.LigaAcao(QStringLiteral("ActionImprimeResDiligencia"),
                       [&principal] { AbreImprimeDiligencia(principal, true); });
    principal.LigaAcao(QStringLiteral("ActionSolDescredenciamento"),
                       [&principal] { NovaComPesquisa<TFormDescredenciamento>(principal); });
    principal.LigaAcao(QStringLiteral("ActionDocenteCredenciado"),
                       [&principal] { ActionDocenteCredenciado(principal); });
    // The Chamber is a fixed committee, so its number is a constant; the program committees below
    // have theirs looked up through a search.
    principal.LigaAcao(QStringLiteral("ActionMembrosCamara"), [&principal] {
        AbreMembros(principal, QStringLiteral("Membros Câmara de Pós-Graduação"),
                    util::kChamberCommission);
    });
    principal.LigaAcao(QStringLiteral("ActionMembrosComissao"),
                       [&principal] { ActionMembrosComissao(principal); });
    // This action and the next use the same window class and differ in title and in the last
    // argument: false for the opinion, true for the program's answer. The two for
    // Descredenciamento follow the same pattern with their own class.
    principal.LigaAcao(QStringLiteral("ActionParecerSolicitacaoDocente"), [&principal] {
        AbreParecer<TFormParecerSolicitacaoDocente>(
            principal,
            QStringLiteral("Parecer sobre Solicitação de "
                           "Credenciamento/Alteração/Recredenciamento de Docente"),
            false);
    });
    principal.LigaAcao(QStringLiteral("ActionParecerDiligencia"), [&principal] {
        AbreParecer<TFormParecerSolicitacaoDocente>(
            principal, QStringLiteral("Resposta do Programa sobre Credenciamento em Diligência"),
            true);
    });
    principal.LigaAcao(QStringLiteral("ActionParecerDescredenciamento"), [&principal] {
        AbreParecer<TFormParecerSolicitacaoDescredenciamento>(
            principal, QStringLiteral("Parecer sobre Solicitação de Descredenciamento de Docente"),
            false);
    });
    principal.LigaAcao(QStringLiteral("ActionRespProgDescDiligencia"), [&principal] {
        AbreParecer<TFormParecerSolicitacaoDescredenciamento>(
            principal, QStringLiteral("Resposta do Programa sobre Descredenciamento em Diligência"),
            true);
    });
    principal.LigaAcao(QStringLiteral("ActionRespostaDiligencia"),
                       [&principal] { AbreComPesquisa<TFormRespostaDiligencia>(principal); });
    principal.LigaAcao(QStringLiteral("ActionRespostaDescredenciamentoDiligencia"), [&principal] {
        AbreComPesquisa<TFormRespostaDiligenciaDescredenciamento>(principal);
    });
    principal.LigaAcao(QStringLiteral("ActionReimpressaoSolicitacao"),
                       [&principal] { ReimprimeSolicitacao(principal); });
}

} // namespace credenciamento
