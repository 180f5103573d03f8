#pragma once

#include "platform/db/clock.h"

#include <QDateTime>

namespace testsupport {

// A clock that shows the time it is set to.
class FixedClock : public db::Clock
{
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }

private:
    QDateTime m_now;
};

} // namespace testsupport
