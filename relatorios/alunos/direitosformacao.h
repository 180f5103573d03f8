#pragma once

// What the thesis, internship, needs and curricular windows share: the
// rights conditions (the window's code bound as :Aplicacao, never written in
// the text) and the period's text.

#include <QString>

namespace relalunos {

// A period of PERIODOLETIVO PL as "year/order".
inline const QString kPeriodoTexto = QStringLiteral(
    "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");

// The unit in the column has a rights row for the code or for "gerencia".
inline QString ExisteDireito(const QString& colunaOrgao)
{
    return QStringLiteral(" exists (select 1 from DIREITOSORGAOPG DPG where DPG.CodOrgao = %1 and "
                          "(DPG.Aplicacao = :Aplicacao or DPG.Aplicacao = 'gerencia')) ")
        .arg(colunaOrgao);
}

// A "gerencia" row of any unit opens every unit; else the unit in the
// column has a rights row for the code.
inline QString ExisteEscopo(const QString& colunaOrgao)
{
    return QStringLiteral(" exists (select 1 from DIREITOSORGAOPG DPG where DPG.Aplicacao = "
                          "'gerencia' or (%1 = DPG.CodOrgao and DPG.Aplicacao = :Aplicacao)) ")
        .arg(colunaOrgao);
}

} // namespace relalunos
