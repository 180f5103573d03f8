#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Values the demonstration rows are written with.
namespace schema::demo {

inline QString txt(const char* s)
{
    return QString::fromUtf8(s);
}

// Date-time columns take a date-time value (midnight), so that both engines
// store and compare them alike; an invalid date is a null.
inline QVariant dt(const QDate& d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0)))
                       : QVariant(QMetaType::fromType<QDateTime>());
}

inline QVariant nulo()
{
    return QVariant(QMetaType::fromType<qlonglong>());
}

} // namespace schema::demo
