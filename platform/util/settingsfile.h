#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <stdexcept>

namespace util {

// A settings file that cannot be used: unreadable, malformed or, when it holds
// credentials, readable by other users. The text is the user's message.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Opens the INI file at path (created with mode 0600, in a 0700 folder, when
// missing and create is true). Refused: anything but a regular file; a file or
// folder owned by another user or writable by the group or others; a file that
// holds a password key and that the group or others can read.
std::unique_ptr<QSettings> openSettingsFile(const QString& path, bool create = true);

// True when nothing is at path or it is (or links to) a regular file: not a
// FIFO, a device or a folder.
bool isRegularFileOrAbsent(const QString& path);

// True when any key of the file names a password or secret.
bool holdsCredentials(const QSettings& settings);

} // namespace util
