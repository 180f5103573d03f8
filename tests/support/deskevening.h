#pragma once

// The office's evening, when UTC (this process's own local time,
// platform/util/walltime.h) is already the next day: a test runs again in a
// child process of its executable, with the desk in America/Sao_Paulo and the
// machine's clock (faketime) at 21:40 there, in pt_BR. What the process reads from its
// own clock or zone is then a day ahead of the office.

#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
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
    static constexpr char Child[] = "TRELMO_DESK_EVENING";
    if (qEnvironmentVariableIsSet(Child)) {
        EXPECT_EQ(util::deskZone().id(), QByteArray(DeskEveningZone));
        EXPECT_EQ(QDate::currentDate(), DeskEvening.date().addDays(1)) << "the clock is not faked";
        return true;
    }
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    if (faketime.isEmpty()) {
        ADD_FAILURE() << "faketime is not installed (scripts/install-deps.sh)";
        return false;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One test, whichever share of the tests this process runs.
    for (const char* variable :
         {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(DeskEveningZone));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QString::fromLatin1(Child), QStringLiteral("1"));
    // faketime preloads its library ahead of a sanitizer's runtime, which
    // would refuse to start.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + u':') +
                           QStringLiteral("verify_asan_link_order=0"));
    const qint64 start =
        QDateTime(DeskEvening.date(), DeskEvening.time(), QTimeZone(DeskEveningZone))
            .toSecsSinceEpoch();

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(faketime, {u'@' + QString::number(start), QCoreApplication::applicationFilePath(),
                           QStringLiteral("--gtest_filter=") + name});
    const bool finished = child.waitForFinished(60000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << output.toStdString();
    return false;
}

} // namespace testsupport
