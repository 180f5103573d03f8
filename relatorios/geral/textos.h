#pragma once

// What the general reports and their windows share: texts written in UTF-8
// and the year/order text of a period PL in a statement.

#include <QString>

namespace relgeral {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

inline const QString kPeriodoTexto = QStringLiteral(
    "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");

} // namespace relgeral
