#pragma once

#include <QString>

namespace bolsastest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace bolsastest
