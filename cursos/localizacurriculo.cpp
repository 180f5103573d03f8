/*
 * Builds the definitions of two search dialogs, one for academic periods and one for curricula,
 * and runs the first. A definition joins the SQL, the options and the columns, and each column's
 * sql text is the expression behind a name in the SELECT. The period definition and
 * EscolhePeriodoLetivo depend on each other: the callback reads fields by the names that the
 * SELECT gives, so a renamed alias must change in both.
 */
#include "cursos/localizacurriculo.h"

#include "platform/db/querydataset.h"

namespace cursos {

using localiza::Campo;

localiza::DefinicaoLocaliza DefinicaoLocalizaPeriodoLetivo()
{
    // One expression serves both the SELECT and the column's sql, since PeriodoLetivo is an alias
    // and not a column of the table. Year 2024 with order 1 gives 2024/1; four characters, the
    // slash and four more make the VARCHAR(9) below.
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
        Campo("PeriodoLetivo", "Periodo Letivo")
            .tipo("VARCHAR(9)")
            .largura(70)
            .sql(periodo)
            .visivel(),
        Campo("DenominacaoTipoPeriodo", "Periodicidade")
            .tipo("VARCHAR(81)")
            .largura(356)
            .sql("TP.DenominacaoTipoPeriodo")
            .visivel()
            .consulta()
            .atual(),
        Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
    };
    return d;
}

bool EscolhePeriodoLetivo(localiza::TLocalizaBDDialog& dialogo, qlonglong& codigo, QString& texto)
{
    return dialogo.Escolhe([&](db::DataSet& q) {
        // The caller's variables are written only in this callback, so they keep their old values
        // when Escolhe does not call it.
        codigo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        texto = q.field(QStringLiteral("PeriodoLetivo")).asString().trimmed();
    });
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
        Campo("NomeCurriculo", "Currículo")
            .tipo("VARCHAR(72)")
            .largura(325)
            .sql("CPG.NomeCurriculo")
            .visivel()
            .consulta()
            .atual(),
        Campo("CodCurriculoPG").tipo("INTEGER").largura(10).sql("CPG.CodCurriculoPG"),
        Campo("CodCurso", "Curso")
            .tipo("INTEGER")
            .largura(75)
            .sql("CPG.CodCurso")
            .visivel()
            .consulta(),
    };
    return d;
}

} // namespace cursos
