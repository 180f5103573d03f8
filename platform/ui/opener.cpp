#include "platform/ui/opener.h"

#include "platform/ui/process.h"
#include "platform/util/seam.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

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
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // QDesktopServices would start the opener with this process's TZ (UTC):
    // the desktop's own opener, started with the desk's, opens the program
    // in the desk's zone.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // A local file by its whole path, which no opener takes for an option.
    const QString target = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                                             : url.toString(QUrl::FullyEncoded);
    if (!xdgOpen.isEmpty() && QtProcessLauncher().startDetached(xdgOpen, {target}, {}))
        return true;
#endif
    return QDesktopServices::openUrl(url);
}

} // namespace ui
