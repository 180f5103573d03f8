#pragma once

// The document server: files attached to credentialing requests, kept by FTP
// in "/CredenciamentoDocente/" when the user logged in to the production entry
// and in "/Teste/" otherwise.

#include "platform/net/ftpclient.h"

#include <QString>

namespace frame {

struct ServidorDocumentosConfig
{
    net::FtpSettings ftp;
    QString entradaProducao; // name of the production server entry
    QString pastaDownload;   // private folder for the documents opened
};

// Set at start-up from the settings file.
void ConfiguraServidorDocumentos(const ServidorDocumentosConfig& config);

// Opens the upload session; false when the log-in failed (nothing is shown).
bool ConectaServidorDocumentos();
// Logs out and ends the upload session.
void DesconectaServidorDocumentos();
// Stores pastaLocal/arquivoLocal as the remote name in the server's folder,
// continuing an interrupted upload of it. True; throws net::FtpError with the
// server's reply on failure and util::ValidationError for a name that is not
// a plain file name.
bool EnviaDocumento(const QString& arquivoLocal, const QString& arquivoRemoto,
                    const QString& pastaLocal);
// Downloads the document into the private download folder and hands it to the
// desktop's opener. False when the server does not have it (nothing is
// written). Throws util::ValidationError for a name that is not a plain file
// name or a type the program does not open, net::FtpError when the transfer
// fails.
bool AbreDocumento(const QString& nome);
// True when the server accepted the deletion.
bool ExcluiDocumento(const QString& nome);

} // namespace frame
