#pragma once

#include "platform/util/utf8.h"

// The small conversions the scholarship sources share: texts written in
// UTF-8, field names, and dates written as midnight.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace bolsas {

using util::u8;

inline QString f(const char* nome)
{
    return QString::fromLatin1(nome);
}

// A date-time column written with a date: midnight, in the layer's text form.
inline QDateTime meiaNoite(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace bolsas
