/*
 * Produces a graduate student's transcript: reads the data of one course link, then prints it in
 * chained bands. The constructor fixes the SQL and the bands; PreparaHistorico, which has to run
 * before printing, binds the student, opens the queries and stores texts, thesis, project,
 * equivalences and teachers in members. The bands read those members at print time through
 * closures. Activity rows also change state as they print, adding credits to m_totais and noting
 * the equivalence targets shown, so the totals band is right only after the activities, and
 * reinicia() must clear that state before each layout pass.
 */
#include "relatorios/geral/relhistoricoaluno.h"

#include "alunos/aberturahistorico.h"
#include "cursos/atividadesalternativas.h"
#include "frame/biblioteca.h"
#include "platform/db/decimal.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"
#include "platform/report/builders.h"
#include "relatorios/geral/bandashistorico.h"
#include "relatorios/geral/textos.h"

namespace relgeral {

namespace {

// Refers to the column names given by the first part of the union, sqlTurmas. Rows with a period
// come first, latest period on top, and rows without one follow by name.
const QString kOrdem = QStringLiteral(" ORDER BY SemPeriodo, Periodo DESC, NomeAtividadeEnsino");

// The credits of a row's equivalence targets: at the row's period for classes
// and extra activities, every version for the other sources.
QString creditosEquivalencia(const QString& periodo)
{
    // periodo is a column expression and fills both places of the version test; an empty one
    // leaves the test out. The result is a subquery on the outer row HC: targets of 4 and 2
    // credits give 6, and a row without equivalences gives null, which the callers use to fall
    // back on other credit sources.
    const QString vigente =
        periodo.isEmpty()
            ? QString()
            : QStringLiteral(" AND D.PeriodoLetivoInicio <= %1 AND (D.PeriodoLetivoFim IS NULL OR "
                             "D.PeriodoLetivoFim >= %1)")
                  .arg(periodo);
    return QStringLiteral("(SELECT SUM(D.NrCreditos) FROM EQUIVALENCIAATIVIDADEENSINOPG Q JOIN "
                          "DISCIPLINATEMPORAL D ON D.CodAtividadeEnsino = Q.CodAtividadeEnsino") +
           vigente +
           QStringLiteral(" WHERE Q.CodPessoa = HC.CodPessoa AND Q.NrSeqAlunoCursoPG = "
                          "HC.NrSeqAlunoCursoPG AND Q.NrSeqHistoricoCurso = "
                          "HC.NrSeqHistoricoCurso)");
}

// The row was done in another link of the student.
const QString kOutroIngresso = QStringLiteral(
    "(HC.NrSeqAlunoCursoPGOrigem IS NOT NULL AND HC.NrSeqAlunoCursoPGOrigem <> 0 AND "
    "HC.NrSeqAlunoCursoPGOrigem <> HC.NrSeqAlunoCursoPG)");

// The seven parts of the union each bind names of their own, so "3" gives :P3 and :S3.
// PreparaHistorico binds them from kLinks, and the suffix used in a part must appear there.
QString historicoDo(const char* n)
{
    return QStringLiteral(" WHERE HC.CodPessoa = :P%1 AND HC.NrSeqAlunoCursoPG = :S%1")
        .arg(QLatin1String(n));
}

// Classes, the first part of the union. Its aliases name the columns of the whole result, while
// the other parts match by position alone. A column added, dropped or moved here has to change in
// the same way in each of the other six, including those that get their last twelve columns from
// semTurma.
QString sqlTurmas(bool melhores)
{
    const QString eq = creditosEquivalencia(QStringLiteral("HC.PeriodoLetivoValidade"));
    // Only the latest attempt of an activity taken more than once.
    const QString ultima =
        melhores ? QStringLiteral(" AND HT.PeriodoLetivoValidade = (SELECT "
                                  "MAX(M2.PeriodoLetivoValidade) FROM HISTORICOMATRICULATURMAPG M2 "
                                  "WHERE M2.CodPessoa = HM.CodPessoa AND M2.NrSeqAlunoCursoPG = "
                                  "HM.NrSeqAlunoCursoPG AND M2.CodAtividadeEnsino = "
                                  "HM.CodAtividadeEnsino)")
                 : QString();
    // Credits take the class's plan first, then the equivalence, the discipline version and the
    // activity. Hours start with the equivalence: a plan of 4 credits with targets worth 3 prints
    // 4 credits and 45 hours. A row done in another link gets the status 'Validação', which
    // linhaImpressa later uses to choose its total, and counts as approved whatever its grade. The
    // plan, version and relation are LEFT JOINs, so a class lacking one is still listed.
    return QStringLiteral(
               "SELECT 0 AS SemPeriodo, HC.PeriodoLetivoValidade AS Periodo, "
               "CAST(NULL AS DATE) AS DataAtividade, "
               "COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino) AS NomeAtividadeEnsino, "
               "HT.SubTitulo AS SubTitulo, "
               "COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino) AS Sigla, "
               "COALESCE(PT.NrCreditos, ") +
           eq + QStringLiteral(", DT.NrCreditos, AE.NrCreditosVigente) AS Creditos, COALESCE(") +
           eq +
           QStringLiteral(
               " * 15, PT.NrCreditos * 15, DT.CargaHorariaTotal, AE.NrCreditosVigente * 15) AS "
               "Horas, "
               "COALESCE(HM.Conceito, '-') AS Conceito, HM.Frequencia AS Frequencia, "
               "CASE WHEN ") +
           kOutroIngresso +
           QStringLiteral(" THEN 'Validação' ELSE TR.DenominacaoTipoRelacao END AS Situacao, "
                          "CAST('Qorva' AS VARCHAR(8)) AS Instituicao, CASE WHEN ") +
           kOutroIngresso +
           QStringLiteral(
               " OR TR.DenominacaoTipoRelacao IN ('Aprovado', 'Aprovado sem conceito') THEN 1 "
               "ELSE 0 END AS SitAprovado, "
               "COALESCE(CA.DenominacaoCarater, 'Eletiva') AS Carater, 1 AS Turma, "
               "HC.NrSeqAlunoCursoPGOrigem AS Origem, HC.NrSeqHistoricoCurso, "
               "HC.CodAtividadeEnsino, HC.CodTurma, HC.NrSeqTurma "
               "FROM HISTORICOCURSOALUNOPG HC "
               "JOIN HISTORICOMATRICULATURMAPG HM ON HM.CodPessoa = HC.CodPessoa AND "
               "HM.PeriodoLetivoValidade = HC.PeriodoLetivoValidade AND HM.CodAtividadeEnsino = "
               "HC.CodAtividadeEnsino AND HM.CodTurma = HC.CodTurma AND HM.NrSeqTurma = "
               "HC.NrSeqTurma "
               "JOIN HISTORICOTURMA HT ON HT.CodAtividadeEnsino = HM.CodAtividadeEnsino AND "
               "HT.CodTurma = HM.CodTurma AND HT.NrSeqTurma = HM.NrSeqTurma AND "
               "HT.PeriodoLetivoValidade = HM.PeriodoLetivoValidade") +
           ultima +
           QStringLiteral(
               " JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = HC.CodAtividadeEnsino "
               "LEFT JOIN PLANOENSINOTURMA PT ON PT.CodAtividadeEnsino = HT.CodAtividadeEnsino AND "
               "PT.CodTurma = HT.CodTurma AND PT.NrSeqTurma = HT.NrSeqTurma AND "
               "PT.PeriodoLetivoValidade = HT.PeriodoLetivoValidade "
               "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = HM.TipoRelacao "
               "LEFT JOIN DISCIPLINATEMPORAL DT ON DT.CodAtividadeEnsino = HC.CodAtividadeEnsino "
               "AND DT.PeriodoLetivoInicio <= HC.PeriodoLetivoValidade AND (DT.PeriodoLetivoFim "
               "IS NULL OR DT.PeriodoLetivoFim >= HC.PeriodoLetivoValidade) "
               "LEFT JOIN ATIVIDADEALTERNATIVAS AA ON AA.CodAtividadeEnsino = "
               "HC.CodAtividadeEnsino "
               "AND AA.CodTurma = HC.CodTurma AND AA.NrSeqTurma = HC.NrSeqTurma "
               "LEFT JOIN CARATER CA ON CA.CodCarater = AA.CodCarater") +
           historicoDo("1");
}

// Extra activities marked for the transcript. The status is the fixed 'Aproveitamento', so
// approval rests on a grade A, B or C or on the row coming from another link. linhaImpressa has no
// total for that status: these credits are counted when the origin is null or 0, as external ones.
QString sqlExtras()
{
    const QString eq = creditosEquivalencia(QStringLiteral("HE.PeriodoLetivoValidade"));
    return QStringLiteral("SELECT CASE WHEN HE.PeriodoLetivoValidade IS NULL THEN 1 ELSE 0 END, "
                          "HE.PeriodoLetivoValidade, CAST(NULL AS DATE), "
                          "CASE WHEN TA.TipoAtividadeExtra IS NULL THEN HE.NomeAtividadeExtra ELSE "
                          "TA.TipoAtividadeExtra || ' - ' || HE.NomeAtividadeExtra END, "
                          "CAST(NULL AS VARCHAR(72)), CAST(NULL AS VARCHAR(8)), COALESCE(") +
           eq +
           QStringLiteral(", HE.NrCreditos), HE.CargaHoraria, COALESCE(HE.Conceito, '-'), "
                          "CAST(NULL AS NUMERIC(5,2)), 'Aproveitamento', OI.SiglaOrgao, "
                          "CASE WHEN HE.Conceito IN ('A', 'B', 'C') OR ") +
           kOutroIngresso +
           QStringLiteral(" THEN 1 ELSE 0 END, '-', 0, HC.NrSeqAlunoCursoPGOrigem, "
                          "HC.NrSeqHistoricoCurso, HC.CodAtividadeExtra, CAST(NULL AS "
                          "VARCHAR(2)), CAST(NULL AS INTEGER) "
                          "FROM HISTORICOCURSOALUNOPG HC "
                          "JOIN HISTORICOATIVIDADEEXTRA HE ON HE.CodPessoa = HC.CodPessoa AND "
                          "HE.CodAtividadeExtra = HC.CodAtividadeExtra AND HE.IndicadorHistorico "
                          "= 'S' "
                          "LEFT JOIN TIPOATIVIDADEEXTRA TA ON TA.CodTipoAtividadeExtra = "
                          "HE.CodTipoAtividadeExtra "
                          "LEFT JOIN ADMINI.ORGAO OI ON OI.CodOrgao = HE.CodOrgaoInstituicao") +
           historicoDo("2");
}

// Individual works carry no period, so SemPeriodo is 1 and the start date stands in its place. The
// equivalence replaces the credits but not the hours, which stay at the work's own credits times
// 15: 4 credits give 60 hours. The work is looked up in the link of origin, where its record
// lives.
QString sqlTrabalhos()
{
    const QString eq = creditosEquivalencia({});
    return QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), AA.DataInicio, 'Trabalho Individual', "
                          "CAST(NULL AS VARCHAR(72)), CAST(NULL AS VARCHAR(8)), COALESCE(") +
           eq +
           QStringLiteral(", TI.Credito), TI.Credito * 15, COALESCE(TI.Conceito, '-'), "
                          "CAST(NULL AS NUMERIC(5,2)), CASE WHEN TI.Conceito IN ('A', 'B', "
                          "'C') THEN 'Aprovado' WHEN TI.Conceito IN ('D', 'FF') THEN "
                          "'Reprovado' ELSE '-' END, 'Qorva', CASE WHEN TI.Conceito IN "
                          "('A', 'B', 'C') OR ") +
           kOutroIngresso +
           QStringLiteral(" THEN 1 ELSE 0 END, '-', 0, HC.NrSeqAlunoCursoPGOrigem, "
                          "HC.NrSeqHistoricoCurso, CAST(NULL AS INTEGER), CAST(NULL AS "
                          "VARCHAR(2)), CAST(NULL AS INTEGER) "
                          "FROM HISTORICOCURSOALUNOPG HC "
                          "JOIN TRABALHOINDIVIDUALPG TI ON TI.CodPessoa = HC.CodPessoa AND "
                          "TI.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                          "TI.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade "
                          "JOIN ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = TI.CodPessoa AND "
                          "AA.NrSeqAlunoCursoPG = TI.NrSeqAlunoCursoPG AND "
                          "AA.NrSeqAcompanhaAtividade = TI.NrSeqAcompanhaAtividade") +
           historicoDo("3");
}

