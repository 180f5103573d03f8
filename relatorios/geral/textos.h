#pragma once

#include "platform/util/utf8.h"

// What the general reports and their windows share: texts written in UTF-8
// and the year/order text of a period PL in a statement.

#include <QString>

namespace relgeral {

using util::u8;

inline const QString kPeriodoTexto = QStringLiteral(
    "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(PL.OrdemPeriodo AS VARCHAR(4))");

} // namespace relgeral
