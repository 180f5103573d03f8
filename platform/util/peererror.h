#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace util {

// A failure that is not the program's own: a peer the program relies on (a
// server, the printer) refused or broke off the work, or another desk changed
// the data a window acted on. The text is what the peer said or what failed;
// peerFailureText words it for the person, who never reads it as an
// internal error.
class PeerError : public std::runtime_error
{
public:
    enum class Source {
        DocumentServer, // the FTP server of the request documents
        Library,        // the library's debt service
        MailServer,     // the SMTP server of the notices
        Printer,        // the printer, or none installed
        OtherDesk,      // another station changed the data since the window read it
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

// What the person reads for a peer's failure: which peer failed, what it
// said and what to do. Another desk's change is read as it is written.
QString peerFailureText(const PeerError& error);
// Whether the failure is shown as a warning (another desk's change) rather
// than as an error.
bool peerFailureIsWarning(const PeerError& error);

} // namespace util