// The follow-up record of a history row, in the link where it was done.
const QString kAcompanhamentoHistorico = QStringLiteral(
    " JOIN ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = HC.CodPessoa AND "
    "AA.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND AA.NrSeqAcompanhaAtividade = "
    "HC.NrSeqAcompanhaAtividade");

// indicador is an SQL expression. A null matches neither WHEN and so falls to '-', the same as an
// unknown letter.
QString situacaoSN(const QString& indicador)
{
    return QStringLiteral("CASE %1 WHEN 'S' THEN 'Aprovado' WHEN 'N' THEN 'Reprovado' ELSE '-' "
                          "END")
        .arg(indicador);
}

// The columns after the credits and hours of a row without class.
QString semTurma(const QString& conceito, const QString& situacao, const QString& aprovado)
{
    // Supplies columns 9 to 20 of the union and the FROM on HC. The caller writes the first eight
    // columns before it and its JOINs and WHERE after it, and those must use the alias HC.
    // aprovado is a condition that is joined by OR with the test for another link.
    return conceito + QStringLiteral(", CAST(NULL AS NUMERIC(5,2)), ") + situacao +
           QStringLiteral(", 'Qorva', CASE WHEN ") + aprovado + QStringLiteral(" OR ") +
           kOutroIngresso +
           QStringLiteral(" THEN 1 ELSE 0 END, '-', 0, HC.NrSeqAlunoCursoPGOrigem, "
                          "HC.NrSeqHistoricoCurso, CAST(NULL AS INTEGER), CAST(NULL AS "
                          "VARCHAR(2)), CAST(NULL AS INTEGER) FROM HISTORICOCURSOALUNOPG HC");
}

// Teaching internships, listed when they have a supervisor. The join goes through the link of
// origin, and a row whose origin differs from the current link is shown as 'Validação' in place of
// its own relation. Without a linked activity the name is the bare 'Estágio Docencia'.
QString sqlEstagios()
{
    const QString eq = creditosEquivalencia({});
    return QStringLiteral(
               "SELECT CASE WHEN ED.PeriodoLetivoValidade IS NULL THEN 1 ELSE 0 END, "
               "ED.PeriodoLetivoValidade, CAST(NULL AS DATE), CASE WHEN AE.NomeAtividadeEnsino "
               "IS NULL THEN 'Estágio Docencia' ELSE 'Estágio Docencia:' || "
               "AE.NomeAtividadeEnsino END, CAST(NULL AS VARCHAR(72)), CAST(NULL AS "
               "VARCHAR(8)), COALESCE(") +
           eq + QStringLiteral(", ED.NrCreditos), ED.NrCreditos * 15, ") +
           semTurma(QStringLiteral("COALESCE(ED.Conceito, '-')"),
                    QStringLiteral("CASE WHEN HC.NrSeqAlunoCursoPGOrigem <> "
                                   "HC.NrSeqAlunoCursoPG THEN 'Validação' ELSE "
                                   "TR.DenominacaoTipoRelacao END"),
                    QStringLiteral("TR.DenominacaoTipoRelacao IN ('Aprovado', 'Aprovado sem "
                                   "conceito')")) +
           QStringLiteral(" JOIN ESTAGIODOCENCIA ED ON ED.CodPessoa = HC.CodPessoa AND "
                          "ED.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                          "ED.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade AND "
                          "ED.CodPessoaOrientador IS NOT NULL "
                          "LEFT JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
                          "ED.CodAtividadeEnsino "
                          "LEFT JOIN TIPORELACAO TR ON TR.TipoRelacao = ED.TipoRelacao") +
           historicoDo("4");
}

// Qualification exams have no credits of their own: credits and hours come from the equivalence
// and are null without one. The date is the committee's defence date or, failing that, the start
// of the follow-up record.
QString sqlExames()
{
    const QString eq = creditosEquivalencia({});
    // The exam's committee, the first of its record.
    const QString banca =
        QStringLiteral("(SELECT MIN(B.%1) FROM BANCACURSOPG B WHERE B.CodPessoa = AA.CodPessoa AND "
                       "B.NrSeqAlunoCursoPG = AA.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
                       "AA.NrSeqAcompanhaAtividade)");
    // banca is still a template whose %1 is the column wanted, so it is filled here and again for
    // the date and the approval test. The exam's own opinion steps in when the committee gives no
    // indicator.
    const QString indicador = QStringLiteral("COALESCE(%1, EQ.ParecerFavoravel)")
                                  .arg(banca.arg(QStringLiteral("IndicadorAprovado")));
    return QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), COALESCE(") +
           banca.arg(QStringLiteral("DataDefesa")) +
           QStringLiteral(", AA.DataInicio), 'Exame de Qualificação', CAST(NULL AS VARCHAR(72)), "
                          "CAST(NULL AS VARCHAR(8)), ") +
           eq + QStringLiteral(", ") + eq + QStringLiteral(" * 15, ") +
           semTurma(QStringLiteral("'-'"), situacaoSN(indicador),
                    QStringLiteral("(%1 = 'S' OR EQ.ParecerFavoravel = 'S')")
                        .arg(banca.arg(QStringLiteral("IndicadorAprovado")))) +
           QStringLiteral(" JOIN EXAMEQUALIFICACAOPG EQ ON EQ.CodPessoa = HC.CodPessoa AND "
                          "EQ.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                          "EQ.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade") +
           kAcompanhamentoHistorico + historicoDo("5");
}

// Publications fall back on their own credits when there is no equivalence, but their hours come
// from the equivalence alone. A publication worth 2 credits without equivalence thus has credits 2
// and null hours.
QString sqlPublicacoes()
{
    const QString eq = creditosEquivalencia({});
    return QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), PU.DataPublicacao, CASE WHEN "
                          "AA.Titulo IS NULL THEN 'Publicação' ELSE 'Publicação - ' || "
                          "AA.Titulo END, CAST(NULL AS VARCHAR(72)), CAST(NULL AS VARCHAR(8)), "
                          "COALESCE(") +
           eq + QStringLiteral(", PU.Credito), ") + eq + QStringLiteral(" * 15, ") +
           semTurma(QStringLiteral("COALESCE(PU.Conceito, '-')"),
                    situacaoSN(QStringLiteral("PU.IndicadorAprovado")),
                    QStringLiteral("PU.IndicadorAprovado = 'S'")) +
           QStringLiteral(" JOIN PUBLICACAO PU ON PU.CodPessoa = HC.CodPessoa AND "
                          "PU.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                          "PU.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade") +
           kAcompanhamentoHistorico + historicoDo("6");
}

// Recitals, like the exams, take both credits and hours from the equivalence. A recital without
// one has null credits, which linhaImpressa leaves out of the totals.
QString sqlRecitais()
{
    const QString eq = creditosEquivalencia({});
    return QStringLiteral("SELECT 1, CAST(NULL AS INTEGER), AA.DataInicio, 'Recital', CAST(NULL "
                          "AS VARCHAR(72)), CAST(NULL AS VARCHAR(8)), ") +
           eq + QStringLiteral(", ") + eq + QStringLiteral(" * 15, ") +
           semTurma(QStringLiteral("'-'"), situacaoSN(QStringLiteral("RE.IndicadorAprovado")),
                    QStringLiteral("RE.IndicadorAprovado = 'S'")) +
           QStringLiteral(" JOIN RECITAL RE ON RE.CodPessoa = HC.CodPessoa AND "
                          "RE.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                          "RE.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade") +
           kAcompanhamentoHistorico + historicoDo("7");
}

// One entry per part of the union in DefineSQL, used to bind the P and S parameters. A new part
// needs its suffix added here.
const char* const kLinks[] = {"1", "2", "3", "4", "5", "6", "7"};

constexpr double kLinha = 4.5; // one activity line

// Landscape Letter less the margins; every heading inside its column, the
// last one ("Instituição") short of the right margin.
constexpr double kColPeriodo = 0, kColCodigo = 16, kColNome = 34, kColCarater = 150,
                 kColCreditos = 172, kColHoras = 184, kColConceito = 197, kColFrequencia = 206,
                 kColSituacao = 221, kColInstituicao = 241;

} // namespace

// One phrase per language, the first case that holds winning: release, equivalence, proof made in
// this link, credit from another link. A record flagged both as released and as equivalent is
// therefore worded as a release. The organ's phrase goes on the first two cases alone.
QString TextoIdiomas(const QList<IdiomaHistorico>& idiomas, qlonglong codOrgao)
{
    const QString orgao = codOrgao == 684 ? u8(" pelo Rararovaz ar Ivoved ") : QString();
    QStringList frases;
    for (const IdiomaHistorico& i : idiomas) {
        if (i.Liberacao)
            frases << u8("Liberação de ") + i.Idioma + u8(" em ") + DataHistorico(i.DataLiberacao) +
                          orgao;
        else if (i.Equivalencia)
            frases << u8("Equivalência de ") + i.Idioma + u8(" em ") +
                          DataHistorico(i.DataEquivalencia) + orgao;
        else if (i.MesmoIngresso)
            frases << i.Idioma + u8(" em ") + DataHistorico(i.DataProva);
        else
            frases << u8("Aproveitamento de ") + i.Idioma;
    }
    return frases.join(QStringLiteral(", "));
}

// Joins the known parts of a defence into one line. Parts after the date begin with their own five
// blanks, whatever came before them. The praise vote is mentioned only for an approved thesis.
QString LinhaDefesa(const QDate& defesa, const QString& conceito, bool aprovada, bool louvor)
{
    QString l;
    if (defesa.isValid())
        l = u8("Data de Defesa: ") + defesa.toString(QStringLiteral("dd/MM/yyyy"));
    if (!conceito.trimmed().isEmpty())
        l += u8("     Conceito Final: ") + conceito.trimmed();
    if (aprovada) {
        l += u8("     Situação: Aprovada ");
        if (louvor)
            l += u8("com voto de louvor ");
    }
    // With no valid date the line would start with the separator of its next part: "     Conceito
    // Final: A" becomes "Conceito Final: A". Blanks inside and at the end are kept.
    qsizetype i = 0;
    while (i < l.size() && l.at(i) == QLatin1Char(' '))
        ++i;
    return l.mid(i);
}

// An indicator other than S or N writes nothing about approval, so a project still undecided
// starts directly with its dates. With no part to show the line is empty, and montaProjeto hides
// it.
QString LinhaProjeto(const QString& aprovado, const QDate& inicio, const QDate& defesa,
                     bool dispensada)
{
    QString l;
    if (aprovado == QLatin1String("S"))
        l = u8("Aprovado: Sim ");
    else if (aprovado == QLatin1String("N"))
        l = u8("Aprovado: Não ");
    // Puts the four blanks between parts, never before the first one.
    const auto junta = [&l](const QString& texto) {
        l += (l.isEmpty() ? QString() : QStringLiteral("    ")) + texto;
    };
    if (inicio.isValid())
        junta(u8("Data de Inicio: ") + DataHistorico(inicio));
    if (defesa.isValid())
        junta(u8("Data de Defesa: ") + DataHistorico(defesa));
    if (dispensada)
        junta(u8("Dispensado de Defesa "));
    return l;
}

// Without a valid return date the stay counts as still running: "(em curso)" replaces both the end
// date and the unit. The line closes with the advisor's name, or with a full stop when there is
// none.
QString LinhaSanduiche(const QDate& inicio, const QDate& volta, const QString& unidade,
                       const QString& orientador)
{
    QString l = u8("Programa Sanduiche: de ") + DataHistorico(inicio);
    l += volta.isValid() ? u8(" até ") + DataHistorico(volta) + u8(" na ") + unidade
                         : u8(" (em curso)");
    l += orientador.isEmpty() ? u8(".") : u8(", orientado por ") + orientador;
    return l;
}

// Status from the latest registration, whose code decides before its text. Code 16 gives TITULADO
// whatever sitDecorrente says; another code gives AFASTADO or DESLIGADO when the text says so, and
// the rest count as ATIVO. A null code is ATIVO too. The text is trimmed first so that padding
// does not spoil the comparison.
QString SituacaoAtual(const QVariant& codRegistro, const QString& sitDecorrente)
{
    if (codRegistro.isNull())
        return QStringLiteral("ATIVO");
    switch (codRegistro.toInt()) {
    case 15:
    case 16:
    case 17:
    case 34:
        return QStringLiteral("TITULADO");
    default:
        break;
    }
    const QString s = sitDecorrente.trimmed();
    return s == QLatin1String("AFASTADO") || s == QLatin1String("DESLIGADO")
               ? s
               : QStringLiteral("ATIVO");
}

