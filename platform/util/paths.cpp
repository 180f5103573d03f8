#include "platform/util/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace util {

namespace {
QString appFolder(QStandardPaths::StandardLocation base)
{
    // The generic locations plus our own folder name, so that the result does not
    // depend on the organisation or application name of the running executable.
    return QStandardPaths::writableLocation(base) + QStringLiteral("/trelmo");
}
} // namespace

QString dataDir() { return appFolder(QStandardPaths::GenericDataLocation); }
QString configDir() { return appFolder(QStandardPaths::GenericConfigLocation); }
QString settingsFilePath() { return configDir() + QStringLiteral("/settings.ini"); }
QString loginFilePath() { return configDir() + QStringLiteral("/trelmo.ini"); }

} // namespace util
