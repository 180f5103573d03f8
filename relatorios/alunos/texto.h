#pragma once

#include <QString>

namespace relalunos {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace relalunos
