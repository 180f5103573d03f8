#pragma once

#include <QString>

namespace util {

// The text without diacritics ("Conceição" -> "Conceicao"); other characters stay.
QString removeAccents(const QString& text);

} // namespace util
