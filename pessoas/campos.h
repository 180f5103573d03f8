#pragma once

#include <QString>

namespace pessoas {

// The person's key column, as the person windows and frames read it.
inline const QString kCodPessoa = QStringLiteral("CodPessoa");

} // namespace pessoas
