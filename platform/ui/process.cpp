/*
 * Starts detached programs with the desk's time zone, by giving QProcess a changed copy of this
 * process's environment while this process keeps its own.
 */
#include "platform/ui/process.h"

#include "platform/util/seam.h"
#include "platform/util/walltime.h"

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

QProcessEnvironment deskEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without a desk value the variable is removed, because the copy would otherwise pass on this
    // process's own TZ.
    if (const std::optional<QByteArray> tz = util::deskTzVariable())
        environment.insert(QStringLiteral("TZ"), QString::fromLocal8Bit(*tz));
    else
        environment.remove(QStringLiteral("TZ"));
    return environment;
}

bool QtProcessLauncher::startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingDirectory)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // An empty directory means the program starts in this process's current one.
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(deskEnvironment());
    return process.startDetached();
}

} // namespace ui
