#pragma once

// The office's evening, when UTC (this process's own local time,
// platform/util/walltime.h) is already the next day: a test runs again in a
// child process of its executable, with the desk in America/Sao_Paulo and the
// machine's clock (faketime) at 21:40 there, in pt_BR. What the process reads from its
// own clock or zone is then a day ahead of the office.

#include "tests/support/atdesk.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace testsupport {

// The evening as the office's wall time, and the desk's zone.
inline const QDateTime DeskEvening(QDate(2026, 3, 10), QTime(21, 40));
inline constexpr char DeskEveningZone[] = "America/Sao_Paulo";

// In the child: true, and the test goes on there. In the parent: runs the
// child and fails the test unless the child ran it and it passed; false.
inline bool atDeskEvening()
{
    const qint64 start =
        QDateTime(DeskEvening.date(), DeskEvening.time(), QTimeZone(DeskEveningZone))
            .toSecsSinceEpoch();
    if (!atDesk(DeskEveningZone, start))
        return false;
    EXPECT_EQ(QDate::currentDate(), DeskEvening.date().addDays(1)) << "the clock is not faked";
    return true;
}

} // namespace testsupport
