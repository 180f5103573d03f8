#include "platform/util/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sys/stat.h>

namespace util {

namespace {
QString appFolder(QStandardPaths::StandardLocation base)
{
    // The generic locations plus our own folder name, so that the result does not
    // depend on the organisation or application name of the running executable.
    return QStandardPaths::writableLocation(base) + QStringLiteral("/trelmo");
}
} // namespace

QString dataDir()
{
    return appFolder(QStandardPaths::GenericDataLocation);
}
QString configDir()
{
    return appFolder(QStandardPaths::GenericConfigLocation);
}
QString settingsFilePath()
{
    return configDir() + QStringLiteral("/settings.ini");
}
QString loginFilePath()
{
    return configDir() + QStringLiteral("/trelmo.ini");
}

bool makePrivateDir(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean && !makePrivateDir(parent))
        return false;
    // mkdir with the mode itself: no moment in which the folder is open to others.
    return ::mkdir(QFile::encodeName(clean).constData(), S_IRWXU) == 0 || QFileInfo(clean).isDir();
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace util
