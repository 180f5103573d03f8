#pragma once

#include <QString>

namespace alunostest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace alunostest
