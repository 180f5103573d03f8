#pragma once

// What the student report windows share: the rights conditions (the
// window's code bound as :Aplicacao, never written in the text), a date
// range, the period's text and the opening of a report's query.

#include "frame/clausuladireitos.h"
#include "platform/db/querydataset.h"
#include "platform/db/sql.h"

#include <QDate>
#include <QString>

namespace relalunos {

// A period of PERIODOLETIVO PL as "year/order".
inline const QString kPeriodoTexto = QStringLiteral(
    "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");

// The unit in the column has a rights row for the code or for "gerencia".
inline QString ExisteDireito(const QString& colunaOrgao)
{
    return QLatin1Char(' ') +
           frame::existeDireitoNoOrgao(colunaOrgao, QStringLiteral(":Aplicacao")) +
           QLatin1Char(' ');
}

// A "gerencia" row of any unit opens every unit; else the unit in the
// column has a rights row for the code.
inline QString ExisteEscopo(const QString& colunaOrgao)
{
    return QLatin1Char(' ') +
           frame::existeDireitoOuGerenciaGeral(colunaOrgao, QStringLiteral(":Aplicacao")) +
           QLatin1Char(' ');
}

// The condition of a date range on the column, its bounds bound as the
// named parameters: a start alone runs to :hoje, an end alone from the
// smallest value `menor` selects; nothing without either.
inline QString FaixaDatas(const QString& coluna, const QString& menor, const QDate& inicio,
                          const QDate& fim, const QString& pInicio, const QString& pFim)
{
    if (inicio.isNull() && fim.isNull())
        return {};
    const QString de =
        inicio.isNull() ? QStringLiteral("(%1)").arg(menor) : QLatin1Char(':') + pInicio;
    const QString ate = fim.isNull() ? QStringLiteral(":hoje") : QLatin1Char(':') + pFim;
    return QStringLiteral(" AND %1 BETWEEN %2 AND %3").arg(coluna, de, ate);
}

// Opens the report's query on this text with these values bound.
inline void AbreConsulta(db::QueryDataSet& query, const QString& sql, const db::Params& params)
{
    query.close();
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
}

} // namespace relalunos
