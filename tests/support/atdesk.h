#pragma once

// A test run again in a child process of its executable with the desk in a
// zone of its own choosing, in pt_BR: the process holds its desk's zone from
// its start (platform/util/walltime.h), so a test that needs one runs where
// the desk is in it. The machine's clock may be faked (faketime) besides.

#include "platform/util/walltime.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

// In the child: true, and the test goes on there. In the parent: runs the
// current test in a child whose desk is in zone (and whose clock reads
// clockAt, seconds since the epoch, when given) and fails the test unless
// the child ran it and it passed; false.
inline bool atDesk(const char* zone, std::optional<qint64> clockAt = std::nullopt)
{
    static constexpr char Child[] = "TRELMO_AT_DESK";
    if (qEnvironmentVariableIsSet(Child)) {
        EXPECT_EQ(util::deskZone().id(), QByteArray(zone));
        return true;
    }
    QString program = QCoreApplication::applicationFilePath();
    QStringList arguments;
    if (clockAt) {
        program = QStandardPaths::findExecutable(QStringLiteral("faketime"));
        if (program.isEmpty()) {
            ADD_FAILURE() << "faketime is not installed (scripts/install-deps.sh)";
            return false;
        }
        arguments << u'@' + QString::number(*clockAt) << QCoreApplication::applicationFilePath();
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    arguments << QStringLiteral("--gtest_filter=") + QString::fromUtf8(test->test_suite_name()) +
                     u'.' + QString::fromUtf8(test->name());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One test, whichever share of the tests this process runs.
    for (const char* variable :
         {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.insert(QString::fromLatin1(Child), QStringLiteral("1"));
    // faketime preloads its library ahead of a sanitizer's runtime, which
    // would refuse to start.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + u':') +
                           QStringLiteral("verify_asan_link_order=0"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, arguments);
    const bool finished = child.waitForFinished(300000);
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
