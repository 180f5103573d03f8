/*
 * Builds the searches for a responsible person and for a teaching activity, and opens the activity
 * window on the result. AcaoAtividadeEnsino runs the activity search with the condition of the
 * menu action, then finds or creates the single window and either loads the chosen activity or
 * starts a new one. The search reports its outcome in an optional: empty when nothing was chosen,
 * marked novo for a new activity, otherwise the type and code.
 */
#include "ensino/pesquisaatividade.h"

#include "components/localiza/localizabd.h"
#include "components/localiza/pesquisa.h"
#include "ensino/formatividadeensino.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ensino {

using localiza::Campo;

// DISTINCT keeps a person with several rows in the joined view from appearing more than once. The
// ordering column has to stay in the select list, as SQL requires with DISTINCT. CodPessoa is not
// marked visible but is still among the fields of the row.
localiza::DefinicaoLocaliza DefinicaoLocalizaResponsavel()
{
    return localiza::DefinicaoPesquisa(
        "Selecione Responsável",
        {QStringLiteral("SELECT DISTINCT P.CodPessoa, P.NomePessoa FROM ADMINI.PESSOA P"),
         QStringLiteral("JOIN v_CREDENCIAMENTO C ON C.CodPessoa = P.CodPessoa"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(241)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa").tipo("INTEGER").largura(10).sql("P.CodPessoa")},
        false);
}

// The condition is appended as it stands after an existing WHERE, so it must be empty or begin
// with " AND ", as in " AND AE.PeriodoLetivoFim IS NULL". It may refer to the aliases of the query
// below.
std::optional<AtividadeEscolhida> LocalizaAtividadeEnsino(const QSqlDatabase& database,
                                                          bool escopoTotal, const QString& condicao,
                                                          bool comNovo)
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Atividade de Ensino");
    // The outer joins keep activities that have no seminar row or no starting period; an inner
    // join would drop them from the search. COALESCE shows the seminar's code when the activity
    // has no sigla of its own.
    d.SQL = {
        QStringLiteral("SELECT DISTINCT AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, "
                       "AE.CodTipoAtivEnsino, TAE.DenominacaoTipoAtivEnsino, O.NomeOrgao, "
                       "COALESCE(AE.SiglaAtividadeEnsino, S.CodSemantico) AS "
                       "SiglaAtividadeEnsino, TP.DenominacaoTipoPeriodo"),
        QStringLiteral("FROM ATIVIDADEENSINO AE"),
        QStringLiteral("JOIN TIPOATIVIDADEENSINO TAE ON TAE.CodTipoAtivEnsino = "
                       "AE.CodTipoAtivEnsino"),
        QStringLiteral("JOIN ADMINI.ORGAO O ON O.CodOrgao = AE.CodOrgao"),
        QStringLiteral("LEFT JOIN SEMINARIO S ON S.CodAtividadeEnsino = AE.CodAtividadeEnsino"),
        QStringLiteral("LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                       "AE.PeriodoLetivoInicio"),
        QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo")};
    // Activities of the units the user holds any right on.
    d.SQL << QStringLiteral("WHERE AE.CodNivelCurso = 2") +
                 (escopoTotal ? QString()
                              : QStringLiteral(" AND ") + frame::existeAlgumDireitoNoOrgao(
                                                              QStringLiteral("AE.CodOrgao"))) +
                 condicao
          << QStringLiteral("ORDER BY AE.NomeAtividadeEnsino");
    d.Opcoes = localiza::OpcoesPadrao();
    // Set only when the rights clause above narrows the list; with full scope the query covers the
    // activities of every organ.
    d.Opcoes.setFlag(localiza::olCarregarAoAbrir, !escopoTotal);
    d.Opcoes.setFlag(localiza::olBotaoNovo, comNovo);
    d.TamInicialJanela = QSize(640, 420);
    // Each field repeats its full expression beside the column name, because a WHERE clause cannot
    // use a select alias such as the COALESCE one. The last two fields are not marked visible, yet
    // the callback below reads both from the chosen row.
    d.CamposDeConsulta = {
        Campo("NomeAtividadeEnsino", "Atividade de Ensino")
            .tipo("VARCHAR(72)")
            .largura(260)
            .sql("AE.NomeAtividadeEnsino")
            .visivel()
            .consulta(),
        Campo("SiglaAtividadeEnsino", "Código")
            .tipo("VARCHAR(8)")
            .largura(60)
            .sql("COALESCE(AE.SiglaAtividadeEnsino, S.CodSemantico)")
            .visivel()
            .consulta(),
        Campo("DenominacaoTipoAtivEnsino", "Tipo")
            .tipo("VARCHAR(72)")
            .largura(90)
            .sql("TAE.DenominacaoTipoAtivEnsino")
            .visivel(),
        Campo("NomeOrgao", "Órgão").tipo("VARCHAR(72)").largura(160).sql("O.NomeOrgao").visivel(),
        Campo("DenominacaoTipoPeriodo", "Período")
            .tipo("VARCHAR(81)")
            .largura(90)
            .sql("TP.DenominacaoTipoPeriodo")
            .visivel(),
        Campo("CodTipoAtivEnsino").tipo("VARCHAR(1)").largura(5).sql("AE.CodTipoAtivEnsino"),
        Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino")};
    localiza::TLocalizaBDDialog dialogo(database, d);
    dialogo.setObjectName(QStringLiteral("LocalizaAtividadeEnsino"));
    std::optional<AtividadeEscolhida> escolhida;
    // The result is filled only in this callback, so it stays empty if the dialog ends without a
    // choice. For a new activity it returns before reading the row, leaving type and code at their
    // defaults.
    dialogo.Escolhe([&](db::DataSet& q) {
        escolhida = AtividadeEscolhida{};
        if (dialogo.NovoClicado()) {
            escolhida->novo = true;
            return;
        }
        escolhida->tipo = q.field(QStringLiteral("CodTipoAtivEnsino")).asString();
        escolhida->codigo = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
    });
    return escolhida;
}

void AcaoAtividadeEnsino(frame::TFormPrincipal& principal, const QString& condicao)
{
    const std::optional<AtividadeEscolhida> escolhida = LocalizaAtividadeEnsino(
        principal.contexto().db, principal.usuario.EscopoTotal, condicao, true);
    if (!escolhida)
        return;
    TFormAtividadeEnsino* janela = nullptr;
    // A true result means such a window is already open, so the loop takes the existing one from
    // the MDI area instead of the pointer just passed. If neither way gives a window, the action
    // ends quietly.
    if (principal.CriaJanela(janela))
        for (QMdiSubWindow* sub : principal.mdiArea()->subWindowList())
            if (auto* j = qobject_cast<TFormAtividadeEnsino*>(sub->widget()))
                janela = j;
    if (!janela)
        return;
    if (escolhida->novo) {
        // The permission is asked of the window itself, so it can only be tested once the window
        // exists; a refusal leaves that window open.
        if (!janela->PermNovo()) {
            ui::MessageService::instance().information(
                QStringLiteral("Usuário sem permissão para inclusão"));
            return;
        }
        // Code 0 stands for no existing activity. PerguntaTipo is set before Inclusao because the
        // search gave no type for a new activity.
        janela->AbreAtividade(0);
        janela->PerguntaTipo = true;
        janela->Inclusao();
        return;
    }
    // The type goes in before the activity is opened; both values come from the same chosen row.
    janela->DefineTipoAtividade(escolhida->tipo);
    janela->AbreAtividade(escolhida->codigo);
}

} // namespace ensino
