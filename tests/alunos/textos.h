#pragma once

#include "platform/util/utf8.h"

#include <QString>

namespace alunostest {

using util::u8;

} // namespace alunostest