// Sets up what does not depend on the student: paper, SQL and bands. No query is opened here, so
// the closures handed to the bands must not be evaluated before PreparaHistorico has run.
TRelHistoricoAluno::TRelHistoricoAluno(QSqlDatabase database, QObject* parent)
    : TRelatorioPadraoQorva(database, parent), Query(database), QueryAtividades(database),
      QuerySituacao(database), QueryIdioma(database), m_db(database)
{
    DefineTituloRelatorio(u8("Histórico Curso"));
    page.paper = QPageSize::Letter;
    // Paper and orientation come before AjustaTamanho and montaBandas, since the bands take their
    // widths from the printable page.
    page.orientation = QPageLayout::Landscape;
    firstPageHeader = true;
    AjustaTamanho(false); // the header across the landscape page
    // One row with the student's identification. The EXISTS leaves a link without history rows
    // with no result at all, which cabecalho() and PreparaHistorico handle as empty values.
    // Titulos counts the registrations of code 17 and decides whether the degree received is
    // printed.
    Query.setSql(QStringLiteral(
        "SELECT P.NomePessoa, P.CodPessoa, P.NrRegistroGeral, P.CPF, P.DataNascimento, "
        "CU.NomeCurso, NC.NomeNivelCursoPG, AL.DataIngresso, TM.NomeTipoModalidade, "
        "C.Titulacao, C.CodOrgao, O.NomeOrgao AS NomePrograma, R.NomeOrgao AS NomeReferencia, "
        "PR.IndicadorMultidisciplinar, LP.NomeLinhaPesquisa, AC.NomeAreaConcentracao, "
        "C.CodNivelCursoPG, AL.AproveitamentoCreditos, OC.NomeOrgao AS NomeOrgaoCoTutela, "
        "PA.NomePais, PX.NomePessoaExterna, "
        "(SELECT COUNT(*) FROM REGISTROALUNOPG R17 WHERE R17.CodPessoa = AL.CodPessoa AND "
        "R17.NrSeqAlunoCursoPG = AL.NrSeqAlunoCursoPG AND R17.CodRegistroAluno = 17) AS Titulos "
        "FROM ALUNOCURSOPG AL "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = AL.CodPessoa "
        "JOIN CURSOPG C ON C.CodCurso = AL.CodCurso "
        "JOIN CURSOQORVA CU ON CU.CodCurso = C.CodCurso "
        "LEFT JOIN NIVELCURSOPG NC ON NC.CodNivelCursoPG = C.CodNivelCursoPG "
        "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = C.CodOrgao "
        "LEFT JOIN ADMINI.ORGAO R ON R.CodOrgao = O.CodOrgaoReferencia "
        "LEFT JOIN PROGRAMAPG PR ON PR.CodPrograma = C.CodPrograma "
        "LEFT JOIN TIPOMODALINGRESSO TM ON TM.CodTipoModalidade = AL.CodTipoModalidade "
        "LEFT JOIN LINHAPESQUISA LP ON LP.CodLinha = AL.CodLinha "
        "LEFT JOIN COTUTELA CT ON CT.CodPessoa = AL.CodPessoa AND CT.NrSeqAlunoCursoPG = "
        "AL.NrSeqAlunoCursoPG "
        "LEFT JOIN ADMINI.ORGAO OC ON OC.CodOrgao = CT.CodOrgaoInstituicao "
        "LEFT JOIN ADMINI.PAIS PA ON PA.CodPais = OC.CodPais "
        "LEFT JOIN PESSOAEXTERNAENSINO PX ON PX.CodPessoaExterna = CT.OrientadorExterno "
        "LEFT JOIN AREACONCENTRACAO AC ON AC.CodPrograma = C.CodPrograma AND "
        "AC.CodAreaConcentracao = AL.CodAreaConcentracao "
        "WHERE AL.CodPessoa = :CodPessoa AND AL.CodCurso = :CodCurso AND "
        "AL.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG AND EXISTS (SELECT 1 FROM "
        "HISTORICOCURSOALUNOPG HC WHERE HC.CodPessoa = AL.CodPessoa AND HC.NrSeqAlunoCursoPG = "
        "AL.NrSeqAlunoCursoPG)"));
    // Lists the registrations, latest first, the sequence number settling equal dates.
    // PreparaHistorico uses a null link here to leave the list empty.
    QuerySituacao.setSql(QStringLiteral(
        "SELECT R.DataInicio, T.NomeRegistroAluno, T.SitAluDecorrenteRegistro "
        "FROM REGISTROALUNOPG R JOIN TIPOREGISTROALUNO T ON T.CodRegistroAluno = "
        "R.CodRegistroAluno WHERE R.CodPessoa = :CodPessoa AND R.NrSeqAlunoCursoPG = "
        ":NrSeqAlunoCursoPG ORDER BY R.DataInicio DESC, R.NrSeqRegistroAlunoPG DESC"));
    // A history row that names no proficiency record matches those of its language in the link of
    // origin. At least one of the three indicators must be S, so a failed proof does not reach
    // TextoIdiomas.
    QueryIdioma.setSql(QStringLiteral(
        "SELECT I.NomeIdioma, PI.DataProva, PI.DataLiberacao, PI.DataEquivalencia, "
        "PI.Proficiente, PI.IndicadorLiberacao, PI.IndicadorEquivalencia, "
        "HC.NrSeqAlunoCursoPG, HC.NrSeqAlunoCursoPGOrigem, HC.NrSeqHistoricoCurso "
        "FROM HISTORICOCURSOALUNOPG HC "
        "JOIN PROFICIENCIAIDIOMAPG PI ON PI.CodPessoa = HC.CodPessoa AND "
        "PI.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND PI.CodIdioma = HC.CodIdioma AND "
        "(HC.NrSeqProficienciaPG IS NULL OR PI.NrSeqProficienciaPG = HC.NrSeqProficienciaPG) "
        "JOIN IDIOMA I ON I.CodIdioma = PI.CodIdioma "
        "WHERE HC.CodPessoa = :CodPessoa AND HC.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG AND "
        "(PI.Proficiente = 'S' OR PI.IndicadorLiberacao = 'S' OR PI.IndicadorEquivalencia = 'S') "
        "ORDER BY HC.NrSeqHistoricoCurso"));
    // Gives QueryAtividades a statement before the bands are built on it. PreparaHistorico
    // replaces it according to the options.
    DefineSQL(false);
    dataSet = &Query;
    // A student without an identification row still gets a printed transcript instead of an empty
    // job.
    printIfEmpty = true;
    montaBandas();
    // Every layout pass (page count, preview, print) adds its totals up afresh.
    beforeRun = [this] { reinicia(); };
}

TRelHistoricoAluno::~TRelHistoricoAluno() = default;

// sqlTurmas has to stay first because it names the columns that kOrdem and the bands use. UNION
// drops identical rows; the history sequence number among the columns keeps different history rows
// apart even when they read the same.
void TRelHistoricoAluno::DefineSQL(bool MelhoresConceitos)
{
    QueryAtividades.setSql(sqlTurmas(MelhoresConceitos) + QStringLiteral(" UNION ") + sqlExtras() +
                           QStringLiteral(" UNION ") + sqlTrabalhos() + QStringLiteral(" UNION ") +
                           sqlEstagios() + QStringLiteral(" UNION ") + sqlExames() +
                           QStringLiteral(" UNION ") + sqlPublicacoes() +
                           QStringLiteral(" UNION ") + sqlRecitais() + kOrdem);
}

// Shows or hides the Carater column in heading, rows and repeated page heading, and gives its room
// to the activity name: the name is 150 - 34 - 1 = 115 wide with the column and 172 - 34 - 1 = 137
// without. The controls are found by name and a name not found is passed over.
void TRelHistoricoAluno::SetaCurriculo(bool ImprimeCurriculo)
{
    m_curriculo = ImprimeCurriculo;
    for (const char* nome : {"QRLabelCarater", "QRDBTextCarater", "QRLabelPaginaCarater"})
        if (report::Control* c = control(QLatin1String(nome)))
            c->visible = ImprimeCurriculo;
    const double largura = (ImprimeCurriculo ? kColCarater : kColCreditos) - kColNome - 1;
    for (const char* nome : {"QRDBTextNome"})
        if (report::Control* c = control(QLatin1String(nome)))
            c->rect.setWidth(largura);
}

namespace {

// A closing section prints with height 0 when it has nothing to show, so the
// sections chained after it still come; true when it shows.
bool mostraSecao(report::Band& b, bool mostra, double altura)
{
    // Touches every control of the band, so a caller that hides some of them must do it after this
    // call. The height is set on both outcomes because an earlier pass may have left it at 0.
    for (report::Control& c : b.controls)
        c.visible = mostra;
    b.height = mostra ? altura : 0;
    return mostra;
}

} // namespace

// Puts the state that printing changes back to its start; data read for the student stays. If
// m_alvosMostrados were kept, a second pass would take each equivalence target as already shown
// and print dashes for the hours. A null m_aproveitamento counts as 0 credits.
void TRelHistoricoAluno::reinicia()
{
    m_totais = TotaisHistorico{};
    m_totais.Aproveitamento = m_aproveitamento.toInt();
    m_alvosMostrados.clear();
    m_cor = 0;
    m_rodape = false;
    m_emAtividades = false;
    m_regua = -1;
}

