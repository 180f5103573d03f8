#include "cursos/localizacurriculo.h"

#include "platform/db/querydataset.h"

namespace cursos {

localiza::DefinicaoLocaliza DefinicaoLocalizaPeriodoLetivo()
{
    const char* periodo = "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                          "CAST(PL.OrdemPeriodo AS VARCHAR(4))";
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione Periodo Letivo");
    d.SQL = {QStringLiteral("SELECT %1 AS PeriodoLetivo, TP.DenominacaoTipoPeriodo, "
                            "PL.CodPeriodoLetivo")
                 .arg(QLatin1String(periodo)),
             QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                            "(PL.CodTipoPeriodo = TP.CodTipoPeriodo)"),
             QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(455, 347);
    d.CamposDeConsulta = {
        localiza::NovoCampo("PeriodoLetivo", "Periodo Letivo", "VARCHAR(9)", 70, true, false,
                            periodo),
        localiza::NovoCampo("DenominacaoTipoPeriodo", "Periodicidade", "VARCHAR(81)", 356, true,
                            true, "TP.DenominacaoTipoPeriodo"),
        localiza::NovoCampo("CodPeriodoLetivo", "CodPeriodoLetivo", "INTEGER", 10, false, false,
                            "PL.CodPeriodoLetivo"),
    };
    d.CamposDeConsulta[1].CampoConsultaAtual = true;
    return d;
}

bool EscolhePeriodoLetivo(localiza::TLocalizaBDDialog& dialogo, qlonglong& codigo, QString& texto)
{
    const bool escolheu = dialogo.Execute();
    if (escolheu) {
        codigo = dialogo.Query()->field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        texto = dialogo.Query()->field(QStringLiteral("PeriodoLetivo")).asString().trimmed();
    }
    dialogo.TerminaUso();
    return escolheu;
}

localiza::DefinicaoLocaliza DefinicaoLocalizaCurriculo()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Currículo");
    d.SQL = {QStringLiteral("SELECT CPG.NomeCurriculo, CPG.CodCurriculoPG, CPG.CodCurso"),
             QStringLiteral("FROM CURRICULOPG CPG"), QStringLiteral("ORDER BY CPG.NomeCurriculo")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir |
               localiza::olPermitirRedimensionarJanela;
    d.TamMinimoCampoPesquisa = 1;
    d.CamposDeConsulta = {
        localiza::NovoCampo("NomeCurriculo", "Currículo", "VARCHAR(72)", 325, true, true,
                            "CPG.NomeCurriculo"),
        localiza::NovoCampo("CodCurriculoPG", "CodCurriculoPG", "INTEGER", 10, false, false,
                            "CPG.CodCurriculoPG"),
        localiza::NovoCampo("CodCurso", "Curso", "INTEGER", 75, true, true, "CPG.CodCurso"),
    };
    d.CamposDeConsulta[0].CampoConsultaAtual = true;
    return d;
}

void LigaParametros(localiza::TLocalizaBDDialog& dialogo, const db::Params& valores)
{
    dialogo.OnBeforeOpenDataSet = [valores](db::DataSet& ds) {
        auto* q = dynamic_cast<db::QueryDataSet*>(&ds);
        if (!q)
            return;
        const QStringList nomes = q->paramNames();
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            if (nomes.contains(it.key(), Qt::CaseInsensitive))
                q->setParam(it.key(), it.value());
    };
}

} // namespace cursos
