#pragma once

#include <QString>

namespace util {

// A text written in UTF-8 in the source, accents and all.
inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace util