// Reads all that the bands print, in an order that matters: options and keys first, then the texts
// and committees that use them, the activities, the identification row and what derives from it,
// and reinicia() at the end. It can be called again for another student on the same object.
void TRelHistoricoAluno::PreparaHistorico(qlonglong CodPessoa, qlonglong CodCurso,
                                          qlonglong NrSeqAlunoCursoPG, const OpcoesHistorico& o)
{
    m_projeto = o.ImprimeProjeto;
    m_banca = o.ImprimeBanca;
    // Needed before leTese and leProjeto below: leBanca looks at it while reading and stores blank
    // evaluations when it is off.
    m_avaliacao = o.MostraAvaliacaoBanca;
    DefineSQL(o.MelhoresConceitos);
    Debito = frame::LibraryDebtCheck(CodPessoa, frame::ModoConsulta::Protegido, Lote);
    // These two members are the key used by the reading methods called below, which take no
    // arguments of their own.
    m_pessoa = CodPessoa;
    m_vinculo = NrSeqAlunoCursoPG;
    // Closed before new parameters are set, so that the open() calls below read the new student's
    // rows and not those of the one before.
    for (db::QueryDataSet* q : {&Query, &QueryAtividades, &QuerySituacao, &QueryIdioma})
        q->close();
    // Placed ahead of the opening of QueryAtividades, whose class rows take their Carater from
    // ATIVIDADEALTERNATIVAS and become 'Eletiva' where no row matches.
    cursos::MontaAtividadesAlternativas(m_db, CodPessoa, NrSeqAlunoCursoPG);
    SetaCurriculo(o.ImprimeCurriculo);

    const QString pessoa = QStringLiteral("CodPessoa"),
                  vinculo = QStringLiteral("NrSeqAlunoCursoPG");
    QueryIdioma.setParam(pessoa, CodPessoa);
    QueryIdioma.setParam(vinculo, NrSeqAlunoCursoPG);
    QueryIdioma.open();
    QuerySituacao.setParam(pessoa, CodPessoa);
    // Without the option the link stays unbound (null): no registration listed.
    QuerySituacao.setParam(vinculo, o.ImprimeSituacao ? QVariant(NrSeqAlunoCursoPG)
                                                      : QVariant(QMetaType::fromType<qlonglong>()));
    QuerySituacao.open();
    leObservacao();
    leOrientadores();
    leSanduiches();
    leTese();
    leProjeto();

    // Binds the same two values fourteen times, P1 to P7 and S1 to S7, one pair for each part of
    // the union.
    for (const char* n : kLinks) {
        QueryAtividades.setParam(QStringLiteral("P") + QLatin1String(n), CodPessoa);
        QueryAtividades.setParam(QStringLiteral("S") + QLatin1String(n), NrSeqAlunoCursoPG);
    }
    QueryAtividades.open();
    // Names in Portuguese order on both engines (SQLite's union loses the
    // columns' collation).
    QueryAtividades.sortBy(QStringLiteral("SemPeriodo;Periodo DESC;NomeAtividadeEnsino"));
    // Lets through the rows the SQL marked as approved. It is switched on when failed activities
    // are not wanted, and first() then puts the cursor on a row that passes. Later isEmpty() tests
    // on this set decide about headings, granted credits and totals.
    QueryAtividades.setFilter(
        [](db::DataSet& d) { return d.field(QStringLiteral("SitAprovado")).asInteger() == 1; });
    QueryAtividades.setFiltered(!o.MostraReprovados);
    QueryAtividades.first();
    carregaEquivalencias();
    carregaProfessores();

    Query.setParam(pessoa, CodPessoa);
    Query.setParam(QStringLiteral("CodCurso"), CodCurso);
    Query.setParam(vinculo, NrSeqAlunoCursoPG);
    Query.open();
    // Level 1 makes montaTese write "Tese" instead of "Dissertação"; with no identification row
    // the 0 leads to the latter.
    m_nivel = Query.eof() ? 0 : Query.field(QStringLiteral("CodNivelCursoPG")).asInteger();
    m_aproveitamento =
        Query.eof() ? QVariant() : Query.field(QStringLiteral("AproveitamentoCreditos")).value();

    // Read apart from QuerySituacao, which is left empty when the registrations are not to be
    // listed, while the status in the page top is needed either way. The LEFT JOIN keeps a
    // registration of unknown type.
    const db::RowSet registros = db::select(
        m_db,
        QStringLiteral("SELECT R.CodRegistroAluno, T.SitAluDecorrenteRegistro FROM "
                       "REGISTROALUNOPG R LEFT JOIN TIPOREGISTROALUNO T ON T.CodRegistroAluno = "
                       "R.CodRegistroAluno WHERE R.CodPessoa = :P AND R.NrSeqAlunoCursoPG = :S "
                       "ORDER BY R.DataInicio DESC, R.NrSeqRegistroAlunoPG DESC"),
        {{QStringLiteral("P"), CodPessoa}, {QStringLiteral("S"), NrSeqAlunoCursoPG}});
    // The first row is the latest registration. A link with none is ATIVO, the same answer
    // SituacaoAtual gives for a null code.
    Situacao = registros.isEmpty()
                   ? QStringLiteral("ATIVO")
                   : SituacaoAtual(
                         registros.value(0, QStringLiteral("CodRegistroAluno")),
                         registros.value(0, QStringLiteral("SitAluDecorrenteRegistro")).toString());

    const QVariant orgao =
        Query.eof() ? QVariant() : Query.field(QStringLiteral("CodOrgao")).value();
    QList<IdiomaHistorico> idiomas;
    // Collects the languages in history order before any band prints, so the identification block
    // can show them as one ready text.
    for (QueryIdioma.first(); !QueryIdioma.eof(); QueryIdioma.next()) {
        IdiomaHistorico i;
        i.Idioma = QueryIdioma.field(QStringLiteral("NomeIdioma")).asString();
        i.DataProva = QueryIdioma.field(QStringLiteral("DataProva")).value().toDate();
        i.DataLiberacao = QueryIdioma.field(QStringLiteral("DataLiberacao")).value().toDate();
        i.DataEquivalencia = QueryIdioma.field(QStringLiteral("DataEquivalencia")).value().toDate();
        i.Liberacao = QueryIdioma.field(QStringLiteral("IndicadorLiberacao")).asString() == u8("S");
        i.Equivalencia =
            QueryIdioma.field(QStringLiteral("IndicadorEquivalencia")).asString() == u8("S");
        // True when the proof was made in the link being printed; otherwise TextoIdiomas words it
        // as credit brought from another link.
        i.MesmoIngresso = QueryIdioma.field(QStringLiteral("NrSeqAlunoCursoPG")).value() ==
                          QueryIdioma.field(QStringLiteral("NrSeqAlunoCursoPGOrigem")).value();
        idiomas << i;
    }
    Idiomas = TextoIdiomas(idiomas, orgao.toLongLong());

    // The index belongs to organs that have a type 1 entry. A null organ stops the test before the
    // query is run.
    MostraIAG = !orgao.isNull() &&
                db::selectValue(m_db,
                                QStringLiteral("SELECT COUNT(*) FROM INDICEAPROVEITAMENTOPG WHERE "
                                               "CodOrgao = :O AND TipoIndiceAproveitamento = 1"),
                                {{QStringLiteral("O"), orgao}})
                        .toInt() > 0;
    // Cleared first, so a student whose organ has no index does not show the value of the one
    // prepared before.
    IAG = QVariant();
    if (MostraIAG) {
        const db::RowSet r = db::callRoutine(m_db, QStringLiteral("pr_TotaisAtividadesCursoPG"),
                                             {CodPessoa, NrSeqAlunoCursoPG});
        // An empty answer leaves IAG null, and the totals band then hides both label and value
        // even though MostraIAG is true.
        if (!r.isEmpty())
            IAG = r.value(0, QStringLiteral("IAG"));
    }
    // Comes last because it copies m_aproveitamento, read above, into the totals.
    reinicia();
}

// Joins two sources with line breaks: the caller's table first, then the observation stored for
// the link. Blank texts are skipped, so an empty result means there is nothing to print.
void TRelHistoricoAluno::leObservacao()
{
    QStringList linhas;
    // The caller's one-off observation; a caller that made no table has none.
    try {
        // A failure here, such as the table not existing, is swallowed and the lines read so far
        // are kept. The stored observation is read outside the try, so an error there does reach
        // the caller.
        const db::RowSet r =
            db::select(m_db, QStringLiteral("SELECT Obs FROM ") + alunos::kTabelaHistorico);
        for (int i = 0; i < r.size(); ++i)
            if (const QString s = r.value(i, QStringLiteral("Obs")).toString().trimmed();
                !s.isEmpty())
                linhas << s;
    } catch (const std::exception&) {
    }
    const QString guardada =
        db::selectValue(m_db,
                        QStringLiteral("SELECT Observacao FROM OBSERVACAOHISTORICOALUNOPG WHERE "
                                       "CodPessoa = :P AND NrSeqAlunoCursoPG = :S"),
                        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}})
            .toString()
            .trimmed();
    if (!guardada.isEmpty())
        linhas << guardada;
    Observacao = linhas.join(QLatin1Char('\n'));
}

// Type 2 goes to the co-advisors, while type 1 and a null type go to the advisors. DISTINCT keeps
// a person with several orientation records of one type from being named twice, and the order is
// by type and then by name.
void TRelHistoricoAluno::leOrientadores()
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT DISTINCT P.NomePessoa, CASE WHEN O.CodTipoOrientacao = 2 THEN 2 "
                       "ELSE 1 END AS Tipo FROM ORIENTACAOPG O JOIN SOLICITACAOCREDENCIAMENTO S "
                       "ON S.CodSolCredenciamento = O.CodSolCredenciamento JOIN ADMINI.v_PESSOA P "
                       "ON P.CodPessoa = S.CodPessoa WHERE O.CodPessoa = :P AND "
                       "O.NrSeqAlunoCursoPG = :S AND (O.CodTipoOrientacao IS NULL OR "
                       "O.CodTipoOrientacao IN (1, 2)) ORDER BY 2, 1"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}});
    // Both lists are members that survive from one student to the next and are appended to below,
    // so they start out empty.
    Orientadores.clear();
    CoOrientadores.clear();
    for (int i = 0; i < r.size(); ++i)
        (r.value(i, QStringLiteral("Tipo")).toInt() == 2 ? CoOrientadores : Orientadores)
            << r.value(i, QStringLiteral("NomePessoa")).toString();
}

// A stay is a registration of code 20, and its end is the earliest registration of code 26 that
// refers back to it. Without one Volta is null, and LinhaSanduiche words the stay as still
// running. The latest stay comes first.
void TRelHistoricoAluno::leSanduiches()
{
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral("SELECT R.DataInicio, O.NomeOrgao, PE.NomePessoaExterna, (SELECT "
                       "MIN(V.DataInicio) FROM REGISTROALUNOPG V WHERE V.CodPessoa = R.CodPessoa "
                       "AND V.NrSeqAlunoCursoPG = R.NrSeqAlunoCursoPG AND V.CodRegistroAluno = 26 "
                       "AND V.NrSeqRegistroAlunoPGRelaciona = R.NrSeqRegistroAlunoPG) AS Volta "
                       "FROM REGISTROALUNOPG R LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = "
                       "R.CodOrgao LEFT JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = "
                       "R.CodExaminadorExterno WHERE R.CodPessoa = :P AND R.NrSeqAlunoCursoPG = "
                       ":S AND R.CodRegistroAluno = 20 ORDER BY R.DataInicio DESC"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}});
    Sanduiches.clear();
    for (int i = 0; i < r.size(); ++i)
        Sanduiches << LinhaSanduiche(r.value(i, QStringLiteral("DataInicio")).toDate(),
                                     r.value(i, QStringLiteral("Volta")).toDate(),
                                     r.value(i, QStringLiteral("NomeOrgao")).toString(),
                                     r.value(i, QStringLiteral("NomePessoaExterna")).toString());
}

// Fills TeseDoAluno from the first project that counts as a thesis: one with a committee of type
// F, a homologation date or a library number. The project is reached through the history row's
// link of origin, so a thesis done in another link is found as well.
void TRelHistoricoAluno::leTese()
{
    // Without a thesis the method returns early, and the bands take the empty optional as the sign
    // to collapse. The previous student's thesis must therefore go first.
    TeseDoAluno.reset();
    const db::Params chave{{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}};
    const db::RowSet teses = db::select(
        m_db,
        QStringLiteral(
            "SELECT AA.Titulo, COALESCE(B.IndicadorAprovado, PA.IndicadorAprovado) AS Aprovado, "
            "B.DataDefesa, B.IndicadorVotoLouvor, PA.DataHomologacao, PA.NrSeqAlunoCursoPG, "
            "PA.NrSeqAcompanhaAtividade, B.NrSeqBancaCursoPG "
            "FROM HISTORICOCURSOALUNOPG HC JOIN PROJETOALUNOPG PA ON PA.CodPessoa = HC.CodPessoa "
            "AND PA.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
            "PA.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade "
            "JOIN ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = PA.CodPessoa AND "
            "AA.NrSeqAlunoCursoPG = PA.NrSeqAlunoCursoPG AND AA.NrSeqAcompanhaAtividade = "
            "PA.NrSeqAcompanhaAtividade "
            "LEFT JOIN BANCACURSOPG B ON B.CodPessoa = PA.CodPessoa AND B.NrSeqAlunoCursoPG = "
            "PA.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = PA.NrSeqAcompanhaAtividade AND "
            "B.TipoBanca = 'F' "
            "WHERE HC.CodPessoa = :P AND HC.NrSeqAlunoCursoPG = :S AND (B.NrSeqBancaCursoPG IS "
            "NOT NULL OR PA.DataHomologacao IS NOT NULL OR PA.NroSistemaBiblioteca IS NOT NULL) "
            "ORDER BY PA.NrSeqAcompanhaAtividade, B.NrSeqBancaCursoPG"),
        chave);
    if (teses.isEmpty())
        return;
    Tese t;
    t.Titulo = teses.value(0, QStringLiteral("Titulo")).toString();
    t.Homologacao = teses.value(0, QStringLiteral("DataHomologacao")).toDate();
    // The grade of the link's first final committee.
    const QString conceito =
        db::selectValue(m_db,
                        QStringLiteral("SELECT B.Conceito FROM BANCACURSOPG B WHERE B.CodPessoa = "
                                       ":P AND B.NrSeqAlunoCursoPG = :S AND B.TipoBanca = 'F' "
                                       "ORDER BY B.NrSeqAcompanhaAtividade, B.NrSeqBancaCursoPG"),
                        chave)
            .toString();
    t.LinhaDefesa = LinhaDefesa(
        teses.value(0, QStringLiteral("DataDefesa")).toDate(), conceito,
        teses.value(0, QStringLiteral("Aprovado")).toString() == QLatin1String("S"),
        teses.value(0, QStringLiteral("IndicadorVotoLouvor")).toString() == QLatin1String("S"));
    // The key comes from the thesis row, not from m_vinculo, because the committee is stored under
    // the link where the work was done. A thesis without committee gives a null :B; the comparison
    // then matches nothing, and the minutes and examiners stay empty.
    const db::Params banca{
        {QStringLiteral("P"), m_pessoa},
        {QStringLiteral("S"), teses.value(0, QStringLiteral("NrSeqAlunoCursoPG"))},
        {QStringLiteral("A"), teses.value(0, QStringLiteral("NrSeqAcompanhaAtividade"))},
        {QStringLiteral("B"), teses.value(0, QStringLiteral("NrSeqBancaCursoPG"))}};
    const db::RowSet atas = db::select(
        m_db,
        QStringLiteral("SELECT DL.IdentificacaoDocumento FROM DIPLOMALEGALBANCACURSOPG D JOIN "
                       "ADMINI.DIPLOMALEGAL DL ON DL.DiplomaLegal = D.DiplomaLegal WHERE "
                       "D.CodPessoa = :P AND D.NrSeqAlunoCursoPG = :S AND "
                       "D.NrSeqAcompanhaAtividade = :A AND D.NrSeqBancaCursoPG = :B ORDER BY "
                       "D.NrSeqDiplomaLegalBancaCursoPG"),
        banca);
    for (int i = 0; i < atas.size(); ++i)
        t.Atas << atas.value(i, QStringLiteral("IdentificacaoDocumento")).toString();
    // Assigns just the committee part of t, leaving the title, defence line, homologation and
    // minutes set above untouched.
    static_cast<Banca&>(t) = leBanca(banca);
    TeseDoAluno = t;
}

