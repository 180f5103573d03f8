/*
 * Returns the SELECT and FROM as two list entries with no space at their ends, so they must be
 * joined with a separator.
 */
#include "cursos/pesquisacurso.h"

namespace cursos {

QStringList SelecaoPeriodos()
{
    return {QStringLiteral("SELECT CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                           "CAST(PL.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivo, "
                           "TP.DenominacaoTipoPeriodo, PL.CodPeriodoLetivo"),
            QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                           "PL.CodTipoPeriodo = TP.CodTipoPeriodo")};
}

} // namespace cursos
