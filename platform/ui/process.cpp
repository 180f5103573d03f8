#include "platform/ui/process.h"

#include <QProcess>

namespace ui {

namespace {
std::unique_ptr<ProcessLauncher>& current()
{
    static std::unique_ptr<ProcessLauncher> launcher;
    return launcher;
}
} // namespace

ProcessLauncher& ProcessLauncher::instance()
{
    if (!current())
        current() = std::make_unique<QtProcessLauncher>();
    return *current();
}

std::unique_ptr<ProcessLauncher>
ProcessLauncher::setInstance(std::unique_ptr<ProcessLauncher> launcher)
{
    return std::exchange(current(), std::move(launcher));
}

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

bool RecordingProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                             const QString& workingDirectory)
{
    m_launched.append({program, arguments, workingDirectory});
    return m_result;
}

} // namespace ui
