/*
 * Checks the span of an academic event against the organs above and below its own, for one period
 * and one event type. LimitesEventoOrgaoSuperior looks upward for the span the event must stay
 * within, and OrgaosDescendentesForaDosLimites looks downward for events the span would leave out.
 * Both read through the caller's connection and leave the decision to the caller.
 */
#include "ensino/eventos.h"

#include "frame/dados.h"
#include "platform/db/routines.h"
#include "platform/db/sql.h"

#include <QSet>

namespace ensino {

namespace {

// For organ 5 and the list "5,12,13" the result is {12, 13}; a list of "5" alone gives an empty
// set.
QSet<qlonglong> abaixoDe(const QSqlDatabase& db, qlonglong orgao)
{
    frame::TDados dados;
    dados.setConnectionName(db.connectionName());
    const QStringList codigos =
        dados.OrgaosDescendentes(orgao).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSet<qlonglong> abaixo;
    // The list leads with the organ itself.
    for (qsizetype i = 1; i < codigos.size(); ++i)
        abaixo.insert(codigos.at(i).toLongLong());
    return abaixo;
}

} // namespace

Limites LimitesEventoOrgaoSuperior(const QSqlDatabase& db, qlonglong periodo, qlonglong orgao,
                                   int tipoEvento)
{
    if (orgao <= 0)
        return {};
    // Read whole before any further statement on the connection.
    const db::RowSet acima = db::callRoutine(db, QStringLiteral("pr_orgaos_ancestrais"), {orgao});
    // Row 0 is passed over because it is the organ itself. The first organ that has an event ends
    // the search, so organs further up do not count.
    for (int i = 1; i < acima.size(); ++i) {
        const db::RowSet evento = db::select(
            db,
            QStringLiteral("select DataHoraInicio, DataHoraFim from EVENTOACADEMICO where "
                           "CodPeriodoLetivo = :Periodo and CodTipoEvento = :Tipo and "
                           "CodOrgao = :Orgao"),
            {{QStringLiteral("Periodo"), periodo},
             {QStringLiteral("Tipo"), tipoEvento},
             {QStringLiteral("Orgao"), acima.integer(i, QStringLiteral("Código"))}});
        if (!evento.isEmpty())
            return {evento.dateTime(0, QStringLiteral("DataHoraInicio")),
                    evento.dateTime(0, QStringLiteral("DataHoraFim"))};
    }
    return {};
}

bool OrgaosDescendentesForaDosLimites(const QSqlDatabase& db, qlonglong periodo, qlonglong orgao,
                                      int tipoEvento, const Limites& limites,
                                      EventoForaDosLimites* fora)
{
    // For the university the condition CodOrgao <> :Orgao already means every other organ, and no
    // set of descendants is needed.
    const bool universidade = orgao == kOrgaoUniversidade;
    const QSet<qlonglong> abaixo = universidade ? QSet<qlonglong>{} : abaixoDe(db, orgao);
    if (!universidade && abaixo.isEmpty())
        return true;
    // The comparisons are strict: against a span of 10/02 to 20/02, an event with those same dates
    // fits, and one starting on 09/02 is returned.
    const db::RowSet eventos = db::select(
        db,
        QStringLiteral("select EA.DataHoraInicio, EA.DataHoraFim, EA.CodOrgao, O.NomeOrgao from "
                       "EVENTOACADEMICO EA join ADMINI.ORGAO O on O.CodOrgao = EA.CodOrgao "
                       "where EA.CodPeriodoLetivo = :Periodo and EA.CodTipoEvento = :Tipo and "
                       "EA.CodOrgao <> :Orgao and (EA.DataHoraInicio < :Inicio or "
                       "EA.DataHoraFim > :Fim) order by EA.CodOrgao"),
        {{QStringLiteral("Periodo"), periodo},
         {QStringLiteral("Tipo"), tipoEvento},
         {QStringLiteral("Orgao"), orgao},
         {QStringLiteral("Inicio"), limites.inicio},
         {QStringLiteral("Fim"), limites.fim}});
    // The query does not know the hierarchy, so organs outside the branch are skipped here.
    for (int i = 0; i < eventos.size(); ++i) {
        const qlonglong codigo = eventos.integer(i, QStringLiteral("CodOrgao"));
        if (!universidade && !abaixo.contains(codigo))
            continue;
        if (fora) {
            fora->CodOrgao = codigo;
            fora->NomeOrgao = eventos.text(i, QStringLiteral("NomeOrgao"));
            fora->evento = {eventos.dateTime(i, QStringLiteral("DataHoraInicio")),
                            eventos.dateTime(i, QStringLiteral("DataHoraFim"))};
        }
        return false;
    }
    return true;
}

} // namespace ensino