// Reads a committee for either the thesis or the project. Examinadores, Avaliacoes and
// Instituicoes grow by one entry per examiner and are later printed as three columns, line beside
// line, so a change must keep them at equal length.
TRelHistoricoAluno::Banca TRelHistoricoAluno::leBanca(const db::Params& banca) const
{
    Banca r;
    const db::RowSet ex = db::select(
        m_db,
        QStringLiteral("SELECT COALESCE(PQ.NomePessoa, PE.NomePessoaExterna) AS Nome, "
                       "E.Conceito, E.IndicadorAprovado, PE.Instituicao FROM "
                       "EXAMINADORBANCACURSOPG E LEFT JOIN ADMINI.v_PESSOA PQ ON PQ.CodPessoa = "
                       "E.CodPessoaExaminadorQorva LEFT JOIN PESSOAEXTERNAENSINO PE ON "
                       "PE.CodPessoaExterna = E.CodExaminadorExterno WHERE E.CodPessoa = :P AND "
                       "E.NrSeqAlunoCursoPG = :S AND E.NrSeqAcompanhaAtividade = :A AND "
                       "E.NrSeqBancaCursoPG = :B ORDER BY E.NrSeqExaminadorBancaCursoPG"),
        banca);
    for (int i = 0; i < ex.size(); ++i) {
        r.Examinadores << ex.value(i, QStringLiteral("Nome")).toString();
        const QString ind = ex.value(i, QStringLiteral("IndicadorAprovado")).toString();
        // The indicator goes before the grade: S and N are spelled out, and otherwise the grade
        // itself is shown. When that is blank too, "-x-" marks the examiner as having none.
        QString av = ind == QLatin1String("S") ? u8("Aprovado")
                     : ind == QLatin1String("N")
                         ? u8("Reprovado")
                         : ex.value(i, QStringLiteral("Conceito")).toString();
        if (av.trimmed().isEmpty())
            av = QStringLiteral("-x-");
        // An empty text is stored when evaluations are off, which keeps this list as long as the
        // names.
        r.Avaliacoes << (m_avaliacao ? av : QString());
        const QString inst = ex.value(i, QStringLiteral("Instituicao")).toString();
        // Becomes true once an examiner has a recorded institution, and allows the column's
        // heading. The others are listed as "Qorva", so a committee with no recorded institution
        // prints that column without a heading.
        r.ComInstituicao = r.ComInstituicao || !ex.value(i, QStringLiteral("Instituicao")).isNull();
        r.Instituicoes << (inst.isEmpty() ? QStringLiteral("Qorva") : inst);
    }
    return r;
}

// Follows leTese, but looks for committees of type P and sets no condition on having one. The
// first project in record order is used, and with none the optional stays empty so that its band
// collapses.
void TRelHistoricoAluno::leProjeto()
{
    ProjetoDoAluno.reset();
    const db::RowSet p = db::select(
        m_db,
        QStringLiteral(
            "SELECT AA.Titulo, PA.IndicadorAprovado, AA.DataInicio, B.DataDefesa, "
            "PA.IndicadorDispensaDefesa, PA.NrSeqAlunoCursoPG, PA.NrSeqAcompanhaAtividade, "
            "B.NrSeqBancaCursoPG FROM HISTORICOCURSOALUNOPG HC JOIN PROJETOALUNOPG PA ON "
            "PA.CodPessoa = HC.CodPessoa AND PA.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem "
            "AND PA.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade JOIN "
            "ACOMPANHAATIVIDADEENSINOPG AA ON AA.CodPessoa = PA.CodPessoa AND "
            "AA.NrSeqAlunoCursoPG = PA.NrSeqAlunoCursoPG AND AA.NrSeqAcompanhaAtividade = "
            "PA.NrSeqAcompanhaAtividade LEFT JOIN BANCACURSOPG B ON B.CodPessoa = PA.CodPessoa "
            "AND B.NrSeqAlunoCursoPG = PA.NrSeqAlunoCursoPG AND B.NrSeqAcompanhaAtividade = "
            "PA.NrSeqAcompanhaAtividade AND B.TipoBanca = 'P' WHERE HC.CodPessoa = :P AND "
            "HC.NrSeqAlunoCursoPG = :S ORDER BY PA.NrSeqAcompanhaAtividade, "
            "B.NrSeqBancaCursoPG"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}});
    if (p.isEmpty())
        return;
    Projeto r;
    r.Titulo = p.value(0, QStringLiteral("Titulo")).toString();
    r.Linha = LinhaProjeto(p.value(0, QStringLiteral("IndicadorAprovado")).toString(),
                           p.value(0, QStringLiteral("DataInicio")).toDate(),
                           p.value(0, QStringLiteral("DataDefesa")).toDate(),
                           p.value(0, QStringLiteral("IndicadorDispensaDefesa")).toString() ==
                               QLatin1String("S"));
    // A project without committee keeps the default, empty lists; montaProjeto then shows just the
    // title and the line of dates.
    if (!p.value(0, QStringLiteral("NrSeqBancaCursoPG")).isNull())
        static_cast<Banca&>(r) =
            leBanca({{QStringLiteral("P"), m_pessoa},
                     {QStringLiteral("S"), p.value(0, QStringLiteral("NrSeqAlunoCursoPG"))},
                     {QStringLiteral("A"), p.value(0, QStringLiteral("NrSeqAcompanhaAtividade"))},
                     {QStringLiteral("B"), p.value(0, QStringLiteral("NrSeqBancaCursoPG"))}});
    ProjetoDoAluno = r;
}

// Groups the equivalences by history row, so linhaImpressa can find those of the row being printed
// without a query per line. The sequence order matters: the first target in a list is the one
// remembered as shown.
void TRelHistoricoAluno::carregaEquivalencias()
{
    m_equivalencias.clear();
    const db::RowSet r = db::select(
        m_db,
        QStringLiteral(
            "SELECT Q.NrSeqHistoricoCurso, Q.CodAtividadeEnsino, Q.PeriodoLetivoValidade, "
            "AE.NomeAtividadeEnsino, AE.SiglaAtividadeEnsino "
            "FROM EQUIVALENCIAATIVIDADEENSINOPG Q JOIN ATIVIDADEENSINO AE ON "
            "AE.CodAtividadeEnsino = Q.CodAtividadeEnsino WHERE Q.CodPessoa = :P AND "
            "Q.NrSeqAlunoCursoPG = :S ORDER BY Q.NrSeqHistoricoCurso, "
            "Q.NrSeqEquivalenciaAtivEnsinoPG"),
        {{QStringLiteral("P"), m_pessoa}, {QStringLiteral("S"), m_vinculo}});
    for (int i = 0; i < r.size(); ++i) {
        Equivalencia e;
        e.alvo = r.value(i, QStringLiteral("CodAtividadeEnsino")).toLongLong();
        // Reads, for instance, "Equivalente a: <period> - <code> - <name>", the period passing
        // through PeriodoDoCodigo as it does in the activity rows.
        e.texto = u8("Equivalente a: ") +
                  PeriodoDoCodigo(r.value(i, QStringLiteral("PeriodoLetivoValidade")).toString()) +
                  u8(" - ") + r.value(i, QStringLiteral("SiglaAtividadeEnsino")).toString() +
                  u8(" - ") + r.value(i, QStringLiteral("NomeAtividadeEnsino")).toString();
        m_equivalencias[r.value(i, QStringLiteral("NrSeqHistoricoCurso")).toLongLong()].append(e);
    }
}

// Loads teachers and speakers for the whole link in one query, keyed by history row. The key is
// text here, and linhaImpressa turns its number into text to look it up.
void TRelHistoricoAluno::carregaProfessores()
{
    m_professores.clear();
    // A row's class and its link's history rows; each part binds its own names.
    const auto turma = [](const char* n) {
        return QStringLiteral(" WHERE HC.CodPessoa = :P%1 AND HC.NrSeqAlunoCursoPG = :S%1")
            .arg(QLatin1String(n));
    };
    // Works for both DOCENTETURMA and PALESTRANTETURMA because either is given the alias X.
    const QString daTurma = QStringLiteral(
        "X.CodAtividadeEnsino = HC.CodAtividadeEnsino AND X.CodTurma = HC.CodTurma AND "
        "X.NrSeqTurma = HC.NrSeqTurma AND X.PeriodoLetivoValidade = HC.PeriodoLetivoValidade");
    // Joining a null to a text gives null in SQL, so a person without schooling recorded yields ''
    // and no bare "Titulação: " is printed.
    const QString nivel =
        QStringLiteral("COALESCE('Titulação: ' || ES.DenominacaoEscolaridade, '')");
    // A null type is read as 0 and so passes. Without the COALESCE the comparison would be null
    // and would drop those rows.
    const QString semValidacao = QStringLiteral(" AND COALESCE(HC.CodTipoValidacao, 0) <> 2");
    // Five parts with three columns: history row, name with its role, level. UNION removes a
    // person repeated in the same role on one row. Ordering by the second column puts
    // "Palestrante" lines before "Professor" lines.
    const QString sql =
        // The class's teachers.
        QStringLiteral("SELECT HC.NrSeqHistoricoCurso, 'Professor: ' || P.NomePessoa AS Nome, ") +
        nivel + QStringLiteral(" AS Nivel FROM HISTORICOCURSOALUNOPG HC JOIN DOCENTETURMA X ON ") +
        daTurma +
        QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = X.CodPessoa LEFT JOIN "
                       "ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade") +
        turma("1") +
        // The teacher an extra activity names.
        QStringLiteral(" UNION SELECT HC.NrSeqHistoricoCurso, 'Professor: ' || HE.NomeDocente, "
                       "'' FROM HISTORICOCURSOALUNOPG HC JOIN HISTORICOATIVIDADEEXTRA HE ON "
                       "HE.CodPessoa = HC.CodPessoa AND HE.CodAtividadeExtra = "
                       "HC.CodAtividadeExtra") +
        turma("2") + QStringLiteral(" AND HE.NomeDocente IS NOT NULL") + semValidacao +
        // The supervisor of a teaching internship.
        QStringLiteral(" UNION SELECT HC.NrSeqHistoricoCurso, 'Professor: ' || P.NomePessoa, ") +
        nivel +
        QStringLiteral(" FROM HISTORICOCURSOALUNOPG HC JOIN ESTAGIODOCENCIA ED ON ED.CodPessoa = "
                       "HC.CodPessoa AND ED.NrSeqAlunoCursoPG = HC.NrSeqAlunoCursoPGOrigem AND "
                       "ED.NrSeqAcompanhaAtividade = HC.NrSeqAcompanhaAtividade JOIN "
                       "ADMINI.v_PESSOA P ON P.CodPessoa = ED.CodPessoaOrientador LEFT JOIN "
                       "ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade") +
        turma("3") + semValidacao +
        // The class's speakers, of the university and from outside.
        QStringLiteral(" UNION SELECT HC.NrSeqHistoricoCurso, 'Palestrante: ' || P.NomePessoa, ") +
        nivel + QStringLiteral(" FROM HISTORICOCURSOALUNOPG HC JOIN PALESTRANTETURMA X ON ") +
        daTurma +
        QStringLiteral(" JOIN ADMINI.v_PESSOA P ON P.CodPessoa = X.CodPessoaPalestranteQorva "
                       "LEFT JOIN ADMINI.ESCOLARIDADE ES ON ES.Escolaridade = P.Escolaridade") +
        turma("4") +
        QStringLiteral(" UNION SELECT HC.NrSeqHistoricoCurso, 'Palestrante: ' || "
                       "PE.NomePessoaExterna, '' FROM HISTORICOCURSOALUNOPG HC JOIN "
                       "PALESTRANTETURMA X ON ") +
        daTurma +
        QStringLiteral(" JOIN PESSOAEXTERNAENSINO PE ON PE.CodPessoaExterna = "
                       "X.CodPalestranteExterno") +
        turma("5") + QStringLiteral(" ORDER BY 1, 2");
    // One pair of parameters per part of the union above, with the suffixes given to turma().
    db::Params params;
    for (const char* n : {"1", "2", "3", "4", "5"}) {
        params.insert(QStringLiteral("P") + QLatin1String(n), m_pessoa);
        params.insert(QStringLiteral("S") + QLatin1String(n), m_vinculo);
    }
    const db::RowSet r = db::select(m_db, sql, params);
    for (int i = 0; i < r.size(); ++i) {
        const QString nivelDoProfessor = r.value(i, QStringLiteral("Nivel")).toString();
        m_professores[r.value(i, QStringLiteral("NrSeqHistoricoCurso")).toString()].append(
            r.value(i, QStringLiteral("Nome")).toString() +
            (nivelDoProfessor.isEmpty() ? QString() : QStringLiteral("      ") + nivelDoProfessor));
    }
}

