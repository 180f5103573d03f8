#include "platform/ui/opener.h"

#include "platform/util/seam.h"

#include <QDesktopServices>

namespace ui {

Opener& Opener::instance()
{
    return util::SeamSlot<Opener, DesktopOpener>::get();
}

std::unique_ptr<Opener> Opener::setInstance(std::unique_ptr<Opener> opener)
{
    return util::SeamSlot<Opener, DesktopOpener>::replace(std::move(opener));
}

bool DesktopOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace ui
