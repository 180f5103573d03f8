#pragma once

#include <QString>

// A text written in UTF-8 in the source.
inline QString u8(const char* s)
{
    return QString::fromUtf8(s);
}
