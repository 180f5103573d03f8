#pragma once

#include <QByteArray>
#include <QString>

namespace office {

// Windows-1252, the 8-bit code page of the merge data file. A character the
// code page lacks becomes '?'.
QByteArray toWindows1252(const QString& text);
QString fromWindows1252(const QByteArray& bytes);

} // namespace office
