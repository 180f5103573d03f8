/*
 * Remembers the request to end the program and hands its exit code to Qt's event loops.
 */
#include "platform/ui/programend.h"

#include "platform/util/seam.h"

#include <QCoreApplication>

namespace ui {

void ProgramEnd::terminate(int exitCode)
{
    // Only a code of 0 can be replaced: requests with 0, 1 and 3 end with 1.
    if (!m_terminating || m_exitCode == 0)
        m_exitCode = exitCode;
    m_terminating = true;
    requestExit(m_exitCode);
}

ProgramEnd& ProgramEnd::instance()
{
    return util::SeamSlot<ProgramEnd, ApplicationEnd>::get();
}

std::unique_ptr<ProgramEnd> ProgramEnd::setInstance(std::unique_ptr<ProgramEnd> end)
{
    return util::SeamSlot<ProgramEnd, ApplicationEnd>::replace(std::move(end));
}

void ApplicationEnd::requestExit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

} // namespace ui
