#pragma once

#include "platform/db/sql.h"
#include "platform/util/utf8.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Values the demonstration rows are written with.
namespace schema::demo {

using util::u8;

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

// Executes one statement.
inline void run(const QSqlDatabase& c, const QString& sql, const db::Params& p = {})
{
    db::exec(c, sql, p);
}

inline void run(const QSqlDatabase& c, const char* sql, const db::Params& p = {})
{
    db::exec(c, u8(sql), p);
}

} // namespace schema::demo
