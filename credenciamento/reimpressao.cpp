/*
 * Lets the user choose one history row of a credentialing request and previews the request's
 * printout at that row. DefinicaoLocalizaSolCredenciamento describes the search, and
 * ReimprimeSolicitacao runs it, copies four values out of the chosen row and passes them to the
 * report. The steps on the report depend on each other: logo first, then the queries, then the
 * test for an empty result, and the preview last.
 */
#include "credenciamento/reimpressao.h"

#include "components/localiza/pesquisa.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "frame/clausuladireitos.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"

namespace credenciamento {

localiza::DefinicaoLocaliza DefinicaoLocalizaSolCredenciamento(bool escopoTotal)
{
    using localiza::Campo;
    // The inner join to the history gives one line per history row, so a request with three of
    // them is listed three times, each with its own date, state and period. The lookups for state,
    // scope and bond are left joins, so a missing description does not hide the line. The teacher
    // comes from one of two tables, both left joined, and COALESCE takes the internal person
    // first. NomeDocente and NomeConsulta repeat their COALESCE in the column definitions, and the
    // two copies have to stay equal.
    localiza::DefinicaoLocaliza d = localiza::DefinicaoPesquisa(
        "Selecione a Solicitação de Credenciamento",
        {QStringLiteral("SELECT S.CodSolCredenciamento, H.DataSolicitacao, H.SitCredenciamento, "
                        "SC.DenominacaoSitCredenciamento, S.CodOrgao, O.NomeOrgao, "
                        "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomeDocente, "
                        "COALESCE(P.NomeConsulta, E.NomeConsulta) AS NomeConsulta, "
                        "EC.DenominacaEscopoCredenc, V.DenominacaoVinculoCredenciado, "
                        "H.DataInicio, H.DataFim"),
         QStringLiteral("FROM SOLICITACAOCREDENCIAMENTO S JOIN HISTORICOSOLCREDENCIAMENTO H ON "
                        "H.CodSolCredenciamento = S.CodSolCredenciamento JOIN ADMINI.ORGAO O ON "
                        "O.CodOrgao = S.CodOrgao LEFT JOIN SITUACAOCREDENCIAMENTO SC ON "
                        "SC.SitCredenciamento = H.SitCredenciamento LEFT JOIN ADMINI.v_PESSOA P "
                        "ON P.CodPessoa = S.CodPessoa LEFT JOIN PESSOAEXTERNAENSINO E ON "
                        "E.CodPessoaExterna = S.CodExaminadorExterno LEFT JOIN "
                        "ESCOPOCREDENCIAMENTO EC ON EC.CodEscopoCredenc = S.EscopoCredenciamento "
                        "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
                        "S.CodTipoVinculoCredenciado"),
         QStringLiteral("ORDER BY NomeDocente, S.CodSolCredenciamento, H.DataSolicitacao")},
        {Campo("NomeDocente", "Professor")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("COALESCE(P.NomePessoa, E.NomePessoaExterna)")
             .visivel(),
         localiza::CampoNomeConsulta("Professor", "COALESCE(P.NomeConsulta, E.NomeConsulta)")
             .atual(),
         Campo("CodSolCredenciamento", "Solicitação")
             .tipo("INTEGER")
             .largura(70)
             .sql("S.CodSolCredenciamento")
             .visivel()
             .consulta(),
         Campo("DataSolicitacao", "Data")
             .tipo("TIMESTAMP")
             .largura(80)
             .sql("H.DataSolicitacao")
             .visivel(),
         Campo("DenominacaoSitCredenciamento", "Situação")
             .tipo("VARCHAR(72)")
             .largura(180)
             .sql("SC.DenominacaoSitCredenciamento")
             .visivel(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("O.NomeOrgao")
             .visivel(),
         Campo("DenominacaEscopoCredenc", "Escopo")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("EC.DenominacaEscopoCredenc")
             .visivel(),
         Campo("DenominacaoVinculoCredenciado", "Vínculo")
             .tipo("VARCHAR(72)")
             .largura(150)
             .sql("V.DenominacaoVinculoCredenciado")
             .visivel(),
         Campo("DataInicio", "Início").tipo("TIMESTAMP").largura(80).sql("H.DataInicio").visivel(),
         Campo("DataFim", "Fim").tipo("TIMESTAMP").largura(80).sql("H.DataFim").visivel(),
         Campo("SitCredenciamento").tipo("INTEGER").largura(10).sql("H.SitCredenciamento"),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("S.CodOrgao")},
        !escopoTotal);
    // Rights are tested on the request's own unit and under a fixed application code, unlike
    // PesquisaPrograma, which takes the code from its caller. The filter's Active flag and the
    // last argument above both come from !escopoTotal and have to change together.
    d.Filtros = {{.NomeFiltro = QStringLiteral("DireitosOrgao"),
                  .SQLFiltro = frame::existeDireitoNoOrgao(
                      QStringLiteral("S.CodOrgao"), frame::aplicacaoSql(QStringLiteral("pg0205"))),
                  .Active = !escopoTotal,
                  .Visible = false}};
    return d;
}

void ReimprimeSolicitacao(frame::TFormPrincipal& principal)
{
    // The user in this context is dereferenced in the next statement, so the main window must
    // already have one.
    const frame::Contexto contexto = principal.contexto();
    auto pesquisa =
        localiza::CriaPesquisa(contexto.db, &principal, "LocalizaSolCredenciamento",
                               DefinicaoLocalizaSolCredenciamento(contexto.usuario->EscopoTotal));
    // These starting values never reach the report: they are either overwritten by the choice or
    // left behind by the early return.
    qlonglong codigo = 0;
    int orgao = -1;
    int situacao = 0;
    QDateTime data;
    // The values are copied inside the callback because the report is built after the choice is
    // over. Leaving the search without a choice ends the reprint with no message.
    if (!pesquisa->Escolhe([&](db::DataSet& escolha) {
            codigo = escolha.field(QStringLiteral("CodSolCredenciamento")).asInteger();
            orgao = int(escolha.field(QStringLiteral("CodOrgao")).asInteger());
            situacao = int(escolha.field(QStringLiteral("SitCredenciamento")).asInteger());
            data = escolha.field(QStringLiteral("DataSolicitacao")).asDateTime();
        }))
        return;
    // The report is a local object and goes away with its queries when the function returns, so
    // nothing may keep a pointer to it after Preview.
    TQRCredenciamentoDocente relatorio(contexto.db);
    relatorio.CarregaLogotipoOrgao(orgao);
    // The state and date are those of the chosen history row, not of the latest one. The false
    // leaves the reviewers' statements out of the reprint.
    relatorio.InicializaRelatorio(codigo, situacao, data, false);
    // The test has a meaning only after InicializaRelatorio has run, and it keeps an empty report
    // from being previewed.
    if (relatorio.Query1.isEmpty()) {
        ui::MessageService::instance().information(QStringLiteral("Não há dados para impressão."));
        return;
    }
    relatorio.Preview();
}

} // namespace credenciamento
