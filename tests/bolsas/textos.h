#pragma once

#include "platform/util/utf8.h"

#include <QString>

namespace bolsastest {

using util::u8;

} // namespace bolsastest
