#pragma once

#include "platform/util/utf8.h"

// The texts of the general reports' tests: written in UTF-8, and lists of
// them read in a failure.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "\n  \"" << l.join(QStringLiteral("\"\n  \"")).toStdString() << '"';
}

namespace relgeraltest {

using util::u8;

} // namespace relgeraltest
