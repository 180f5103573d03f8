// Demonstration data of the class offering: the unit whose next period has a
// class calendar re-offers the classes of its newest period; one of them is
// offered there already, so that a copy over it asks first.
#include "platform/db/sql.h"
#include "schema/demodata.h"

namespace schema {

// Finds a target period and unit, then the period to copy from, and copies a single class. It
// needs the classes and the class calendars in place beforehand, and leaves the data untouched
// when either search finds nothing.
void insertDemoOferecimento(const QSqlDatabase& c)
{
    // The target is the earliest calendar after the newest period that has a class 'B'. If that
    // period is 20 and calendars exist for 20, 21 and 22, it is 21. Without a class 'B' the MAX is
    // null, the comparison holds for no row and the function ends.
    const db::RowSet destino = db::select(
        c, QStringLiteral("SELECT E.CodPeriodoLetivo, E.CodOrgao FROM EVENTOACADEMICO E WHERE "
                          "E.CodTipoEvento = 1 AND E.CodPeriodoLetivo > (SELECT "
                          "MAX(PeriodoLetivoValidade) FROM HISTORICOTURMA WHERE CodTurma = 'B') "
                          "ORDER BY E.CodPeriodoLetivo, E.CodOrgao LIMIT 1"));
    if (destino.isEmpty())
        return;
    const db::Params p{{QStringLiteral("D"), destino.value(0, 0)},
                       {QStringLiteral("O"), destino.value(0, 1)}};
    const QVariant origem = db::selectValue(
        c,
        QStringLiteral("SELECT MAX(H.PeriodoLetivoValidade) FROM HISTORICOTURMA H JOIN "
                       "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE "
                       "AE.CodOrgao = :O AND H.PeriodoLetivoValidade < :D"),
        p);
    // MAX returns a null value, not an empty result, when the unit has no class before the target
    // period.
    if (origem.isNull())
        return;
    db::Params q = p;
    q.insert(QStringLiteral("Origem"), origem);
    // LIMIT 1 keeps the copy to one class, so the unit's other classes remain to be re-offered.
    // The NOT EXISTS goes by activity, whatever the class, and aggregated classes are left out.
    db::exec(c,
             QStringLiteral(
                 "INSERT INTO HISTORICOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                 "PeriodoLetivoValidade, NrVagasOferecidas, VagasSuplementares, "
                 "IndicadorCancelamento, IndicadorOferOutrosProgs, IndicadorPeriodoEspecial, "
                 "IndicadorFechamentoTurma, IndicadorEAD) SELECT H.CodAtividadeEnsino, "
                 "H.CodTurma, H.NrSeqTurma, CAST(:D AS INTEGER), H.NrVagasOferecidas, 0, 'N', "
                 "H.IndicadorOferOutrosProgs, 'N', 'N', 'N' FROM HISTORICOTURMA H JOIN "
                 "ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = H.CodAtividadeEnsino JOIN TURMA "
                 "T ON T.CodAtividadeEnsino = H.CodAtividadeEnsino AND T.CodTurma = H.CodTurma "
                 "AND T.NrSeqTurma = H.NrSeqTurma WHERE AE.CodOrgao = :O AND "
                 "H.PeriodoLetivoValidade = :Origem AND T.IndicadorAgregacao = 'N' AND NOT "
                 "EXISTS (SELECT 1 FROM HISTORICOTURMA X WHERE X.CodAtividadeEnsino = "
                 "H.CodAtividadeEnsino AND X.PeriodoLetivoValidade = :D) ORDER BY "
                 "H.CodAtividadeEnsino, H.CodTurma LIMIT 1"),
             q);
}

} // namespace schema
