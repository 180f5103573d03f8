#include "platform/ui/programend.h"

#include "platform/util/seam.h"

#include <QCoreApplication>

namespace ui {

void ProgramEnd::terminate(int exitCode)
{
    m_terminating = true;
    m_exitCode = exitCode;
    requestExit(exitCode);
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