// Runs as an activity row prints: its equivalence target shown once, its
// credits into the total of its kind.
void TRelHistoricoAluno::linhaImpressa(report::Band& band)
{
    // The cursor of QueryAtividades stands on the row about to print, so the fields read here are
    // that row's.
    db::DataSet& a = QueryAtividades;
    const qlonglong historico = a.field(QStringLiteral("NrSeqHistoricoCurso")).value().toLongLong();
    const db::Field creditos = a.field(QStringLiteral("Creditos"));
    m_horas = NumeroOuTraco(a.field(QStringLiteral("Horas")));
    QStringList linhas;
    const auto eq = m_equivalencias.find(historico);
    // When a target of this row was already shown on an earlier one, the hours turn into a dash.
    // Otherwise the first target is remembered. If two rows are equivalent to the same activity,
    // the first prints its hours and the second "-". The equivalence lines are printed in both
    // cases.
    if (eq != m_equivalencias.end() && !eq->second.isEmpty()) {
        bool repetido = false;
        for (const Equivalencia& e : eq->second) {
            repetido = repetido || m_alvosMostrados.contains(e.alvo);
            linhas << e.texto;
        }
        if (repetido)
            m_horas = QStringLiteral("-");
        else
            m_alvosMostrados.insert(eq->second.front().alvo);
    }
    // Teachers go under the equivalence lines. A row with neither passes an empty list on.
    if (const auto p = m_professores.find(QString::number(historico)); p != m_professores.end())
        linhas << p->second;
    // The hours cell is a plain label filled here, since its text depends on the rows printed
    // before and cannot be taken from the field alone.
    band.control(QStringLiteral("QRLabelHoras"))->text = m_horas;
    // The equivalence and teacher lines under the row.
    LinhasSobAtividade(band, QStringLiteral("QRMemoDetalhe"), linhas, kLinha, m_cor);

    // Rows without credits add to no total. The rest are rounded one by one, so two rows of 2.5
    // count as 3 + 3 = 6.
    if (!creditos.isNull()) {
        const int c = qRound(creditos.asFloat());
        const qlonglong origem = a.field(QStringLiteral("Origem")).value().toLongLong();
        const QString situacao = a.field(QStringLiteral("Situacao")).asString();
        // The order of the tests decides. With origin 0, an extra activity of 4 credits adds 4 to
        // the external total; a second one with the same target has a dash for hours, fails this
        // test, and its status 'Aproveitamento' matches none below, so the 4 are not counted
        // again. Failed rows fall through as well.
        if (m_horas != QLatin1String("-") && origem == 0)
            m_totais.CreditosExternos += c;
        else if (situacao == u8("Aprovado") || situacao == u8("Aprovado sem conceito"))
            m_totais.CreditosAprovados += c;
        else if (situacao == u8("Matriculado"))
            m_totais.CreditosMatriculados += c;
        else if (situacao == u8("Validação"))
            m_totais.CreditosValidacao += c;
    }
}

// Text of a field of the identification row, or empty when Query is closed or has no row, so bands
// can ask without checking first.
QString TRelHistoricoAluno::cabecalho(const char* campo)
{
    return Query.isActive() && !Query.eof() ? Query.field(QLatin1String(campo)).asString()
                                            : QString();
}

// A multidisciplinary program belongs to no single unit, so the line is left blank; otherwise it
// is the organ the program's own organ refers to.
QString TRelHistoricoAluno::NomeOrgao()
{
    if (cabecalho("IndicadorMultidisciplinar") == QLatin1String("S"))
        return {};
    return cabecalho("NomeReferencia");
}

// Course, level and admission date, followed by the kind of admission when one is recorded.
QString TRelHistoricoAluno::NomeCurso()
{
    QString s = cabecalho("NomeCurso") + u8(" - ") + cabecalho("NomeNivelCursoPG") +
                u8(", Ingresso: ") +
                DataHistorico(Query.field(QStringLiteral("DataIngresso")).value());
    if (const QString m = cabecalho("NomeTipoModalidade"); !m.isEmpty())
        s += u8(" - ") + m;
    return s;
}

// The transcript's bands, in print order: the page top, the identification
// with the sandwich stays and the co-tutelle, the registrations, the
// activities, and the closing sections under the totals (project, thesis,
// committee, observation); the signatures in the page footer.
void TRelHistoricoAluno::montaBandas()
{
    // topo is built first because montaAtividades needs it for the repeated column headings, and
    // montaIdentificacao must precede montaSanduicheECoTutela, which hangs its band on detail. The
    // closing sections form a single chain of children: totals, project, thesis, thesis committee,
    // examiners, observation.
    report::Band& topo = montaTopo();
    montaIdentificacao();
    montaSanduicheECoTutela();
    auto situacoes = BandaSituacoes(QuerySituacao, printableWidth());
    auto atividades = montaAtividades(topo);
    auto totais = montaTotais();
    auto tese = montaTese();
    auto projeto = montaProjeto();
    projeto->child = tese;
    totais->child = projeto;

    subDetails = {situacoes, atividades};
    summary = totais;
    montaAssinaturas();
}

// Built in the constructor, before there is a student. The card and the library debt are therefore
// passed as addresses of members and the texts as closures, so that what PreparaHistorico stores
// later is what prints.
report::Band& TRelHistoricoAluno::montaTopo()
{
    // Every page: unit, program, name, card, situation and the library warning.
    report::Band& topo = BandaTopo(
        *this,
        {.orgao = [this] { return NomeOrgao(); },
         .programa = [this] { return cabecalho("NomePrograma"); },
         .nome = [this] { return cabecalho("NomePessoa"); },
         .cartao = &m_pessoa,
         .debito = &Debito,
         .aoLadoDoCartao =
             {report::label(QStringLiteral("QRLabelSituacao"), u8("Situação:")).at(185, 8.5).bold(),
              report::expression(QStringLiteral("QRDBTextSitAluno"), [this] {
                  return Situacao;
              }).at(203, 8.5, 40)}});
    // Replaces the band's handler but keeps the old one in the closure and calls it first; without
    // that call the library warning set up by BandaTopo would be lost.
    topo.beforePrint = [this, aviso = topo.beforePrint](report::Band& b, bool& print) {
        aviso(b, print);
        const bool sit = !Situacao.isEmpty();
        b.control(QStringLiteral("QRLabelSituacao"))->visible = sit;
        b.control(QStringLiteral("QRDBTextSitAluno"))->visible = sit;
    };
    return topo;
}

// Places the fixed first lines and creates the optional ones. From the concentration area down,
// the vertical positions given here are provisional: beforePrint moves those lines to where they
// end up, which is why several of them start at the same height.
void TRelHistoricoAluno::montaIdentificacao()
{
    using report::dataField;
    using report::expression;
    using report::label;
    const double w = printableWidth();

    // The identification block, once.
    detail = report::band(QStringLiteral("DetailIdentificacao"), report::BandKind::Detail, 30);
    report::Band& d = *detail;
    IdentidadeECPF(d, Query);
    d.add(label(QStringLiteral("QRLabelNascimento"), u8("Data de Nascimento:")).at(120, 1).bold());
    d.add(dataField(QStringLiteral("QRDBTextNascimento"), QStringLiteral("DataNascimento"))
              .at(158, 1, 25)
              .format(QStringLiteral("dd/MM/yyyy")));
    d.add(label(QStringLiteral("QRLabelCurso"), u8("Curso:")).at(0, 5.5).bold());
    d.add(expression(QStringLiteral("QRDBTextCurso"), [this] {
              return NomeCurso();
          }).at(22, 5.5, w - 22));
    d.add(label(QStringLiteral("QRLabelArea"), u8("Area Concentração:")).at(0, 10).bold());
    d.add(dataField(QStringLiteral("QRDBTextArea"), QStringLiteral("NomeAreaConcentracao"))
              .at(38, 10, 80));
    d.add(label(QStringLiteral("QRLabelLinha"), u8("Linha de Pesquisa:")).at(0, 14.5).bold());
    d.add(dataField(QStringLiteral("QRDBTextLinha"), QStringLiteral("NomeLinhaPesquisa"))
              .at(38, 14.5, 80));
    d.add(label(QStringLiteral("QRLabelIdiomas"), u8("Proficiência no(s) Idioma(s):"))
              .at(0, 19)
              .bold());
    d.add(expression(QStringLiteral("QRDBTextIdiomas"), [this] {
              return Idiomas;
          }).at(55, 19, w - 55));
    d.add(label(QStringLiteral("QRLabelTitulacao"), u8("Titulação Recebida:")).at(0, 23.5).bold());
    // The degree's title is printed only when the link has a registration of code 17, the same
    // condition that shows its label below.
    d.add(expression(QStringLiteral("QRDBTextTitulacao"), [this] {
              return Query.field(QStringLiteral("Titulos")).asInteger() > 0
                         ? Query.field(QStringLiteral("Titulacao")).asString()
                         : QString();
          }).at(40, 23.5, w - 40));
    d.add(label(QStringLiteral("QRLabelOrientador"), u8("Orientador:")).at(0, 10).bold());
    d.add(expression(QStringLiteral("QRDBTextOrientador"), [this] {
              return Orientadores.join(QStringLiteral(", "));
          }).at(38, 10, w - 38));
    d.add(label(QStringLiteral("QRLabelCoOrientador"), u8("Co-Orientador:")).at(0, 10).bold());
    d.add(expression(QStringLiteral("QRDBTextCoOrientador"), [this] {
              return CoOrientadores.join(QStringLiteral(", "));
          }).at(38, 10, w - 38));
    d.add(label(QStringLiteral("QRLabelSitAcademica"), u8("Situação Acadêmica:")).at(0, 28).bold());
    // The lines with something to say, one under the other.
    d.beforePrint = [this](report::Band& b, bool&) {
        // Listed in print order, which is not the order of creation above. Each name must be a
        // control of this band, since the result of the lookup is used without a test. The last
        // entry has no value: it is the heading for the registrations listed after this block.
        const struct
        {
            const char* rotulo;
            const char* valor;
            bool presente;
        } linhas[] = {{"QRLabelArea", "QRDBTextArea", !cabecalho("NomeAreaConcentracao").isEmpty()},
                      {"QRLabelLinha", "QRDBTextLinha", !cabecalho("NomeLinhaPesquisa").isEmpty()},
                      {"QRLabelOrientador", "QRDBTextOrientador", !Orientadores.isEmpty()},
                      {"QRLabelCoOrientador", "QRDBTextCoOrientador", !CoOrientadores.isEmpty()},
                      {"QRLabelIdiomas", "QRDBTextIdiomas", !Idiomas.isEmpty()},
                      {"QRLabelTitulacao", "QRDBTextTitulacao",
                       Query.field(QStringLiteral("Titulos")).asInteger() > 0 &&
                           !cabecalho("Titulacao").isEmpty()},
                      {"QRLabelSitAcademica", nullptr, !QuerySituacao.isEmpty()}};
        // With an area and an advisor but nothing else, the area stands at 10 and the advisor at
        // 14.5, y ends at 19 and the band is 20 high. Absent lines are hidden and leave no gap
        // because y does not advance for them.
        double y = 10;
        for (const auto& l : linhas) {
            for (const char* nome : {l.rotulo, l.valor}) {
                if (!nome)
                    continue;
                report::Control& c = *b.control(QLatin1String(nome));
                c.visible = l.presente;
                c.rect.moveTop(y);
            }
            if (l.presente)
                y += 4.5;
        }
        b.height = y + 1;
    };
}

