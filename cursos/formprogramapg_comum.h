#pragma once

// What the program window's source files share.

#include "platform/ui/messages.h"

#include <QString>

namespace cursos::programapg {

inline ui::MessageService& msg()
{
    return ui::MessageService::instance();
}

inline QString s(const char* texto)
{
    return QString::fromUtf8(texto);
}

} // namespace cursos::programapg
