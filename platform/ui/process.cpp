#include "platform/ui/process.h"
#include "platform/ui/seam.h"

#include <QProcess>

namespace ui {

ProcessLauncher& ProcessLauncher::instance()
{
    return SeamSlot<ProcessLauncher, QtProcessLauncher>::get();
}

std::unique_ptr<ProcessLauncher> ProcessLauncher::setInstance(std::unique_ptr<ProcessLauncher> launcher)
{
    return SeamSlot<ProcessLauncher, QtProcessLauncher>::replace(std::move(launcher));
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
