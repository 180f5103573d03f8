#pragma once

#include "platform/util/utf8.h"

#include <QString>

namespace reldocentes {

using util::u8;

} // namespace reldocentes
