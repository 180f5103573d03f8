#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace util {

// A failure that is not the program's own: a server the program relies on
// refused or broke off the work, or another desk changed the data a window
// acted on. The message says what failed and what to do; it reaches the
// person as it is, never as an internal error.
class PeerError : public std::runtime_error
{
public:
    enum class Source {
        Server,    // a server outside the database (the document server, ...)
        OtherDesk, // another station changed the data since the window read it
    };

    PeerError(Source source, const QString& message)
        : std::runtime_error(message.toStdString()), m_source(source), m_text(message)
    {
    }

    Source source() const { return m_source; }
    const QString& text() const { return m_text; }

private:
    Source m_source;
    QString m_text;
};

} // namespace util
