/*
 * Builds the statements that read and write classes and their offerings, and runs the small
 * queries that give next key numbers, occupied vacancies and credits. Functions that take a
 * connection run their selects at once; the others only return a text or a description that the
 * caller binds and runs. The queries run here share short placeholder names (:Atividade, :Turma)
 * filled by common parameter maps, while the two window selects use column names
 * (:CodAtividadeEnsino). Nothing changes between calls, so the functions may be called in any
 * order.
 */
#include "ensino/registroturma.h"

#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"

namespace ensino {

namespace {

// These are placeholder names without the colon. The SQL texts below spell them out again, so
// renaming one means changing each text that uses it.
const QString kParamAtividade = QStringLiteral("Atividade");
const QString kParamTurma = QStringLiteral("Turma");
const QString kParamSeq = QStringLiteral("Seq");
const QString kParamPeriodo = QStringLiteral("Periodo");

// The map includes Seq, so queries whose text has no :Seq build their own map instead of calling
// this.
db::Params parametrosChave(const ChaveTurma& turma)
{
    return {{kParamAtividade, turma.CodAtividadeEnsino},
            {kParamTurma, turma.CodTurma},
            {kParamSeq, turma.NrSeqTurma}};
}

// Extends the class map with the period, which gives exactly the four values that
// kCondicaoOferecimento names.
db::Params parametrosChave(const ChaveOferecimento& oferecimento)
{
    db::Params p = parametrosChave(oferecimento.Turma);
    p.insert(kParamPeriodo, oferecimento.PeriodoLetivoValidade);
    return p;
}

// MAX over no rows yields NULL, which becomes 1, while a largest key of 7 gives 8. Gaps lower down
// are not refilled, but once the highest row is deleted its number is given out again.
qlonglong maisUm(const QVariant& maximo)
{
    return maximo.isNull() ? 1 : maximo.toLongLong() + 1;
}

// The leading space lets this follow a table name directly. The columns carry no alias, so it
// suits queries over a single table, and a caller may add further conditions with AND.
const char* const kCondicaoOferecimento =
    " WHERE CodAtividadeEnsino = :Atividade AND CodTurma = :Turma AND NrSeqTurma = :Seq "
    "AND PeriodoLetivoValidade = :Periodo";

} // namespace

// Numbering runs separately for each pair of activity and class code, so the first row of a new
// code gets 1 whatever other codes hold.
qlonglong ProximoNrSeqTurma(const QSqlDatabase& db, qlonglong atividade, const QString& codTurma)
{
    return maisUm(db::selectValue(db,
                                  QStringLiteral("SELECT MAX(NrSeqTurma) FROM TURMA WHERE "
                                                 "CodAtividadeEnsino = :Atividade AND "
                                                 "CodTurma = :Turma"),
                                  {{kParamAtividade, atividade}, {kParamTurma, codTurma}}));
}

// The start period narrows the scope beyond the class key: if the slots starting in one period
// reach 4, the next there is 5, while the first slot starting in another period gets 1.
qlonglong ProximoNrSlotTurma(const QSqlDatabase& db, const ChaveTurma& turma, qlonglong inicio)
{
    db::Params p = parametrosChave(turma);
    p.insert(QStringLiteral("Inicio"), inicio);
    return maisUm(db::selectValue(db,
                                  QStringLiteral("SELECT MAX(NrSlotTurma) FROM HORARIOTURMA WHERE "
                                                 "PeriodoLetivoInicio = :Inicio AND "
                                                 "CodAtividadeEnsino = :Atividade AND "
                                                 "CodTurma = :Turma AND NrSeqTurma = :Seq"),
                                  p));
}

// The person is part of the scope, so a teacher's second row in an offering gets 2 while another
// teacher's first row there gets 1.
qlonglong ProximoNrSeqDocente(const QSqlDatabase& db, const ChaveOferecimento& oferecimento,
                              qlonglong pessoa)
{
    db::Params p = parametrosChave(oferecimento);
    p.insert(QStringLiteral("Pessoa"), pessoa);
    return maisUm(db::selectValue(db,
                                  QStringLiteral("SELECT MAX(NrSeqDocente) FROM DOCENTETURMA") +
                                      QLatin1String(kCondicaoOferecimento) +
                                      QStringLiteral(" AND CodPessoa = :Pessoa"),
                                  p));
}

// Speakers are numbered across the whole offering, with no person in the condition, unlike the
// teachers above.
qlonglong ProximoNrSeqPalestrante(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    return maisUm(db::selectValue(db,
                                  QStringLiteral("SELECT MAX(NrSeqPalestrante) FROM "
                                                 "PALESTRANTETURMA") +
                                      QLatin1String(kCondicaoOferecimento),
                                  parametrosChave(oferecimento)));
}

// The scope fields are the same pair that ProximoNrSeqTurma filters by. A change of scope has to
// be made in both places, or the two ways of numbering drift apart.
db::KeyGenerator GeradorNrSeqTurma()
{
    return {.field = QStringLiteral("NrSeqTurma"),
            .table = QStringLiteral("TURMA"),
            .column = {},
            .scopeFields = {QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma")},
            .compute = {}};
}

// Only sets field values and saves nothing. All three columns are in the insert list of
// AtualizacaoTurma, so they are written with the new row.
void ValoresNovaTurma(db::DataSet& turma)
{
    turma.field(QStringLiteral("IndicadorAgregacao")).setValue(QStringLiteral("N"));
    turma.field(QStringLiteral("IndicadorCargaHorariaCompleta")).setValue(QStringLiteral("N"));
    turma.field(QStringLiteral("CodOcorrencia")).setValue(QLatin1String(kOcorrenciaNovaTurma));
}

QString SqlTurma()
{
    // The join to PA selects no column and acts as a filter: a class disappears when its
    // activity's start period has another letter. The period type is a LEFT JOIN, so a period
    // without one still shows its class. Year 2010 and order 1 give the text 2010/1.
    return QStringLiteral(
        "SELECT T.CodAtividadeEnsino, T.CodTurma, T.NrSeqTurma, T.PeriodoLetivoInicio, "
        "T.PeriodoLetivoFim, T.NrSemanas, T.IndicadorAgregacao, T.AgregadaCodAtividadeEnsino, "
        "T.AgregadaCodTurma, T.AgregadaNrSeqTurma, T.CodOcorrencia, "
        "T.IndicadorCargaHorariaCompleta, T.IndicadorPeriodoEspecial, "
        "AE.NomeAtividadeEnsino, AE.SiglaAtividadeEnsino, AE.CodTipoAtivEnsino, "
        "AE.NrCreditosVigente, P.AnoPeriodo, P.OrdemPeriodo, P.SiglaPeriodo, "
        "P.CodPeriodoLetivo, CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
        "CAST(P.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivo, TP.DenominacaoTipoPeriodo "
        "FROM TURMA T "
        "JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = T.CodAtividadeEnsino "
        "JOIN PERIODOLETIVO P ON P.CodPeriodoLetivo = T.PeriodoLetivoInicio "
        "JOIN PERIODOLETIVO PA ON PA.CodPeriodoLetivo = AE.PeriodoLetivoInicio "
        "AND PA.SiglaPeriodo = P.SiglaPeriodo "
        "LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = P.CodTipoPeriodo "
        "WHERE T.CodAtividadeEnsino = :CodAtividadeEnsino AND T.CodTurma = :CodTurma "
        "ORDER BY T.NrSeqTurma DESC");
}

// A subquery in brackets, to be placed in a select list whose outer table has the alias H; the
// caller adds the column name. NrSeqTurma is not compared, so two offerings with the same
// activity, code and period show the same count. Keep its conditions in step with NrVagasOcupadas.
QString ColunaVagasOcupadas()
{
    return QStringLiteral("(SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG M "
                          "JOIN TIPORELACAO R ON R.TipoRelacao = M.TipoRelacao "
                          "WHERE M.CodAtividadeEnsino = H.CodAtividadeEnsino "
                          "AND M.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
                          "AND M.CodTurma = H.CodTurma AND R.IndicadorOcupaVaga = 'S')");
}

// The count is spliced into the middle of the select list, and the next piece opens with the AS
// that names it. Sorting uses the period's code rather than the year/order text.
QString SqlOferecimentos()
{
    // The grid's columns first, in its order.
    return QStringLiteral("SELECT CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
                          "CAST(P.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivoOferecimento, "
                          "H.NrVagasOferecidas, ") +
           ColunaVagasOcupadas() +
           QStringLiteral(" AS NrVagasOcupadas, H.VagasSuplementares, H.CodAtividadeEnsino, "
                          "H.CodTurma, H.NrSeqTurma, H.PeriodoLetivoValidade, "
                          "H.IndicadorCancelamento, H.IndicadorOferOutrosProgs, "
                          "H.IndicadorPeriodoEspecial, H.IndicadorFechamentoTurma, "
                          "H.IndicadorEAD, H.SubTitulo, H.Observacao, H.TipoAmpliacaoBarganha, "
                          "H.ChaveCertificacaoConceitos, H.DataHoraFechamentoConceitos, "
                          "H.CodPessoaFechamentoConceitos, P.AnoPeriodo, P.OrdemPeriodo, "
                          "P.SiglaPeriodo FROM HISTORICOTURMA H "
                          "JOIN PERIODOLETIVO P ON P.CodPeriodoLetivo = H.PeriodoLetivoValidade "
                          "WHERE H.CodAtividadeEnsino = :CodAtividadeEnsino "
                          "AND H.CodTurma = :CodTurma AND H.NrSeqTurma = :NrSeqTurma "
                          "ORDER BY H.PeriodoLetivoValidade DESC");
}

namespace {

// The list is built on the first call and shared afterwards. Callers get a const reference, so
// adding a column with + makes a new list and leaves this one as it is.
const QStringList& chaveTurma()
{
    static const QStringList c{QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
                               QStringLiteral("NrSeqTurma")};
    return c;
}

} // namespace

db::UpdateSql AtualizacaoTurma(const db::Dialect& dialect)
{
    // The class window never inserts the special-period flag and writes the
    // full-workload flag only with a new row.
    const QStringList insere{QStringLiteral("AgregadaCodAtividadeEnsino"),
                             QStringLiteral("PeriodoLetivoFim"),
                             QStringLiteral("IndicadorAgregacao"),
                             QStringLiteral("PeriodoLetivoInicio"),
                             QStringLiteral("NrSemanas"),
                             QStringLiteral("CodOcorrencia"),
                             QStringLiteral("AgregadaCodTurma"),
                             QStringLiteral("AgregadaNrSeqTurma"),
                             QStringLiteral("IndicadorCargaHorariaCompleta")};
    // Differs from the insert list by one column each way: IndicadorPeriodoEspecial is added and
    // IndicadorCargaHorariaCompleta left out. The key columns are in neither list, as they are
    // passed separately.
    const QStringList altera{QStringLiteral("AgregadaCodAtividadeEnsino"),
                             QStringLiteral("PeriodoLetivoFim"),
                             QStringLiteral("IndicadorAgregacao"),
                             QStringLiteral("PeriodoLetivoInicio"),
                             QStringLiteral("NrSemanas"),
                             QStringLiteral("CodOcorrencia"),
                             QStringLiteral("AgregadaCodTurma"),
                             QStringLiteral("IndicadorPeriodoEspecial"),
                             QStringLiteral("AgregadaNrSeqTurma")};
    return db::UpdateSql::forTable(dialect, QStringLiteral("TURMA"), chaveTurma(), insere)
        .writes(db::UpdateKind::Modify, altera);
}

db::UpdateSql AtualizacaoOferecimento(const db::Dialect& dialect)
{
    const QStringList valores{QStringLiteral("NrVagasOferecidas"),
                              QStringLiteral("VagasSuplementares"),
                              QStringLiteral("IndicadorCancelamento"),
                              QStringLiteral("PeriodoLetivoValidade"),
                              QStringLiteral("Observacao"),
                              QStringLiteral("IndicadorPeriodoEspecial"),
                              QStringLiteral("SubTitulo"),
                              QStringLiteral("IndicadorOferOutrosProgs"),
                              QStringLiteral("IndicadorFechamentoTurma"),
                              QStringLiteral("IndicadorEAD")};
    // The offering's period is part of its key and is written by a change.
    const QString periodo = QStringLiteral("PeriodoLetivoValidade");
    // The period is already in the key list given to forTable, so it is taken out of the ordinary
    // values to avoid naming it twice. The Modify list keeps it, so that an edited period is
    // written.
    QStringList outros = valores;
    outros.removeAll(periodo);
    return db::UpdateSql::forTable(dialect, QStringLiteral("HISTORICOTURMA"),
                                   chaveTurma() + QStringList{periodo}, outros)
        .writes(db::UpdateKind::Modify, valores);
}

int NrVagasOcupadas(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    // The map is written out because this text has no :Seq. COUNT gives 0 when nothing matches, so
    // no null test is needed. Here H is the enrolment table, not the offering as in
    // ColunaVagasOcupadas.
    return db::selectValue(db,
                           QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG H "
                                          "JOIN TIPORELACAO T ON T.TipoRelacao = H.TipoRelacao "
                                          "WHERE H.CodAtividadeEnsino = :Atividade "
                                          "AND H.PeriodoLetivoValidade = :Periodo "
                                          "AND H.CodTurma = :Turma AND T.IndicadorOcupaVaga = 'S'"),
                           {{kParamAtividade, oferecimento.Turma.CodAtividadeEnsino},
                            {kParamPeriodo, oferecimento.PeriodoLetivoValidade},
                            {kParamTurma, oferecimento.Turma.CodTurma}})
        .toInt();
}

// Both ends are inclusive: a slot from period 10 to 20 counts in 10 and in 20 but not in 21, and a
// NULL end leaves it open. The OR is bracketed, so the text can be joined to other conditions with
// AND.
QString CondicaoHorarioDoPeriodo()
{
    return QStringLiteral("H.PeriodoLetivoInicio <= :Periodo AND "
                          "(H.PeriodoLetivoFim IS NULL OR H.PeriodoLetivoFim >= :Periodo)");
}

int CreditosDoOferecimento(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    const QVariant plano =
        db::selectValue(db,
                        QStringLiteral("SELECT NrCreditos FROM PLANOENSINOTURMA") +
                            QLatin1String(kCondicaoOferecimento),
                        parametrosChave(oferecimento));
    // Only a null sends the search on to the activity; a plan that states 0 credits is returned as
    // 0.
    if (!plano.isNull())
        return plano.toInt();
    // The LEFT JOIN keeps the activity when no version is valid in the period, and COALESCE then
    // takes its current credits. It does the same when the version found has no credits. If
    // several versions overlap, the one that began last wins.
    return db::selectValue(
               db,
               QStringLiteral("SELECT COALESCE(DT.NrCreditos, AE.NrCreditosVigente) "
                              "FROM ATIVIDADEENSINO AE LEFT JOIN DISCIPLINATEMPORAL DT ON "
                              "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
                              "DT.PeriodoLetivoInicio <= :Periodo AND "
                              "(DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= :Periodo) "
                              "WHERE AE.CodAtividadeEnsino = :Atividade "
                              "ORDER BY DT.PeriodoLetivoInicio DESC LIMIT 1"),
               {{kParamAtividade, oferecimento.Turma.CodAtividadeEnsino},
                {kParamPeriodo, oferecimento.PeriodoLetivoValidade}})
        .toInt();
}

// Weeks are counted with both ends. A slot in weeks 1 to 18 with 2 periods is capped at 15 and
// adds 30; one in weeks 1 to 8 with 3 periods adds 24. Together 54 / 15 gives 3.6 credits.
double CreditosDoHorario(const QSqlDatabase& db, const ChaveOferecimento& oferecimento)
{
    // MIN of two values is spelt alike on both engines only as CASE.
    const QVariant soma = db::selectValue(
        db,
        QStringLiteral("SELECT SUM(CASE WHEN H.SemanaFinal - H.SemanaInicial + 1 > 15 THEN 15 "
                       "ELSE H.SemanaFinal - H.SemanaInicial + 1 END * H.NrPeriodos) "
                       "FROM HORARIOTURMA H WHERE H.CodAtividadeEnsino = :Atividade "
                       "AND H.CodTurma = :Turma AND H.NrSeqTurma = :Seq AND ") +
            CondicaoHorarioDoPeriodo(),
        parametrosChave(oferecimento));
    // SUM is NULL when the offering has no slots in the period, which counts as no credits.
    // Dividing here by 15.0 keeps the fraction that an integer division would drop.
    return soma.isNull() ? 0.0 : soma.toDouble() / 15.0;
}

} // namespace ensino