void TRelHistoricoAluno::montaSanduicheECoTutela()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();

    // The sandwich stays, one line each.
    auto sanduiche =
        report::band(QStringLiteral("ChildSanduiche"), report::BandKind::Child, 4.5,
                     {report::memo(QStringLiteral("QRMemoSanduiche")).at(0, 0.5, w, 4).stretch()});
    // The height is worked out from the number of stays: two give a memo of 8 in a band of 9.
    sanduiche->beforePrint = [this](report::Band& b, bool& print) {
        // Height 0 when none: the co-tutelle after it still prints.
        Q_UNUSED(print);
        b.control(QStringLiteral("QRMemoSanduiche"))->visible = !Sanduiches.isEmpty();
        b.control(QStringLiteral("QRMemoSanduiche"))->text = Sanduiches.join(QLatin1Char('\n'));
        b.control(QStringLiteral("QRMemoSanduiche"))->rect.setHeight(4.0 * Sanduiches.size());
        b.height = 4.5 * Sanduiches.size();
    };
    detail->child = sanduiche;

    // The co-tutelle: institution and country, then its advisor when there is one.
    auto cotutela = report::band(
        QStringLiteral("ChildCoTutela"), report::BandKind::Child, 9,
        {label(QStringLiteral("QRLabelCoTutela"), u8("Co-tutela:")).at(0, 0.5).bold(),
         expression(QStringLiteral("QRDBTextCoTutela"),
                    [this] {
                        const QString pais = cabecalho("NomePais");
                        return cabecalho("NomeOrgaoCoTutela") +
                               (pais.isEmpty() ? QString() : u8(" - ") + pais);
                    })
             .at(22, 0.5, w - 22),
         label(QStringLiteral("QRLabelOrientadorCoTutela"), u8("Orientador Co-tutela:"))
             .at(0, 5)
             .bold(),
         expression(QStringLiteral("QRDBTextOrientadorCoTutela"), [this] {
             return cabecalho("NomePessoaExterna");
         }).at(40, 5, w - 40)});
    // Nothing is chained after this band, so it can be suppressed outright instead of shrinking to
    // height 0. Without an external advisor its second line is hidden and the height halves.
    cotutela->beforePrint = [this](report::Band& b, bool& print) {
        print = !cabecalho("NomeOrgaoCoTutela").isEmpty();
        const bool orientador = !cabecalho("NomePessoaExterna").isEmpty();
        b.control(QStringLiteral("QRLabelOrientadorCoTutela"))->visible = orientador;
        b.control(QStringLiteral("QRDBTextOrientadorCoTutela"))->visible = orientador;
        b.height = orientador ? 9 : 4.5;
    };
    sanduiche->child = cotutela;
}

// Builds the activity rows with their headings, the granted credits under the headings, and the
// cell texts. Celula receives a column's start and the start of the next one, so moving a kCol
// constant shifts the neighbouring width too; the last column ends at the printable width.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaAtividades(report::Band& topo)
{
    using report::label;
    const double w = printableWidth();

    // The column headings over the activities and again on the pages they go on to.
    auto atividades = BandaAtividades(QueryAtividades, w, kLinha,
                                      {{"Periodo", "Período", "", kColPeriodo},
                                       {"Codigo", "Código", "", kColCodigo},
                                       {"Atividade", "", "", kColNome},
                                       {"Carater", "Carater", "", kColCarater},
                                       {"Creditos", "Cré-", "ditos", kColCreditos},
                                       {"Horas", "Carga", "Horária", kColHoras},
                                       {"Conceito", "Con-", "ceito", kColConceito},
                                       {"Frequencia", "Freqüên", "cia  (%)", kColFrequencia},
                                       {"Situacao", "Situação", "", kColSituacao},
                                       {"Instituicao", "Instituição", "", kColInstituicao}},
                                      topo, m_emAtividades);
    // SetaCurriculo searches for QRLabelCarater, so the heading has to take that name or it would
    // stay visible when the column is switched off.
    atividades->header->control(QStringLiteral("QRLabelTituloCarater"))->name =
        QStringLiteral("QRLabelCarater");
    // The headings print even without rows.
    atividades->header->beforePrint = [this](report::Band&, bool&) {
        // From here on the flag tells the page top to repeat the column headings; the totals band
        // turns it off again.
        m_emAtividades = !QueryAtividades.isEmpty();
    };

    // Hung on the heading, so the granted credits come before the first activity.
    atividades->header->child = montaAproveitamento();
    // Refers to the member QueryAtividades, so the closures that capture it remain valid after
    // this method returns. f is held as a pointer, which is why campo is called with string
    // literals.
    db::DataSet& a = QueryAtividades;
    auto campo = [&a](const char* f) {
        return [&a, f] { return a.field(QLatin1String(f)).asString(); };
    };
    for (report::Control c :
         {Celula(
              "Periodo",
              [&a] {
                  // Activities without a period show their date in the same column.
                  const QVariant p = a.field(QStringLiteral("Periodo")).value();
                  return p.isNull()
                             ? DataHistorico(a.field(QStringLiteral("DataAtividade")).value())
                             : PeriodoDoCodigo(p.toString());
              },
              kColPeriodo, kColCodigo),
          Celula("Codigo", campo("Sigla"), kColCodigo, kColNome),
          Celula(
              "Nome", [&a] { return NomeComSubtitulo(a); }, kColNome, kColCarater),
          Celula("Carater", campo("Carater"), kColCarater, kColCreditos),
          Celula(
              "Creditos", [&a] { return NumeroOuTraco(a.field(QStringLiteral("Creditos"))); },
              kColCreditos, kColHoras),
          report::Control(label(QStringLiteral("QRLabelHoras"))
                              .at(kColHoras, 0.5, kColConceito - kColHoras - 1)),
          Celula("Conceito", campo("Conceito"), kColConceito, kColFrequencia),
          Celula(
              "Frequencia",
              [&a] { return FrequenciaOuTraco(a.field(QStringLiteral("Frequencia"))); },
              kColFrequencia, kColSituacao),
          Celula("Situacao", campo("Situacao"), kColSituacao, kColInstituicao),
          Celula("Instituicao", campo("Instituicao"), kColInstituicao, w + 1)})
        atividades->add(std::move(c));
    // Sits under the activity's name, slightly indented, and receives the equivalence and teacher
    // lines from linhaImpressa.
    atividades->add(report::memo(QStringLiteral("QRMemoDetalhe"))
                        .at(kColNome + 4, 4.5, kColCarater - kColNome - 4, 4)
                        .stretch());
    atividades->beforePrint = [this](report::Band& b, bool&) { linhaImpressa(b); };
    ReguaAtividades(*this, *atividades, m_regua);
    return atividades;
}

// Imitates an activity row: the granted credits stand in the credits column and a dash fills the
// columns that have no value, with names that let the handler reach the Carater one.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaAproveitamento()
{
    using report::expression;
    using report::label;
    const double w = printableWidth();

    // The credits granted at admission, as the first row.
    auto admissao =
        report::band(QStringLiteral("ChildAproveitamento"), report::BandKind::Child, 4.5);
    report::Control fundoAdmissao =
        report::shape(QStringLiteral("QRShapeFundoAproveitamento"), report::ShapeKind::Rectangle)
            .at(0, 0, w, 4.5);
    fundoAdmissao.fill = QColor(233, 235, 235);
    admissao->add(fundoAdmissao);
    admissao->add(label(QStringLiteral("QRLabelAproveitamentoIngresso"),
                        u8("Aproveitamento de Crédito neste Ingresso"))
                      .at(kColNome, 0.5));
    for (const auto& [nome, x] : {std::pair{"Periodo", kColPeriodo},
                                  {"Codigo", kColCodigo},
                                  {"Carater", kColCarater},
                                  {"Horas", kColHoras},
                                  {"Conceito", kColConceito},
                                  {"Frequencia", kColFrequencia},
                                  {"Situacao", kColSituacao},
                                  {"Instituicao", kColInstituicao}})
        admissao->add(label(QStringLiteral("QRLabelTracoAproveitamento") + QLatin1String(nome),
                            QStringLiteral(" - "))
                          .at(x, 0.5));
    admissao->add(expression(QStringLiteral("QRLabelCreditosAproveitamento"), [this] {
                      return m_aproveitamento.toString();
                  }).at(kColCreditos, 0.5, kColHoras - kColCreditos - 1));
    // Printed when the field is not null, so a grant of 0 still shows, and just when there are
    // activities under it.
    admissao->beforePrint = [this](report::Band& b, bool& print) {
        print = !m_aproveitamento.isNull() && !QueryAtividades.isEmpty();
        if (!print)
            return;
        // m_cor is tested before it is advanced. As the first row it finds 0 and stays unshaded,
        // and the activity after it starts from 1, which keeps the stripes alternating. The
        // Carater dash is hidden here because SetaCurriculo does not handle it.
        b.control(QStringLiteral("QRShapeFundoAproveitamento"))->visible = m_cor % 2 == 1;
        b.control(QStringLiteral("QRLabelTracoAproveitamentoCarater"))->visible = m_curriculo;
        ++m_cor;
    };
    return admissao;
}

// Summary band with six lines of credits. The closures read m_totais when the band prints, by
// which time the activity rows have added their credits.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaTotais()
{
    using report::expression;
    using report::label;

    auto totais = report::band(QStringLiteral("SummaryTotais"), report::BandKind::Summary, 28);
    const struct
    {
        const char* nome;
        const char* rotulo;
        std::function<int()> valor;
    } linhas[] = {
        {"Matriculados",
         "Créditos Matriculados neste Ingresso:", [this] { return m_totais.CreditosMatriculados; }},
        {"Externos",
         "Créditos por Aproveitamento Externo:", [this] { return m_totais.CreditosExternos; }},
        {"Aprovados", "Créditos Cursados com Aprovação neste Curso:",
         [this] { return m_totais.CreditosAprovados; }},
        {"Validacao", "Créditos por Validação:", [this] { return m_totais.CreditosValidacao; }},
        {"Aproveitamento", "Aproveitamento de Crédito neste Ingresso",
         [this] { return m_totais.Aproveitamento; }},
        {"Total", "Total de Créditos:", [this] { return m_totais.total(); }}};
    // The six lines run from 1 to 23.5, and y ends at 28, the height of the band. The IAG uses y -
    // 4.5 and so stands beside the last line, the total.
    double y = 1;
    for (const auto& l : linhas) {
        totais->add(
            label(QStringLiteral("QRLabel") + QLatin1String(l.nome), u8(l.rotulo)).at(0, y).bold());
        auto valor = l.valor;
        totais->add(expression(QStringLiteral("QRLabelValor") + QLatin1String(l.nome), [valor] {
                        return QString::number(valor());
                    }).at(90, y, 20));
        y += 4.5;
    }
    totais->add(label(QStringLiteral("QRLabelIAG"), u8("IAG:")).at(120, y - 4.5).bold());
    totais->add(expression(QStringLiteral("QRLabelValorIAG"), [this] {
                    return IAG.isNull() ? QString()
                                        : db::Decimal::fromDouble(IAG.toDouble(), 2).toBrazilian();
                }).at(130, y - 4.5, 20));
    // Lines whose value is 0 are hidden but the others keep their place. Aproveitamento is judged
    // by presence and not by amount: 1 is a flag here, so a grant of 0 credits still prints. The
    // total is suppressed when no activity is listed.
    totais->beforePrint = [this](report::Band& b, bool&) {
        const std::pair<const char*, int> valores[] = {
            {"Matriculados", m_totais.CreditosMatriculados},
            {"Externos", m_totais.CreditosExternos},
            {"Aprovados", m_totais.CreditosAprovados},
            {"Validacao", m_totais.CreditosValidacao},
            {"Aproveitamento", m_aproveitamento.isNull() ? 0 : 1},
            {"Total", !QueryAtividades.isEmpty() ? m_totais.total() : 0}};
        for (const auto& [nome, v] : valores) {
            b.control(QStringLiteral("QRLabel") + QLatin1String(nome))->visible = v != 0;
            b.control(QStringLiteral("QRLabelValor") + QLatin1String(nome))->visible = v != 0;
        }
        const bool iag = MostraIAG && !IAG.isNull() && !QueryAtividades.isEmpty();
        b.control(QStringLiteral("QRLabelIAG"))->visible = iag;
        b.control(QStringLiteral("QRLabelValorIAG"))->visible = iag;
        // The activities are over, so pages begun by the closing sections no longer repeat their
        // column headings.
        m_emAtividades = false;
    };
    return totais;
}

