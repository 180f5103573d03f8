#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

namespace ui {

// Opens web pages and files in the programs the desktop associates with them.
class Opener
{
public:
    virtual ~Opener() = default;

    // False when no program could open it.
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

    // The program's opener; by default the desktop's (DesktopOpener).
    static Opener& instance();
    // Replaces the program's opener (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<Opener> setInstance(std::unique_ptr<Opener> opener);
};

// On Linux and other Unix desktops, xdg-open started with the desk's zone
// (deskEnvironment()); QDesktopServices where there is none.
class DesktopOpener : public Opener
{
public:
    bool openUrl(const QUrl& url) override;
};

} // namespace ui
