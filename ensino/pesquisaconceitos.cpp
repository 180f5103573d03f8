#include "ensino/pesquisaconceitos.h"

#include "components/localiza/pesquisa.h"

namespace ensino {

using localiza::Campo;

namespace {

// The application's code is bound as :Aplicacao.
QString juncaoDireitos(const QString& coluna)
{
    return QStringLiteral("JOIN DIREITOSORGAOPG DPG ON DPG.CodOrgao = %1 AND (DPG.Aplicacao = "
                          ":Aplicacao OR DPG.Aplicacao = 'gerencia')")
        .arg(coluna);
}

} // namespace

QStringList SqlProgramasConceitos(bool escopoTotal)
{
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                                   "PP.CodOrgao")};
    if (!escopoTotal)
        sql << juncaoDireitos(QStringLiteral("O.CodOrgao"));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    return sql;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaProgramaConceitos(const QSqlDatabase& database,
                                                                       QObject* dono,
                                                                       bool escopoTotal,
                                                                       const QString& aplicacao)
{
    auto pesquisa = localiza::CriaPesquisa(
        database, dono, "LocalizaPrograma", "Selecione Programa",
        SqlProgramasConceitos(escopoTotal),
        {Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(60).sql("O.SiglaOrgao").visivel(),
         Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("O.NomeOrgao")
             .visivel()
             .consulta(),
         Campo("CodOrgao").tipo("INTEGER").largura(10).sql("O.CodOrgao"),
         Campo("CodPrograma").tipo("INTEGER").largura(10).sql("PP.CodPrograma")});
    localiza::ParametrosPesquisa(*pesquisa, {{QStringLiteral("Aplicacao"), aplicacao}});
    return pesquisa;
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaTurmaConceitos(const QSqlDatabase& database,
                                                                    QObject* dono,
                                                                    const QString& aplicacao,
                                                                    bool porSigla)
{
    QStringList sql{
        QStringLiteral("SELECT DISTINCT AE.CodAtividadeEnsino, COALESCE(DT.NomeDisciplina, "
                       "AE.NomeAtividadeEnsino) AS NomeAtividadeEnsino, HT.CodTurma, "
                       "HT.NrSeqTurma, COALESCE(DT.CodSemanticoDisciplina, "
                       "AE.SiglaAtividadeEnsino) AS Sigla, TP.DenominacaoTipoPeriodo"),
        QStringLiteral("FROM ATIVIDADEENSINO AE"),
        QStringLiteral("JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = AE.CodAtividadeEnsino "
                       "AND HT.PeriodoLetivoValidade = :Periodo"),
        QStringLiteral("LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = "
                       "AE.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
                       "HT.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim >= "
                       "HT.PeriodoLetivoValidade OR DT.PeriodoLetivoFim IS NULL)"),
        QStringLiteral("LEFT JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                       "AE.PeriodoLetivoInicio"),
        QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo")};
    if (!aplicacao.isEmpty())
        sql << juncaoDireitos(QStringLiteral("AE.CodOrgao"));
    sql << QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2")
        << (porSigla ? QStringLiteral("ORDER BY Sigla, HT.CodTurma")
                     : QStringLiteral("ORDER BY NomeAtividadeEnsino, HT.CodTurma"));
    return localiza::CriaPesquisa(
        database, dono, "LocalizaTurma", "Selecione Atividade de Ensino", sql,
        {Campo("Sigla", "Sigla")
             .tipo("VARCHAR(16)")
             .largura(70)
             .sql("COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino)")
             .visivel()
             .consulta(),
         Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(100)")
             .largura(260)
             .sql("COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino)")
             .visivel()
             .consulta(),
         Campo("CodTurma", "Turma").tipo("VARCHAR(2)").largura(40).sql("HT.CodTurma").visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo Periodo")
             .tipo("VARCHAR(81)")
             .largura(90)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("NrSeqTurma").tipo("INTEGER").largura(10).sql("HT.NrSeqTurma"),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino")});
}

QString ColunaPeriodoLetivo()
{
    return QStringLiteral("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS "
                          "VARCHAR(2))");
}

localiza::Campo CampoPeriodoLetivo()
{
    return Campo("PeriodoLetivo", "Período Letivo")
        .tipo("VARCHAR(8)")
        .largura(90)
        .sql(ColunaPeriodoLetivo())
        .visivel()
        .consulta();
}

std::unique_ptr<localiza::TLocalizaBDDialog> PesquisaPeriodoTurmas(const QSqlDatabase& database,
                                                                   QObject* dono)
{
    return localiza::CriaPesquisa(
        database, dono, "LocalizaPeriodo", "Selecione Período Letivo",
        {QStringLiteral("SELECT DISTINCT HT.PeriodoLetivoValidade AS CodPeriodoLetivo, ") +
             ColunaPeriodoLetivo() + QStringLiteral(" AS PeriodoLetivo"),
         QStringLiteral("FROM HISTORICOTURMA HT JOIN ATIVIDADEENSINO AE ON "
                        "AE.CodAtividadeEnsino = HT.CodAtividadeEnsino"),
         QStringLiteral("JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                        "HT.PeriodoLetivoValidade"),
         QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2"),
         QStringLiteral("ORDER BY CodPeriodoLetivo DESC")},
        {CampoPeriodoLetivo(), localiza::Campo("CodPeriodoLetivo")
                                   .tipo("INTEGER")
                                   .largura(10)
                                   .sql("HT.PeriodoLetivoValidade")});
}

} // namespace ensino