// First band of the thesis section. Its texts are closures that test TeseDoAluno themselves,
// because a collapsed band may still have its expressions evaluated.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaTese()
{
    using report::expression;
    const double w = printableWidth();

    // The thesis, its defence, homologation, minutes and final committee.
    auto tese = report::band(QStringLiteral("ChildTese"), report::BandKind::Child, 10);
    tese->add(expression(QStringLiteral("QRLabelTese"),
                         [this] { return m_nivel == 1 ? u8("Tese: ") : u8("Dissertação: "); })
                  .at(0, 1)
                  .bold());
    tese->add(report::memo(QStringLiteral("QRMemoTitulo")).at(46, 1, w - 46, 4).stretch());
    tese->add(expression(QStringLiteral("QRLabelLinhaDefesa"), [this] {
                  return TeseDoAluno ? TeseDoAluno->LinhaDefesa : QString();
              }).at(0, 5.5, w));
    tese->keepTogether = true; // the title with its defence line
    // Shows when committees were asked for and a thesis was found; otherwise it shrinks so the
    // bands chained below are still reached.
    tese->beforePrint = [this, w](report::Band& b, bool&) {
        if (!mostraSecao(b, m_banca && TeseDoAluno.has_value(), 10))
            return;
        report::Control& titulo = *b.control(QStringLiteral("QRMemoTitulo"));
        // The title starts right after its label, and "Dissertação: " needs more room than "Tese:
        // ". The width is cut by the same amount, so the right edge stays at w.
        const double x = m_nivel == 1 ? 14 : 24;
        titulo.rect.setLeft(x);
        titulo.rect.setWidth(w - x);
        titulo.text = TeseDoAluno->Titulo;
        m_cor = 0;
    };
    tese->child = montaBancaTese();
    return tese;
}

// Second band of the thesis: homologation date and minutes. It repeats the condition of montaTese,
// so the two appear or collapse together.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaBancaTese()
{
    using report::expression;
    using report::label;

    auto banca = report::band(QStringLiteral("ChildBancaTese"), report::BandKind::Child, 9.5);
    banca->add(label(QStringLiteral("QRLabelHomologacao"), u8("Homologação:")).at(0, 0.5).bold());
    banca->add(expression(QStringLiteral("QRLabelDataHomologacao"), [this] {
                   return TeseDoAluno ? DataHistorico(TeseDoAluno->Homologacao) : QString();
               }).at(25, 0.5, 30));
    banca->add(label(QStringLiteral("QRLabelAta"), u8("Ata:")).at(0, 5).bold());
    banca->add(report::memo(QStringLiteral("QRMemoAtas")).at(10, 5, 120, 4).stretch());
    banca->beforePrint = [this](report::Band& b, bool&) {
        if (!mostraSecao(b, m_banca && TeseDoAluno.has_value(), 9.5))
            return;
        const Tese& t = *TeseDoAluno;
        // mostraSecao has just made the controls visible, so those without content are hidden
        // afterwards. The label and the date go together; the minutes print one per line.
        const bool homologada = t.Homologacao.isValid();
        b.control(QStringLiteral("QRLabelHomologacao"))->visible = homologada;
        b.control(QStringLiteral("QRLabelDataHomologacao"))->visible = homologada;
        b.control(QStringLiteral("QRLabelAta"))->visible = !t.Atas.isEmpty();
        b.control(QStringLiteral("QRMemoAtas"))->text = t.Atas.join(QLatin1Char('\n'));
    };
    banca->child = montaExaminadores();
    return banca;
}

// Third band of the thesis, with names, evaluations and institutions in three memos of equal line
// count. They line up because leBanca stores one entry in each list for every examiner.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaExaminadores()
{
    using report::label;
    const double w = printableWidth();

    // The committee heading never parts from its examiners.
    auto examinadores =
        report::band(QStringLiteral("ChildBancaExaminadores"), report::BandKind::Child, 9);
    examinadores->keepTogether = true;
    examinadores->add(
        label(QStringLiteral("QRLabelBancaTese"), u8("Banca Examinadora")).at(0, 0.5).bold());
    examinadores->add(
        label(QStringLiteral("QRLabelAvaliacaoTese"), u8("Avaliação")).at(120, 0.5).bold());
    examinadores->add(
        label(QStringLiteral("QRLabelInstituicaoTese"), u8("Instituição")).at(160, 0.5).bold());
    examinadores->add(
        report::memo(QStringLiteral("QRMemoExaminadores")).at(0, 5, 118, 4).stretch());
    examinadores->add(report::memo(QStringLiteral("QRMemoAvaliacoes")).at(120, 5, 38, 4).stretch());
    examinadores->add(
        report::memo(QStringLiteral("QRMemoInstituicoes")).at(160, 5, w - 160, 4).stretch());
    examinadores->beforePrint = [this](report::Band& b, bool&) {
        if (!mostraSecao(b, m_banca && TeseDoAluno.has_value(), 9))
            return;
        const Tese& t = *TeseDoAluno;
        // Called a second time for a thesis without examiners: the headings are hidden too, and
        // the band keeps a height of 1 as a small space before the observation.
        const bool algum = mostraSecao(b, !t.Examinadores.isEmpty(), 9);
        if (!algum)
            b.height = 1;
        // Without the evaluations the institution takes their column.
        const double xInstituicao = m_avaliacao ? 160 : 120;
        b.control(QStringLiteral("QRLabelInstituicaoTese"))->rect.moveLeft(xInstituicao);
        b.control(QStringLiteral("QRMemoInstituicoes"))->rect.moveLeft(xInstituicao);
        b.control(QStringLiteral("QRLabelAvaliacaoTese"))->text =
            m_avaliacao ? u8("Avaliação") : QString();
        // The heading needs a recorded institution. The memo below it is filled regardless.
        b.control(QStringLiteral("QRLabelInstituicaoTese"))->visible = algum && t.ComInstituicao;
        b.control(QStringLiteral("QRMemoExaminadores"))->text =
            t.Examinadores.join(QLatin1Char('\n'));
        b.control(QStringLiteral("QRMemoAvaliacoes"))->text = t.Avaliacoes.join(QLatin1Char('\n'));
        b.control(QStringLiteral("QRMemoInstituicoes"))->text =
            t.Instituicoes.join(QLatin1Char('\n'));
    };
    examinadores->child = montaObservacao();
    return examinadores;
}

std::shared_ptr<report::Band> TRelHistoricoAluno::montaObservacao()
{
    using report::label;
    const double w = printableWidth();

    // The observation closes the transcript; the signatures go on its page.
    auto observacao = report::band(
        QStringLiteral("ChildObservacao"), report::BandKind::Child, 5.5,
        {label(QStringLiteral("QRLabelObservacao"), u8("Observação:")).at(0, 1).bold(),
         report::memo(QStringLiteral("QRMemoObservacao")).at(25, 1, w - 25, 4).stretch()});
    // The flag is raised whether or not there is an observation to print, since the signatures
    // depend on this point being reached. The band is the last of its chain, so it may be
    // suppressed without cutting off another.
    observacao->beforePrint = [this](report::Band& b, bool& print) {
        m_rodape = true;
        print = !Observacao.isEmpty();
        b.control(QStringLiteral("QRMemoObservacao"))->text = Observacao;
    };
    return observacao;
}

// Project title, its line of approval and dates, and the committee, all in one band. The memos are
// not stretched here, so the handler works out their heights and that of the band itself.
std::shared_ptr<report::Band> TRelHistoricoAluno::montaProjeto()
{
    using report::label;
    const double w = printableWidth();

    // The research project with its committee: height 0 when not printed, so
    // the thesis after it still comes.
    auto projeto = report::band(
        QStringLiteral("ChildProjeto"), report::BandKind::Child, 22,
        {label(QStringLiteral("QRLabelProjeto"), u8("Projeto: ")).at(0, 1).bold(),
         report::memo(QStringLiteral("QRMemoProjeto")).at(20, 1, w - 20, 4),
         report::memo(QStringLiteral("QRMemoLinhaProjeto")).at(0, 5.5, w, 4),
         label(QStringLiteral("QRLabelBancaProjeto"), u8("Banca Examinadora")).at(0, 10).bold(),
         label(QStringLiteral("QRLabelAvaliacaoProjeto"), u8("Avaliação")).at(120, 10).bold(),
         label(QStringLiteral("QRLabelInstituicaoProjeto"), u8("Instituição")).at(160, 10).bold(),
         report::memo(QStringLiteral("QRMemoExaminadoresProjeto")).at(0, 14.5, 118, 4),
         report::memo(QStringLiteral("QRMemoAvaliacoesProjeto")).at(120, 14.5, 38, 4),
         report::memo(QStringLiteral("QRMemoInstituicoesProjeto")).at(160, 14.5, w - 160, 4)});
    projeto->beforePrint = [this](report::Band& b, bool&) {
        if (!mostraSecao(b, m_projeto && ProjetoDoAluno.has_value(), 22))
            return;
        const Projeto& p = *ProjetoDoAluno;
        const int n = static_cast<int>(p.Examinadores.size());
        b.control(QStringLiteral("QRMemoProjeto"))->text = p.Titulo;
        b.control(QStringLiteral("QRMemoLinhaProjeto"))->text = p.Linha;
        b.control(QStringLiteral("QRMemoLinhaProjeto"))->visible = !p.Linha.isEmpty();
        // Hides the three headings when the committee has no examiners; the memos stay visible but
        // are given empty texts.
        for (const char* nome :
             {"QRLabelBancaProjeto", "QRLabelAvaliacaoProjeto", "QRLabelInstituicaoProjeto"})
            b.control(QLatin1String(nome))->visible = n > 0;
        // With the evaluations off their heading is blanked, and the institutions move left into
        // that column, as in the thesis committee.
        const double xInstituicao = m_avaliacao ? 160 : 120;
        b.control(QStringLiteral("QRLabelAvaliacaoProjeto"))->text =
            m_avaliacao ? u8("Avaliação") : QString();
        b.control(QStringLiteral("QRLabelInstituicaoProjeto"))->rect.moveLeft(xInstituicao);
        b.control(QStringLiteral("QRMemoInstituicoesProjeto"))->rect.moveLeft(xInstituicao);
        // The lists are referred to by address to avoid copying them; they belong to
        // ProjetoDoAluno, which outlives this call.
        const std::pair<const char*, const QStringList*> colunas[] = {
            {"QRMemoExaminadoresProjeto", &p.Examinadores},
            {"QRMemoAvaliacoesProjeto", &p.Avaliacoes},
            {"QRMemoInstituicoesProjeto", &p.Instituicoes}};
        for (const auto& [nome, coluna] : colunas) {
            report::Control& c = *b.control(QLatin1String(nome));
            c.text = coluna->join(QLatin1Char('\n'));
            // 4 per examiner, with at least one line so the memo does not get height 0.
            c.rect.setHeight(4.0 * std::max(1, n));
        }
        // Three examiners make 14.5 + 12 = 26.5. With none the band ends at 10, just where the
        // committee heading would start.
        b.height = n > 0 ? 14.5 + 4.0 * n : 10;
    };
    return projeto;
}

void TRelHistoricoAluno::montaAssinaturas()
{
    // The signatures, once: on the page where the observation was reached.
    auto assinaturas = BandaAssinaturas(printableWidth());
    // m_rodape is raised by the observation band, so the footers of earlier pages skip the
    // signatures.
    assinaturas->beforePrint = [this](report::Band&, bool& print) { print = m_rodape; };
    // Lowered once they have printed, so a later page does not repeat them.
    assinaturas->afterPrint = [this](report::Band&) { m_rodape = false; };
    // The footer's present child is taken over before being replaced; in the other order the
    // base's band would drop out of the chain.
    assinaturas->child = pageFooter->child; // the base's observation
    pageFooter->child = assinaturas;
}

} // namespace relgeral
