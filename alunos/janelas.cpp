/*
 * Ties the student module to the main window's actions and runs the student search that leads to
 * the student window. ActionPessoa asks for a student or for a new one, closes the student window
 * already open, then creates another and either starts an insertion or loads the chosen person.
 * RegistraJanelas wires that action and hands the rest to the other registration functions.
 */
#include "alunos/janelas.h"

#include "alunos/formalunodisciplina.h"
#include "alunos/formcadastroproficiencia.h"
#include "alunos/formhistoricoaluno.h"
#include "alunos/formpessoa.h"
#include "alunos/janelasingresso.h"
#include "alunos/processoslote.h"
#include "components/localiza/pesquisa.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "pessoas/janelas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace alunos {

namespace {

QMdiSubWindow* janelaAberta(frame::TFormPrincipal& principal)
{
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("FormPessoa"))
            return sub;
    return nullptr;
}

void ActionPessoa(frame::TFormPrincipal& principal)
{
    const frame::Contexto contexto = principal.contexto();
    auto dialogo = localiza::CriaPesquisa(contexto.db, &principal, "LocalizaPessoaAluno",
                                          DefinicaoPesquisaAlunos(contexto.usuario->EscopoTotal));
    qlonglong codigo = 0;
    bool novo = false;
    localiza::TLocalizaBDDialog* d = dialogo.get();
    // "Novo" is asked for both inside the callback and after it, so it counts whether or not the
    // dialog reports it as a choice. Only a search with neither a choice nor "Novo" ends the
    // action.
    if (!dialogo->Escolhe([&](db::DataSet& escolha) {
            novo = d->NovoClicado();
            if (!novo)
                codigo = escolha.field(QStringLiteral("CodPessoa")).asInteger();
        }) &&
        !d->NovoClicado())
        return;
    novo = novo || d->NovoClicado();
    // One student window at a time: the open one closes first, asking
    // about unsaved edits; keeping it ends the action.
    if (QMdiSubWindow* sub = janelaAberta(principal)) {
        if (!sub->widget()->close())
            return;
        // Deleted at once, so the old window has left the work area before the new one is created.
        delete sub;
    }
    TFormPessoa* janela = nullptr;
    principal.CriaJanela(janela);
    if (!janela)
        return;
    // Opens at the top left of the work area, whatever other windows are open.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        sub->move(0, 0);
    janela->MostraAbaPessoa();
    if (novo) {
        janela->show();
        // Without the right to insert, the window stays open but no insertion starts.
        if (janela->direitos().novo)
            janela->Inclusao();
        return;
    }
    janela->AbrePessoa(codigo);
    janela->show();
    janela->PageControlAlunoChange();
}

} // namespace

// The students of courses of the user's units (every unit with full scope),
// never of the university itself (unit 1).
localiza::DefinicaoLocaliza DefinicaoPesquisaAlunos(bool escopoTotal)
{
    // DISTINCT keeps a student with two course links from being listed twice, once for each joined
    // row.
    QStringList sql{QStringLiteral("SELECT DISTINCT P.NomePessoa, P.CodPessoa, P.NomeConsulta, "
                                   "P.CPF, P.NomeMae, P.DataNascimento"),
                    QStringLiteral("FROM ADMINI.v_PESSOA_ALUNO_PG2 P JOIN ALUNOCURSOPG AC ON "
                                   "AC.CodPessoa = P.CodPessoa JOIN CURSOPG C ON "
                                   "C.CodCurso = AC.CodCurso")};
    // The join on rights must come before the WHERE added below, since the list is put together in
    // SQL order.
    if (!escopoTotal)
        sql << frame::juncaoDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                           frame::aplicacaoSql(QStringLiteral("pg0025")));
    sql << QStringLiteral("WHERE C.CodOrgao <> 1") << QStringLiteral("ORDER BY P.NomeConsulta");
    // A restricted user's few students are listed as the dialog opens.
    localiza::DefinicaoLocaliza d = pessoas::DefinicaoPesquisaPessoa(sql, !escopoTotal);
    // This button is what makes the NovoClicado path of ActionPessoa reachable.
    d.Opcoes |= localiza::olBotaoNovo;
    return d;
}

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionPessoa"), [&principal] { ActionPessoa(principal); });
    principal.LigaAcao(QStringLiteral("ActionProficiencia"),
                       principal.AbreJanela<TFormCadastroProficiencia>());
    RegistraHistoricoAluno(principal);
    RegistraJanelasAlunoDisciplina(principal);
    RegistraProcessosEmLote(principal);
    RegistraIngressoEOutroPrograma(principal);
}

} // namespace alunos
