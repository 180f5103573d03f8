#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace util {

// A refusal the program words itself (a value that breaks one of its rules),
// as opposed to an error the database engine reports. The message is shown as
// it is.
class ValidationError : public std::exception
{
public:
    explicit ValidationError(QString message)
        : m_message(std::move(message)), m_what(m_message.toUtf8())
    {
    }

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

} // namespace util
