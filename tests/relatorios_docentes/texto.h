#pragma once

#include "platform/util/utf8.h"

#include <QString>

using util::u8;
