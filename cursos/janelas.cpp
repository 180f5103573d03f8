/*
 * Ties the main window's actions to the windows of this module. RegistraJanelas binds each action
 * name to a function that opens its window; the reference tables share one window class, and the
 * program action first runs a search and then goes through AbreProgramaPG. The bound functions
 * keep a reference to the main window, which must outlive them. The institution's data is a single
 * object for the whole process, set by DefineInstituicao and read through Instituicao.
 */
#include "cursos/janelas.h"

#include "components/localiza/localizabd.h"
#include "cursos/formcompprograma.h"
#include "cursos/formcopiacurriculo.h"
#include "cursos/formcursolato.h"
#include "cursos/formcursopg.h"
#include "cursos/formperiodo.h"
#include "cursos/formperiodocorrente.h"
#include "cursos/formprogramapg.h"
#include "cursos/formrequisitonivelcursopg.h"
#include "cursos/formtextoajuda.h"
#include "cursos/formtipoevento.h"
#include "cursos/localizaprograma.h"
#include "cursos/tabelaapoio.h"
#include "frame/configuracao.h"
#include "frame/formprincipal.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace cursos {

namespace {

// Brings the open window of the class forward, or opens one.
template <class T> std::function<void()> abre(frame::TFormPrincipal& principal)
{
    // Nothing opens at this point: the result is the function that the action will run later.
    return principal.AbreJanela<T>();
}

// The main window's program action: the program search, then the window on
// the chosen program or on a new one.
void ActionPrograma(frame::TFormPrincipal& principal)
{
    const QString aplicacao = QStringLiteral("pg0026");
    // The right to create programs in this application is handed to the search, together with the
    // user's scope.
    const std::optional<ProgramaEscolhido> escolhido =
        LocalizaProgramaPG(principal.contexto().db, aplicacao, principal.usuario.EscopoTotal,
                           principal.usuario.direitos(aplicacao).novo);
    // Leaving here keeps an open program window untouched, since only AbreProgramaPG closes it.
    if (!escolhido)
        return;
    // No program has code 0: the window opens empty for the new one.
    const bool novo = escolhido->Novo;
    const qlonglong codigo = novo ? 0 : escolhido->CodPrograma;
    AbreProgramaPG(principal, codigo, novo);
}

} // namespace

namespace {

frame::Instituicao& instituicaoAtual()
{
    // Created on first use, so it does not depend on the order in which static objects are
    // initialized. Until DefineInstituicao runs, readers get a default-constructed object.
    static frame::Instituicao i;
    return i;
}

} // namespace

void DefineInstituicao(const frame::Instituicao& instituicao)
{
    // Assigns into the one object, so references obtained earlier from Instituicao see the new
    // values too.
    instituicaoAtual() = instituicao;
}

const frame::Instituicao& Instituicao()
{
    return instituicaoAtual();
}

void AbreProgramaPG(frame::TFormPrincipal& principal, qlonglong codigo, bool novo)
{
    // One program at a time: the open window goes first (its close questions
    // may keep it).
    for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList()) {
        QWidget* w = sub->widget();
        if (!w || w->objectName() != QLatin1String("FormProgramaPG"))
            continue;
        // close() returns false when the window refuses to close; the request then ends and the
        // old program stays open.
        if (!w->close())
            return;
        // Deletes the frame with its widget at once, as closing alone may merely hide it. The loop
        // runs over a list returned by value, so the deletion does not disturb it.
        delete sub;
    }
    TFormProgramaPG* janela = nullptr;
    principal.CriaJanela(janela);
    // CriaJanela fills the pointer by reference; still null, there is no window to load.
    if (!janela)
        return;
    // The parameter must be set before AbreQuery, which would otherwise load without this code.
    janela->Dados().QueryPrograma.setParam(QStringLiteral("Codigo"), codigo);
    janela->AbreQuery();
    // The right is checked again on the window itself, because other callers may pass novo:
    // without it the window opens but no insertion starts.
    if (novo && janela->direitos().novo)
        janela->Inclusao();
}

