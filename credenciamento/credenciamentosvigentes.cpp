#include "credenciamento/credenciamentosvigentes.h"

#include "credenciamento/campos.h"
#include "credenciamento/qrcredenciamentodocente.h"
#include "frame/contexto.h"
#include "platform/db/clock.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"

namespace credenciamento {

using localiza::Campo;

std::unique_ptr<localiza::TLocalizaBDDialog>
PesquisaCredenciamentosVigentes(const frame::Contexto& contexto, QObject* dono,
                                const QString& aplicacao, const QString& condicao)
{
    // Read afresh each time: a credentialing taken meanwhile is gone.
    QString interna =
        QStringLiteral(
            "SELECT VC.CodSolCredenciamento, COALESCE(VC.CodPessoa, VC.CodExaminadorExterno) AS "
            "CodPessoa, EC.DenominacaEscopoCredenc, VC.DataInicio, VC.DataFim, "
            "COALESCE(P.NomePessoa, E.NomePessoaExterna) AS NomePessoa, "
            "COALESCE(P.NomeConsulta, E.NomeConsulta, UPPER(E.NomePessoaExterna)) AS NomeConsulta, "
            "SUBSTR(O.NomeOrgao, 30, 75) AS NomeOrgao, V.DenominacaoVinculoCredenciado, "
            "VC.CodOrgao, "
            "CASE WHEN VC.CodPessoa IS NOT NULL THEN 'Servidor' ELSE 'Externo' END AS Vinculo, "
            "%1 AS Escopo "
            "FROM v_CREDENCIAMENTO VC "
            "JOIN SOLICITACAOCREDENCIAMENTO SC ON SC.CodSolCredenciamento = "
            "VC.CodSolCredenciamento "
            "JOIN ADMINI.ORGAO O ON O.CodOrgao = SC.CodOrgao "
            "LEFT JOIN ADMINI.PESSOA P ON P.CodPessoa = VC.CodPessoa "
            "LEFT JOIN PESSOAEXTERNAENSINO E ON E.CodPessoaExterna = VC.CodExaminadorExterno "
            "LEFT JOIN TIPOVINCULOCREDENCIADO V ON V.CodTipoVinculoCredenciado = "
            "SC.CodTipoVinculoCredenciado %2"
            "WHERE (P.CodPessoa IS NOT NULL OR (VC.CodPessoa IS NULL AND E.CodPessoaExterna IS NOT "
            "NULL)) AND VC.DataFim >= :Hoje AND %3")
            .arg(SqlEscopoTexto(QStringLiteral("SC")),
                 JuncoesEscopo(QStringLiteral("SC"), QStringLiteral("EscopoCredenciamento")))
            .arg(condicao);

    if (!contexto.usuario->EscopoTotal)
        interna += QStringLiteral(" AND EXISTS (SELECT 1 FROM DIREITOSORGAOPG DPG WHERE "
                                  "DPG.CodOrgao = O.CodOrgao AND (DPG.Aplicacao = '%1' OR "
                                  "DPG.Aplicacao = 'gerencia'))")
                       .arg(aplicacao);
    localiza::DefinicaoLocaliza definicao = localiza::DefinicaoPesquisa(
        "Selecione o Docente",
        {QStringLiteral("SELECT X.CodSolCredenciamento, X.CodPessoa, X.DenominacaEscopoCredenc, "
                        "X.DataInicio, X.DataFim, X.NomePessoa, X.NomeConsulta, X.NomeOrgao, "
                        "X.DenominacaoVinculoCredenciado, X.CodOrgao, X.Vinculo, X.Escopo"),
         QStringLiteral("FROM (") + interna + QStringLiteral(") X"),
         QStringLiteral("ORDER BY X.DataInicio DESC, X.NomeConsulta")},
        {Campo("CodSolCredenciamento", "Credenciamento")
             .tipo("INTEGER")
             .largura(90)
             .sql("X.CodSolCredenciamento")
             .visivel(),
         Campo("NomePessoa", "Nome").tipo("VARCHAR(75)").largura(220).sql("X.NomePessoa").visivel(),
         localiza::CampoNomeConsulta("Nome", "X.NomeConsulta").atual(),
         Campo("DataInicio", "DataInicio").tipo("DATE").largura(80).sql("X.DataInicio").visivel(),
         Campo("DataFim", "DataFim").tipo("DATE").largura(80).sql("X.DataFim").visivel(),
         Campo("NomeOrgao", "Programa de Pós")
             .tipo("VARCHAR(75)")
             .largura(220)
             .sql("X.NomeOrgao")
             .visivel(),
         Campo("DenominacaoVinculoCredenciado", "Vínculo")
             .tipo("VARCHAR(75)")
             .largura(110)
             .sql("X.DenominacaoVinculoCredenciado")
             .visivel(),
         Campo("Escopo", "Escopo do Credenciamento")
             .tipo("VARCHAR(255)")
             .largura(260)
             .sql("X.Escopo")
             .visivel(),
         Campo("Vinculo", "Vinculo Qorva")
             .tipo("VARCHAR(9)")
             .largura(80)
             .sql("X.Vinculo")
             .visivel(),
         Campo("CodPessoa").tipo("INTEGER").largura(10).sql("X.CodPessoa"),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("X.CodOrgao"),
         Campo("DenominacaEscopoCredenc")
             .tipo("VARCHAR(75)")
             .largura(10)
             .sql("X.DenominacaEscopoCredenc")});
    auto d = localiza::CriaPesquisa(contexto.db, dono, "LocalizaCredenciamento", definicao);
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Hoje"), QDateTime(db::Clock::instance().today(), QTime(0, 0))}});
    return d;
}

void CopiaSolicitacao(const QSqlDatabase& database, qlonglong origem, qlonglong novo)
{
    db::exec(database,
             QStringLiteral(
                 "INSERT INTO SOLICITACAOCREDENCIAMENTO (CodPessoa, SolCredenciamentoOrigem, "
                 "CodExaminadorExterno, CodGrupoNivelCredenciado, CodOrgao, "
                 "CodTipoVinculoCredenciado, EscopoCredenciamento, CodCurso, CodPessoaAlunoPG, "
                 "CodAtividadeEnsino, DataUltimaAtu, NrSeqAlunoCursoPG, UsuarioUltimaAtu, "
                 "NrSeqColaborador, CodSolCredenciamento) SELECT CodPessoa, CodSolCredenciamento, "
                 "CodExaminadorExterno, CodGrupoNivelCredenciado, CodOrgao, "
                 "CodTipoVinculoCredenciado, EscopoCredenciamento, CodCurso, CodPessoaAlunoPG, "
                 "CodAtividadeEnsino, DataUltimaAtu, NrSeqAlunoCursoPG, UsuarioUltimaAtu, "
                 "NrSeqColaborador, :Novo FROM SOLICITACAOCREDENCIAMENTO WHERE "
                 "CodSolCredenciamento = :Origem"),
             {{QStringLiteral("Novo"), novo}, {QStringLiteral("Origem"), origem}});
}

void ImprimeSolicitacaoGravada(const QSqlDatabase& database, qlonglong orgao, qlonglong codigo,
                               int situacao, const QDateTime& data)
{
    TQRCredenciamentoDocente relatorio(database);
    relatorio.CarregaLogotipoOrgao(int(orgao));
    relatorio.InicializaRelatorio(codigo, situacao, data, false);
    if (relatorio.Query1.isEmpty())
        ui::msg().information(QStringLiteral("Erro ao imprimir o relatório."));
    else
        relatorio.Preview();
}

} // namespace credenciamento
