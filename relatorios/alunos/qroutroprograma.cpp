/*
 * Builds two mirrored reports on class enrolments that cross programs: outsiders in the chosen
 * program's activities, and its own students elsewhere. Both take their FROM and WHERE from
 * Matriculas and Filtros, where the flag emOutro swaps the sides, so a query must pass the same
 * value to both. Each constructor lays out the bands, and InicializaRelatorio stores the program
 * name and opens Query1 before the run. The shade of the student blocks is kept in m_cinza, which
 * is preset so that the first one comes out white.
 */
#include "relatorios/alunos/qroutroprograma.h"

#include "platform/report/builders.h"
#include "relatorios/alunos/cabecalhocurso.h"
#include "relatorios/alunos/criteriosrelatorio.h"

namespace relalunos {

// P and O are the aliases used in Matriculas, and both columns are in the select lists, as
// ordering a select distinct needs. The extern declaration in the header gives this constant its
// external linkage.
const QStringList kClassificacaoOutroPrograma = {QStringLiteral("0Aluno;P.NomePessoa;NomePessoa"),
                                                 QStringLiteral("0Programa;O.NomeOrgao;NomeOrgao")};

namespace {

// The class is left joined, so SubTitulo may be null; the CASE keeps that null from wiping out the
// activity's name in the concatenation.
const QString kAtividade = QStringLiteral(
    "AE.NomeAtividadeEnsino || CASE WHEN HT.SubTitulo IS NOT NULL AND HT.SubTitulo <> '' THEN ' - "
    "' || HT.SubTitulo ELSE '' END AS NomeAtividadeEnsino");

// The enrolments of students of the program's courses in other units'
// activities (`emOutro`), or the reverse; never of courses of the whole
// university (unit 1). O is the unit printed beside each student or row.
QString Matriculas(bool emOutro)
{
    // For unit 12 and emOutro false, a student whose course belongs to unit 7 is taken when
    // enrolled in an activity of unit 12, and O is unit 7. With true, the course must be of unit
    // 12 and the activity of another unit, which is then O. The text ends inside a WHERE, so
    // conditions added to it must begin with "and".
    return QStringLiteral(
               " from ALUNOCURSOPG A "
               "join ADMINI.PESSOA P on (P.CodPessoa = A.CodPessoa) "
               "join CURSOPG CPG on (CPG.CodCurso = A.CodCurso and CPG.CodOrgao %1 :CodOrgao) "
               "join NIVELCURSOPG N on (N.CodNivelCursoPG = CPG.CodNivelCursoPG) "
               "join ATIVIDADEENSINO AE on (AE.CodOrgao %2 :CodOrgao) "
               "join ADMINI.ORGAO O on (O.CodOrgao = %3) "
               "join HISTORICOMATRICULATURMAPG H on (H.CodPessoa = A.CodPessoa and "
               "H.NrSeqAlunoCursoPG = A.NrSeqAlunoCursoPG and H.CodAtividadeEnsino = "
               "AE.CodAtividadeEnsino) "
               "join PERIODOLETIVO PL on (PL.CodPeriodoLetivo = H.PeriodoLetivoValidade) "
               "join TIPORELACAO TR on (TR.TipoRelacao = H.TipoRelacao) "
               "left join TIPOPERIODO TP on (TP.CodTipoPeriodo = PL.CodTipoPeriodo) "
               "left join HISTORICOTURMA HT on (HT.CodAtividadeEnsino = H.CodAtividadeEnsino and "
               "HT.CodTurma = H.CodTurma and HT.NrSeqTurma = H.NrSeqTurma and "
               "HT.PeriodoLetivoValidade = H.PeriodoLetivoValidade) "
               "where CPG.CodOrgao <> 1 ")
        .arg(emOutro ? QStringLiteral("=") : QStringLiteral("<>"),
             emOutro ? QStringLiteral("<>") : QStringLiteral("="),
             emOutro ? QStringLiteral("AE.CodOrgao") : QStringLiteral("CPG.CodOrgao"));
}

// The chosen filters, bound.
QString Filtros(const OpcoesOutroPrograma& o, bool emOutro, db::Params* p)
{
    QString sql;
    // Zero adds neither text nor value, so the map gets just the parameters the SQL names.
    const auto filtro = [&](qlonglong valor, const char* condicao, const char* nome) {
        if (!valor)
            return;
        sql += QLatin1String(condicao);
        p->insert(QLatin1String(nome), valor);
    };
    filtro(o.pessoa, " and A.CodPessoa = :CodPessoa", "CodPessoa");
    filtro(o.periodo, " and H.PeriodoLetivoValidade = :Periodo", "Periodo");
    filtro(o.ano, " and PL.AnoPeriodo = :Ano", "Ano");
    // The other program is the unit that O prints: the activity's when the students went out, the
    // course's when they came in.
    filtro(o.outro, emOutro ? " and AE.CodOrgao = :Outro" : " and CPG.CodOrgao = :Outro", "Outro");
    filtro(o.situacao, " and H.TipoRelacao = :Situacao", "Situacao");
    return sql + QLatin1Char(' ');
}

// The sort list's columns, the student's name without one.
QString Ordem(const OpcoesOutroPrograma& o)
{
    // Callers put this between ORDER BY and a comma, so an empty text would break the statement.
    return o.ordem.isEmpty() ? QStringLiteral("P.NomePessoa") : o.ordem;
}

} // namespace

TQRAlunoOutroPrograma::TQRAlunoOutroPrograma(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Aluno de Outro Programa"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    // The program name is still empty here; InicializaRelatorio sets it before the run.
    columnHeader = report::band(QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader,
                                7, {NomeDoPrograma(m_programa, w)});
    // A student's heading, titles and lines share his shade: white for the
    // first student, grey for the next.
    auto grupo = report::band(
        QStringLiteral("QRGroup1"), report::BandKind::GroupHeader, 11,
        {FundoCinza(QStringLiteral("QRShapeGrupo"), w, 11),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 1.5).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(22, 1.5, 160),
         report::label(QStringLiteral("QRLabelPrograma"), QStringLiteral("Programa:"))
             .at(0, 6)
             .bold(),
         report::expression(QStringLiteral("QRExprPrograma"), [this] {
             // Here NomeOrgao is the unit of the student's own course, the one Matriculas(false)
             // joins as O.
             return Query1.field(QStringLiteral("NomeOrgao")).asString() + QStringLiteral("  -  ") +
                    Query1.field(QStringLiteral("NomeNivelCursoPG")).asString();
         }).at(22, 6, 160)});
    // A block ends where the name changes from one row to the next, so the sort must keep a
    // student's rows together.
    grupo->breakValue = [this] {
        return QVariant(Query1.field(QStringLiteral("NomePessoa")).asString());
    };
    // Each entry gives a name stem, a title, a field of Query1, the left position and the width:
    // the activity starts at 18 and takes 88, ending at 106, 2 short of the next column.
    detail = BlocoDoAluno(*grupo, w, Query1, m_cinza,
                          {{"Periodo", "Período", "PeriodoLetivo", 0, 16},
                           {"Atividade", "Atividade de Ensino", "NomeAtividadeEnsino", 18, 88},
                           {"Situacao", "Situação", "DenominacaoTipoRelacao", 108, 30},
                           {"Conceito", "Conceito", "Conceito", 140, 14},
                           {"Frequencia", "Freqüência", "Frequencia", 156, 14},
                           {"Creditos", "Créditos", "NrCreditosVigente", 175, 14}});
    groups = {grupo};
    // The first student is white when the flag starts as true. Setting it at the start of each run
    // keeps a second run from depending on the shade the last one ended with.
    beforeRun = [this] { m_cinza = true; };
}

