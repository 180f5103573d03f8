/*
 * Words a PeerError for the person and tells whether it is a warning. The source picks the
 * sentence around the peer's own text; both functions treat OtherDesk apart from the servers and
 * the printer.
 */
#include "platform/util/peererror.h"

namespace util {

QString peerFailureText(const PeerError& error)
{
    switch (error.source()) {
    case PeerError::Source::DocumentServer:
        return QStringLiteral("O servidor de documentos não concluiu a operação: %1\nVerifique a "
                              "conexão com o servidor de documentos e tente novamente.")
            .arg(error.text());
    case PeerError::Source::Library:
        return QStringLiteral("A consulta de débito à biblioteca não foi concluída: %1\nVerifique "
                              "a conexão com o sistema da biblioteca e tente novamente.")
            .arg(error.text());
    case PeerError::Source::MailServer:
        return QStringLiteral("O servidor de correio não concluiu o envio: %1\nVerifique a "
                              "conexão com o servidor de correio e tente novamente.")
            .arg(error.text());
    case PeerError::Source::Printer:
        return QStringLiteral("Não foi possível imprimir o relatório: %1").arg(error.text());
    // This text is already written for the person, so it goes out unwrapped. A new Source without
    // a case of its own would also end up here, as bare text.
    case PeerError::Source::OtherDesk:
        break;
    }
    return error.text();
}

bool peerFailureIsWarning(const PeerError& error)
{
    return error.source() == PeerError::Source::OtherDesk;
}

} // namespace util
