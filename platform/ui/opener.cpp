#include "platform/ui/opener.h"

#include <QDesktopServices>

namespace ui {

namespace {
std::unique_ptr<Opener>& current()
{
    static std::unique_ptr<Opener> opener;
    return opener;
}
} // namespace

Opener& Opener::instance()
{
    if (!current())
        current() = std::make_unique<DesktopOpener>();
    return *current();
}

std::unique_ptr<Opener> Opener::setInstance(std::unique_ptr<Opener> opener)
{
    return std::exchange(current(), std::move(opener));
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
