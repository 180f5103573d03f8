#include "platform/ui/programend.h"

#include <QCoreApplication>

namespace ui {

namespace {
std::unique_ptr<ProgramEnd>& current()
{
    static std::unique_ptr<ProgramEnd> end;
    return end;
}
} // namespace

void ProgramEnd::terminate(int exitCode)
{
    m_terminating = true;
    m_exitCode = exitCode;
    requestExit(exitCode);
}

ProgramEnd& ProgramEnd::instance()
{
    if (!current())
        current() = std::make_unique<ApplicationEnd>();
    return *current();
}

std::unique_ptr<ProgramEnd> ProgramEnd::setInstance(std::unique_ptr<ProgramEnd> end)
{
    return std::exchange(current(), std::move(end));
}

void ApplicationEnd::requestExit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

} // namespace ui