void RegistraJanelas(frame::TFormPrincipal& principal)
{
    using F = std::function<void()> (*)(frame::TFormPrincipal&);
    const struct
    {
        const char* acao;
        // A plain function pointer, so a lambda in the table may not capture; it takes the main
        // window as argument and returns the function for the action.
        F abre;
    } janelas[] = {
        {"ActionTipoEvento", abre<TFormTipoEvento>},
        {"ActionTextoAjuda", abre<TFormTextoAjuda>},
        {"ActionPeriodo", abre<TFormPeriodo>},
        {"ActionPeriodoLetivoCorrente", abre<TFormPeriodoCorrente>},
        {"ActionPeriodoCorrente", abre<TFormPeriodoPrograma>},
        {"ActionReqNivelPos", abre<TFormRequisitoNivelCursoPG>},
        {"ActionCompPrograma", AcaoCompPrograma},
        {"ActionCursoEspecializacao",
         [](frame::TFormPrincipal& p) -> std::function<void()> {
             return [&p] { TFormCursoEspecializacao::ActionCursoEspecializacaoExecute(p); };
         }},
        {"ActionCurso", AbreCursoPG},
        {"ActionCopiaEstruturaCurricular", abre<TFormCopiaCurriculo>},
    };
    // j.abre runs now, for every row, and only the function it returns waits for the action. An
    // entry must therefore do its visible work inside that returned function.
    for (const auto& j : janelas)
        principal.LigaAcao(QLatin1String(j.acao), j.abre(principal));
    // The reference tables: one window class, a window per table.
    const std::pair<const char*, const char*> tabelas[] = {
        {"ActionTipoSituacaoAluno", "TFormTipoSituacaoAluno"},
        {"ActionTipoAtivPretendeTarvolo", "TFormTipoAtivPretendeTarvolo"},
        {"ActionTipoVinculoEmprego", "TFormTipoVinculoEmprego"},
        {"ActionTipoColaborador", "TFormTipoColaborador"},
        {"ActionTipoVistoEstrangeiro", "TFormTipoVistoEstrangeiro"},
        {"ActionTipoEndereco", "TFormTipoEndereco"},
        {"ActionEscopoCredenciamento", "TFormEscopoCredenciamento"},
        {"ActionTipoVinculoCredenciado", "TFormTipoVinculoCredenciado"},
        {"ActionTipoOrientacao", "TFormTipoOrientacao"},
        {"ActionTipoSituacaoTarvolo", "TFormTipoSituacaoTarvolo"},
        {"ActionSituacaoEdicaoCursoPG", "TFormSituacaoEdicaoCursoPG"},
        {"ActionNivelCurso", "TFormNivelCurso"},
        {"ActionNivelCursoPG", "TFormNivelCursoPG"},
        {"ActionTipoRequisitoTitulo", "TFormTipoRequisitoTitulo"},
        {"ActionRegimeCurso", "TFormRegimeCurso"},
        {"ActionTipoModalIngressoTarvolo", "TFormTipoModalIngressoTarvolo"},
        {"ActionMantenedor", "TFormMantenedor"},
        {"ActionPeriodicidade", "TFormPeriodicidade"},
        {"ActionMes", "TFormMes"},
        {"ActionIdioma", "TFormIdioma"},
        {"ActionCarater", "TFormCarater"},
        {"ActionTipoAvaliacao", "TFormTipoAvaliacao"},
        {"ActionTipoNecessidadeEspecial", "TFormTipoNecessidadeEspecial"},
        {"ActionTipoRecursoApoio", "TFormTipoRecursoApoio"},
        {"ActionTipoApoioNecessidade", "TFormTipoApoioNecessidade"},
        {"ActionTipoRecital", "TFormTipoRecital"},
        {"ActionInstrumentoMusical", "TFormInstrumentoMusical"},
    };
    // The table's description is looked up during registration and kept by address, so membro must
    // return a reference that stays valid as long as the actions. ActionMes, for example, keeps
    // the description found under TFormMes.
    for (const auto& [acao, janela] : tabelas)
        principal.LigaAcao(QLatin1String(acao), [&principal, m = &membro(janela)] {
            // The class is the same for every table, so the window name from the description is
            // what tells these windows apart; the inner function builds the window from that same
            // description.
            principal.CriaJanela(QString::fromLatin1(m->janela), [&principal, m] {
                return new TFormTabelaApoio(principal.contexto(), *m);
            });
        });
    // ActionPrograma does its work directly instead of returning a function, so it is wrapped here
    // rather than listed in the first table.
    principal.LigaAcao(QStringLiteral("ActionPrograma"),
                       [&principal] { ActionPrograma(principal); });
}

} // namespace cursos
