#pragma once

#include <QString>

namespace cursos {

// The windows' texts, written in UTF-8 in the sources.
inline QString s(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace cursos
