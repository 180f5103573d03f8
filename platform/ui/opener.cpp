#include "platform/ui/opener.h"
#include "platform/ui/seam.h"

#include <QDesktopServices>

namespace ui {

Opener& Opener::instance()
{
    return SeamSlot<Opener, DesktopOpener>::get();
}

std::unique_ptr<Opener> Opener::setInstance(std::unique_ptr<Opener> opener)
{
    return SeamSlot<Opener, DesktopOpener>::replace(std::move(opener));
}

bool DesktopOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool RecordingOpener::openUrl(const QUrl& url)
{
    m_opened.append(url);
    return m_result;
}

} // namespace ui
