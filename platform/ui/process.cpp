#include "platform/ui/process.h"

#include "platform/util/seam.h"

#include <QProcess>

namespace ui {

ProcessLauncher& ProcessLauncher::instance()
{
    return util::SeamSlot<ProcessLauncher, QtProcessLauncher>::get();
}

std::unique_ptr<ProcessLauncher>
ProcessLauncher::setInstance(std::unique_ptr<ProcessLauncher> launcher)
{
    return util::SeamSlot<ProcessLauncher, QtProcessLauncher>::replace(std::move(launcher));
}

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

} // namespace ui
