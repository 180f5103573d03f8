#pragma once

#include "platform/util/utf8.h"

#include <QString>

namespace cursos {

using util::u8;

} // namespace cursos
