#pragma once

// A python3 script a test starts beside itself (a loopback server, another
// program's reader), which ends with the test's process even when the test
// crashes or is killed. A helper left running kept its copy of the test's
// error channel, so ctest waited for its timeout and lost the crash.

#include <QDeadlineTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

// How long a helper may take to say it is ready: importing its libraries
// took more than 10 s on a machine loaded fifty deep.
inline constexpr int kHelperStartMs = 60000;

// Starts the system's python3 (the one the helpers' libraries are installed
// for) with the arguments, its error channel the test's own. The kernel ends
// the helper when the thread that started it ends, so helpers are started
// from the test's main thread; a test process already gone when the child
// asked is caught by the check of its parent.
inline void startHelper(QProcess& process, const QStringList& arguments)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
            _exit(127);
    });
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
}

// A helper that serves while the object lives, started with startHelper.
// Its first line says it is ready (a server's port).
class HelperProcess
{
public:
    HelperProcess() = default;
    ~HelperProcess()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    QProcess& process() { return m_process; }

    // Starts the helper and returns its first line, or an empty line with a
    // failure that says why: python3 missing, the helper ended before it was
    // ready (a library of it missing, said on the error channel above), or
    // silent past the bound.
    QByteArray start(const QStringList& arguments)
    {
        const QString name = arguments.value(0).section(QLatin1Char('/'), -1);
        startHelper(m_process, arguments);
        QDeadlineTimer deadline(kHelperStartMs);
        if (!m_process.waitForStarted(int(deadline.remainingTime()))) {
            ADD_FAILURE() << "/usr/bin/python3 did not start for " << name.toStdString() << ": "
                          << m_process.errorString().toStdString();
            return {};
        }
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning) {
                ADD_FAILURE() << name.toStdString() << " ended before it was ready (exit code "
                              << m_process.exitCode() << "); its error is above";
                return {};
            }
            if (deadline.hasExpired()) {
                ADD_FAILURE() << name.toStdString() << " was not ready within "
                              << kHelperStartMs / 1000 << " s";
                return {};
            }
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        }
        return m_process.readLine().trimmed();
    }

private:
    QProcess m_process;
};

} // namespace testsupport
