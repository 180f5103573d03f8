#pragma once

// The document server: files attached to credentialing requests, kept by FTP
// in "/CredenciamentoDocente/" when the user logged in to the production entry
// and in "/Teste/" otherwise.

#include "platform/net/ftpclient.h"

#include <QString>
#include <optional>

namespace frame {

struct ServidorDocumentosConfig
{
    net::FtpSettings ftp;
    QString entradaProducao; // name of the production server entry
    QString pastaDownload;   // private folder for the documents opened
};

// Set at start-up from the settings file.
void ConfiguraServidorDocumentos(const ServidorDocumentosConfig& config);

// Transfers show their progress with "Cancelar" (ui::ProgressService) and end
// by the deadline of the settings. Their failures throw net::FtpError worded
// for the person by kind: account refused, server unreachable, transfer
// interrupted (deadline, stop, size other than announced); a refusal carries
// the server's reply.

// Opens the upload session; false when the log-in failed (nothing is shown).
bool ConectaServidorDocumentos();
// Logs out and ends the upload session.
void DesconectaServidorDocumentos();
// Stores pastaLocal/arquivoLocal as the remote name in the server's folder,
// replacing a file of that name only once the new one arrived whole. True;
// throws net::FtpError on failure and util::ValidationError for a name that
// is not a plain file name.
bool EnviaDocumento(const QString& arquivoLocal, const QString& arquivoRemoto,
                    const QString& pastaLocal);
// Stores `conteudo` (the bytes of a document read once) as the remote name
// in the server's folder, then reads the stored copy back and compares its
// size and digest with `conteudo`: a copy that differs is removed and
// net::FtpError (Incomplete) thrown. Throws as EnviaDocumento otherwise.
void EnviaDocumentoConferido(const QByteArray& conteudo, const QString& arquivoRemoto,
                             const QString& nomeExibido);
// Gives a stored document another name in the server's folder, on a session
// of its own. True when the server accepted it; throws net::FtpError when the
// server could not be reached or refused the account.
bool RenomeiaDocumento(const QString& nome, const QString& novoNome);
// The size of a stored document in the server's folder, on a session of its
// own; nullopt when the server has no such file. Throws net::FtpError when
// the server could not be reached or asked.
std::optional<qint64> TamanhoDocumento(const QString& nome);
// Downloads the document at the location below the server's folder (plain
// names separated by "/") into the private download folder, under its own
// name, and hands it to the desktop's opener. False when the server does not
// have it (nothing is written). Throws util::ValidationError, before any
// command, for a location that leaves the folder (a leading "/", "..", a
// backslash or a control character) or a type the program does not open, and
// net::FtpError when the log-in or the transfer fails; then no new file is
// left to be opened.
bool AbreDocumento(const QString& localizacao);
// The IPv4 address the upload session reached the server at, in dotted
// form (at most 15 characters, whatever the host's name); empty without a
// session or when the server was reached over IPv6.
QString EnderecoIPServidorDocumentos();
// Throws util::ValidationError when the document's type is not one the
// program opens (documents only: nothing the desktop would run).
void VerificaTipoDocumento(const QString& nome);
// The server's folder of the documents: "/CredenciamentoDocente/" for the
// production entry, "/Teste/" otherwise.
QString PastaServidorDocumentos();
// True when the server accepted the deletion; throws net::FtpError when the
// server could not be reached or refused the account.
bool ExcluiDocumento(const QString& nome);

} // namespace frame
