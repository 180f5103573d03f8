#pragma once

#include "platform/util/utf8.h"

#include <QString>

namespace relalunos {

using util::u8;

} // namespace relalunos
