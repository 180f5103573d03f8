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
    // How the refusal is shown: an error box unless the rule words it as a
    // warning. A refusal met inside a save is thrown rather than shown, so
    // that it reaches the person after the transaction has ended.
    enum class Severity { Error, Warning };

    explicit ValidationError(QString message, Severity severity = Severity::Error)
        : m_message(std::move(message)), m_what(m_message.toUtf8()), m_severity(severity)
    {
    }

    const QString& message() const { return m_message; }
    Severity severity() const { return m_severity; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
    Severity m_severity;
};

} // namespace util
