#pragma once

#include <QString>

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}
