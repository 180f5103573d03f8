#pragma once

// Days whose midnight America/Sao_Paulo skipped (its clocks went from 00:00 to
// 01:00 on the first day of summer time until 2018; 2004-11-02 a Tuesday),
// and the day before one, as windows meet them.

#include "tests/support/testdatabase.h"

#include <QDate>
#include <QString>

namespace testsupport {

inline const QDate kDiasSemMeiaNoite[] = {QDate(2008, 10, 18), QDate(2008, 10, 19),
                                          QDate(1999, 10, 3), QDate(2012, 10, 21),
                                          QDate(2004, 11, 2)};

// A midnight of a TIMESTAMP column as the engine keeps it (read with
// CAST(... AS VARCHAR(40))): SQLite's bare date, PostgreSQL's text.
inline QString meiaNoiteGuardada(const QDate& dia)
{
    const QString iso = dia.toString(Qt::ISODate);
    return testEngine() == db::Engine::Postgres ? iso + QStringLiteral(" 00:00:00") : iso;
}

} // namespace testsupport
