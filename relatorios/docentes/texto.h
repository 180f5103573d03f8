#pragma once

#include <QString>

namespace reldocentes {

inline QString s(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace reldocentes