void TQRAlunoOutroPrograma::InicializaRelatorio(const OpcoesOutroPrograma& o)
{
    m_programa = o.programa;
    // Matriculas names this parameter whatever the options, so it is bound without a test.
    db::Params p{{QStringLiteral("CodOrgao"), o.orgao}};
    // H.PeriodoLetivoValidade is selected for the ordering alone, since the printed period is
    // PeriodoLetivo; select distinct needs it in the list.
    const QString sql =
        QStringLiteral("select distinct P.NomePessoa, O.NomeOrgao, H.PeriodoLetivoValidade, ") +
        kAtividade +
        QStringLiteral(", TR.DenominacaoTipoRelacao, COALESCE(H.Conceito, '-x-') AS Conceito, "
                       "H.Frequencia, N.NomeNivelCursoPG, ") +
        kPeriodoTexto + QStringLiteral(" AS PeriodoLetivo, AE.NrCreditosVigente") +
        Matriculas(false) + Filtros(o, false, &p) + QStringLiteral(" ORDER BY ") + Ordem(o) +
        QStringLiteral(", H.PeriodoLetivoValidade, NomeAtividadeEnsino");
    AbreConsulta(Query1, sql, p);
}

TQRAlunoEmOutroPrograma::TQRAlunoEmOutroPrograma(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query1(database)
{
    DefineTituloRelatorio(QStringLiteral("Relatório de Aluno em Outro Programa"));
    firstPageHeader = true;
    dataSet = &Query1;
    const double w = printableWidth();
    // The level's heading on each of its pages.
    columnHeader = report::band(
        QStringLiteral("ColumnHeaderBand1"), report::BandKind::ColumnHeader, 11,
        {NomeDoPrograma(m_programa, w),
         report::dataField(QStringLiteral("QRDBTextNivel"), QStringLiteral("NomeNivelCursoPG"))
             .at(0, 6, w)
             .bold()});
    auto nivel = PaginaPorCampos(Query1, {QStringLiteral("NomeNivelCursoPG")});
    // The shade restarts white at each level.
    nivel->beforePrint = [this](report::Band&, bool&) { m_cinza = true; };
    auto aluno = report::band(
        QStringLiteral("QRGroupAluno"), report::BandKind::GroupHeader, 6,
        {FundoCinza(QStringLiteral("QRShapeGrupo"), w, 6),
         report::label(QStringLiteral("QRLabelAluno"), QStringLiteral("Aluno:")).at(0, 1.5).bold(),
         report::dataField(QStringLiteral("QRDBTextNomePessoa"), QStringLiteral("NomePessoa"))
             .at(22, 1.5, 160)});
    // A student is the name within the level.
    aluno->breakValue = [this] {
        // With the name alone, a student who ends one level and begins the next would count as the
        // same group across the two.
        return QVariant(Query1.field(QStringLiteral("NomePessoa")).asString() + QLatin1Char('\n') +
                        Query1.field(QStringLiteral("NomeNivelCursoPG")).asString());
    };
    // These columns end at 134, short of the other report's 189, which leaves room for the two
    // fields added below at 136 and 172.
    detail = BlocoDoAluno(*aluno, w, Query1, m_cinza,
                          {{"Periodo", "Período", "PeriodoLetivo", 0, 14},
                           {"Atividade", "Atividade de Ensino", "NomeAtividadeEnsino", 16, 60},
                           {"Situacao", "Situação", "DenominacaoTipoRelacao", 78, 24},
                           {"Conceito", "Conceito", "Conceito", 104, 14},
                           {"Frequencia", "Freqüência", "Frequencia", 120, 14}});
    // The unit of the activity, since Matriculas(true) joins O on it.
    detail->add(report::dataField(QStringLiteral("QRDBTextNomeOrgao"), QStringLiteral("NomeOrgao"))
                    .at(136, 0.5, 34));
    detail->add(report::dataField(QStringLiteral("QRDBTextTipoPeriodo"),
                                  QStringLiteral("DenominacaoTipoPeriodo"))
                    .at(172, 0.5, 18));
    groups = {nivel, aluno};
}

// The level leads the order because it is the outer group, and the chosen sort applies only inside
// it. Otherwise a level would open a new page each time it came back.
void TQRAlunoEmOutroPrograma::InicializaRelatorio(const OpcoesOutroPrograma& o)
{
    m_programa = o.programa;
    db::Params p{{QStringLiteral("CodOrgao"), o.orgao}};
    // A blank or empty grade reads "-x-" as a missing one.
    const QString sql =
        QStringLiteral("select distinct P.NomePessoa, O.NomeOrgao, H.PeriodoLetivoValidade, ") +
        kAtividade +
        QStringLiteral(", TR.DenominacaoTipoRelacao, CASE WHEN TRIM(COALESCE(H.Conceito, '')) = '' "
                       "THEN '-x-' ELSE H.Conceito END AS Conceito, H.Frequencia, "
                       "N.NomeNivelCursoPG, ") +
        kPeriodoTexto + QStringLiteral(" AS PeriodoLetivo, TP.DenominacaoTipoPeriodo") +
        Matriculas(true) + Filtros(o, true, &p) + QStringLiteral(" ORDER BY NomeNivelCursoPG, ") +
        Ordem(o) + QStringLiteral(", H.PeriodoLetivoValidade, NomeAtividadeEnsino");
    AbreConsulta(Query1, sql, p);
}

} // namespace relalunos
