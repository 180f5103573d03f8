/*
 * Builds the SQL fragments that pick the rows of the yearly student categories, and the bound
 * values those fragments name. The rule functions return bare conditions on fixed aliases, and
 * ClausulaContagem turns some of them into the tail of a count statement, from its JOIN or WHERE
 * on. Nothing runs here: a caller concatenates the text and binds ParametrosAno beside it.
 * CursouTurmaNoAno also names :OrgaoAtividade, which ParametrosAno does not supply.
 */
#include "relatorios/geral/categoriasresumo.h"

#include <QDate>

namespace relgeral {

QString NomeCategoria(Categoria categoria)
{
    switch (categoria) {
    case Categoria::Ingressantes:
        return QStringLiteral("Ingressantes");
    case Categoria::Matriculados:
        return QStringLiteral("Matriculados");
    case Categoria::Titulados:
        return QStringLiteral("Titulados");
    case Categoria::Evasoes:
        return QStringLiteral("Evasões");
    case Categoria::Especiais:
        return QStringLiteral("Especiais");
    case Categoria::Homologados:
        return QStringLiteral("Homologados");
    case Categoria::TotalGeral:
        return QStringLiteral("Total Geral");
    case Categoria::OutroPrograma:
        return QStringLiteral("de Outro Programa");
    case Categoria::DestePrograma:
        return QStringLiteral("deste Programa em outro Programa");
    }
    return {};
}

// For 2023 the dates are 2023-01-01 and 2024-01-01 and the period codes 2023000 and 2024000. The
// conditions compare with < :AnoFim, so a time late on 31 December still belongs to the year.
db::Params ParametrosAno(int ano)
{
    // Period codes are the year followed by three digits.
    return {{QStringLiteral("AnoInicio"), QDate(ano, 1, 1)},
            {QStringLiteral("AnoFim"), QDate(ano + 1, 1, 1)},
            {QStringLiteral("Ano"), ano},
            {QStringLiteral("PeriodoInicio"), ano * 1000},
            {QStringLiteral("PeriodoFim"), (ano + 1) * 1000}};
}

namespace regras {

namespace {

// Both columns are needed, since a person may have several admissions. One arg() call fills both
// %1 markers.
const QString kMesmaAdmissao = QStringLiteral("%1.CodPessoa = APG.CodPessoa AND "
                                              "%1.NrSeqAlunoCursoPG = APG.NrSeqAlunoCursoPG");

QString mesmaAdmissao(const QString& alias)
{
    return kMesmaAdmissao.arg(alias);
}

// A registration that leaves or suspends the course on the admission's
// latest registration date up to the year's end (one read of the same rows).
QString saiNoUltimoRegistro(const QString& condicaoData)
{
    // condicaoData is pasted between conditions, so it must be empty or start with " AND". The
    // match is by date, not by sequence: of several registrations on the latest date, one that
    // leaves is enough.
    return QStringLiteral("EXISTS (SELECT 1 FROM REGISTROALUNOPG RS JOIN TIPOREGISTROALUNO TRS ON "
                          "TRS.CodRegistroAluno = RS.CodRegistroAluno WHERE ") +
           mesmaAdmissao(QStringLiteral("RS")) +
           QStringLiteral(" AND TRS.SitAluDecorrenteRegistro IN ('DESLIGADO', 'AFASTADO')") +
           condicaoData +
           QStringLiteral(" AND RS.DataInicio = (SELECT MAX(RM.DataInicio) FROM REGISTROALUNOPG "
                          "RM WHERE ") +
           mesmaAdmissao(QStringLiteral("RM")) + QStringLiteral(" AND RM.DataInicio < :AnoFim))");
}

} // namespace

QString TiposEvasao()
{
    return QStringLiteral("(1, 2, 3, 5, 7, 10, 11, 12, 13, 14, 19, 25)");
}

QString RelacoesCursou()
{
    return QStringLiteral("(1, 2, 3, 6)");
}

QString Ingressantes(bool duplicados)
{
    QString s = QStringLiteral("APG.DataIngresso >= :AnoInicio AND APG.DataIngresso < :AnoFim");
    // This looks at the admission as it stands now, not at the year's end: one begun in the year
    // and closed later drops out as well.
    if (!duplicados)
        s += QStringLiteral(" AND APG.DataSaida IS NULL");
    return s;
}

QString Matriculados(bool duplicados)
{
    // For 2023, a departure last registered in 2022 excludes the admission, but a newer
    // registration in March 2023 becomes the latest date and keeps it. A defence during the year
    // does not exclude. The final arg() applies to the last literal alone.
    QString s = QStringLiteral("APG.DataIngresso < :AnoFim AND NOT ") +
                saiNoUltimoRegistro(QStringLiteral(" AND RS.DataInicio < :AnoInicio")) +
                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM REGISTROALUNOPG RD WHERE ") +
                mesmaAdmissao(QStringLiteral("RD")) +
                QStringLiteral(" AND RD.CodRegistroAluno = %1 AND RD.DataInicio < :AnoInicio)")
                    .arg(kDefesa);
    // The comparison is strict, so two admissions to the course on the same date both stay.
    if (!duplicados)
        s += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ALUNOCURSOPG AL WHERE AL.CodPessoa = "
                            "APG.CodPessoa AND AL.CodCurso = APG.CodCurso AND AL.DataIngresso > "
                            "APG.DataIngresso)");
    return s;
}

QString RegistroNoAno(int tipo)
{
    return QStringLiteral("R.CodRegistroAluno = %1 AND R.DataInicio >= :AnoInicio AND "
                          "R.DataInicio < :AnoFim")
        .arg(tipo);
}

QString Evasoes(bool duplicados)
{
    QString s = QStringLiteral("R.CodRegistroAluno IN ") + TiposEvasao() +
                QStringLiteral(" AND R.DataInicio >= :AnoInicio AND R.DataInicio < :AnoFim");
    // The highest sequence is sought over all years and types: an evasion of 2023 followed by a
    // registration of 2024 with a higher sequence is dropped from 2023.
    if (!duplicados)
        s += QStringLiteral(" AND R.NrSeqRegistroAlunoPG = (SELECT MAX(RU.NrSeqRegistroAlunoPG) "
                            "FROM REGISTROALUNOPG RU WHERE ") +
             mesmaAdmissao(QStringLiteral("RU")) + QLatin1Char(')');
    return s;
}

QString AindaForaNoFimDoAno()
{
    return saiNoUltimoRegistro({});
}

QString Especiais(bool duplicados)
{
    // One template serves the bond and the subquery, so the highest sequence is taken among bonds
    // covering the same year. The subquery does not test the bond's type.
    const QString cobre =
        QStringLiteral("%1.DataInicio < :AnoFim AND (%1.DataFim IS NULL OR %1.DataFim >= "
                       ":AnoInicio)");
    QString s = QStringLiteral("AD.CodTipoVinculo = '1' AND ") + cobre.arg(QStringLiteral("AD"));
    if (!duplicados)
        s += QStringLiteral(" AND AD.NrSeqAlunoDisciplinaPG = (SELECT "
                            "MAX(AD2.NrSeqAlunoDisciplinaPG) FROM ALUNODISCIPLINAPG AD2 WHERE "
                            "AD2.CodPessoa = AD.CodPessoa AND ") +
             cobre.arg(QStringLiteral("AD2")) + QLatin1Char(')');
    return s;
}

QString CursouTurmaNoAno(bool doOrgao)
{
    // The two forms are not opposites: an admission with classes in both kinds of organ meets
    // both, and an activity with a null organ meets neither.
    return QStringLiteral("EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H JOIN PERIODOLETIVO "
                          "PL ON PL.CodPeriodoLetivo = H.PeriodoLetivoValidade JOIN "
                          "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino "
                          "WHERE ") +
           mesmaAdmissao(QStringLiteral("H")) + QStringLiteral(" AND H.TipoRelacao IN ") +
           RelacoesCursou() + QStringLiteral(" AND PL.AnoPeriodo = :Ano AND AE.CodOrgao ") +
           (doOrgao ? QStringLiteral("=") : QStringLiteral("<>")) +
           QStringLiteral(" :OrgaoAtividade)");
}

QString ClausulaContagem(Categoria categoria, bool duplicados)
{
    // Joining R gives one row per registration, so a COUNT(*) over this clause counts
    // registrations, not admissions.
    const QString registro = QStringLiteral(" JOIN REGISTROALUNOPG R ON R.CodPessoa = "
                                            "APG.CodPessoa AND R.NrSeqAlunoCursoPG = "
                                            "APG.NrSeqAlunoCursoPG WHERE ");
    switch (categoria) {
    case Categoria::Ingressantes:
        return QStringLiteral(" WHERE ") + Ingressantes(duplicados);
    case Categoria::Matriculados:
        return QStringLiteral(" WHERE ") + Matriculados(duplicados);
    case Categoria::Titulados:
        return registro + RegistroNoAno(kDefesa);
    case Categoria::Homologados:
        return registro + RegistroNoAno(kHomologacao);
    // Any other category also lands here and is counted as evasions, so callers must pass just the
    // five that have a clause.
    default:
        return registro + Evasoes(duplicados);
    }
}

QString UltimoRegistro(const QString& coluna, bool ateOFimDoAno)
{
    // :AnoFim appears in the text just when the limit is asked for. The LEFT JOIN below keeps a
    // latest registration whose type has no row.
    const QString limite =
        ateOFimDoAno ? QStringLiteral(" AND RL.DataInicio < :AnoFim") : QString();
    return QStringLiteral("(SELECT ") + coluna +
           QStringLiteral(" FROM REGISTROALUNOPG RL LEFT JOIN TIPOREGISTROALUNO TRL ON "
                          "TRL.CodRegistroAluno = RL.CodRegistroAluno WHERE ") +
           mesmaAdmissao(QStringLiteral("RL")) + limite +
           QStringLiteral(" ORDER BY RL.DataInicio DESC, RL.NrSeqRegistroAlunoPG DESC LIMIT 1)");
}

} // namespace regras

} // namespace relgeral
