#pragma once

// The step the login leaves on the windows' connection: every reconnection
// makes the rights table again through a save of its own
// (frame::montaDireitos). The program always runs with it.

#include "frame/direitos.h"

#include <QSqlDatabase>

namespace testsupport {

inline void registraPassoDoLogin(const QSqlDatabase& base)
{
    frame::DireitosUsuario direitos;
    frame::montaDireitos(base, QStringLiteral("1"), 0, true, {}, &direitos);
}

} // namespace testsupport
