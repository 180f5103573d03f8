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

// Opens the INI file at path (created with mode 0600 when missing and create
// is true). A file that holds a password key and whose permissions let the
// group or others read it is refused.
std::unique_ptr<QSettings> openSettingsFile(const QString& path, bool create = true);

// True when any key of the file names a password or secret.
bool holdsCredentials(const QSettings& settings);

} // namespace util
