#pragma once

#include "frame/biblioteca.h"
#include "platform/db/serverconfig.h"
#include "platform/net/email.h"
#include "platform/net/ftpclient.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace frame {

// The institution ([Instituicao]): the lines on the headers of the security
// reports, its own city and state, proposed for a new class, and its card office.
struct Instituicao
{
    QString ministerio = QStringLiteral("MINISTÉRIO DA EDUCAÇÃO");
    QString universidade = QStringLiteral("UNIVERSIDADE QORVA");
    QString setor = QStringLiteral("PRÓ-REITORIA DE PESQUISA E PÓS-GRADUAÇÃO");
    QString centroProcessamento = QStringLiteral("NÚCLEO DE PROCESSAMENTO DE DADOS");
    QString moduloSeguranca = QStringLiteral("MÓDULO DE SEGURANÇA");
    QString cidade = QStringLiteral("Qorva");
    QString uf = QStringLiteral("QV");
    // The office that issues the identification cards, named on the card sheets.
    QString emissorCartao = QStringLiteral("DIVISÃO DE IDENTIFICAÇÃO E CONTROLE DE ACESSO");
};

// [Correio]: the SMTP server of the notice e-mails, and the sender and
// recipient that replace the real addresses outside the production entry.
struct CorreioConfig
{
    net::EmailSettings servidor;
    QString remetenteTeste;
    QString destinatarioTeste;
};

// Everything the program reads from settings.ini, each key with its default,
// read once at start. Keys of trelmo.ini (the remembered user) are read and
// written through the two functions below, so that every key of both files is
// spelled in one place only.
struct Configuracao
{
    db::ServerTable servidores;
    QString arquivoIni;       // trelmo.ini
    QString chavePublica;     // publisher's key of the installers
    QString pastaAtualizacao; // private folder for a new installer
    QStringList calculadora;  // program and arguments of the accessories
    QStringList blocoDeNotas;
    QStringList calendario;
    net::FtpSettings servidorDocumentos; // [ServidorDocumentos]
    QString pastaDocumentos;             // private folder for opened documents
    QString codificacaoExtracao;         // character set of extraction files
    QString pastaModelos;                // private folder for documents from templates
    QString senhaModelos;                // protects copies of templates; empty: none
    Instituicao instituicao;
    QDate validadePerfis;        // [Seguranca] ValidadePerfis
    BibliotecaConfig biblioteca; // [Biblioteca]
    CorreioConfig correio;       // [Correio]
    // [Curriculo] url: the researcher-CV search page, https only; empty: none.
    QString urlCurriculo;
    // [Instituicao] ContatoCadastroExterno: whom to ask to register an
    // external institution, named before a new sandwich student.
    QString contatoCadastroExterno = QStringLiteral("cadastro.instituicoes@qorva.edu.br");

    // Reads settingsPath (created with the defaults when missing; missing
    // defaults are added when the file is writable). Throws util::SettingsError
    // naming the key and the value that cannot be used.
    static Configuracao load(const QString& settingsPath, const QString& loginPath,
                             const QString& dataDir);
};

// The person code remembered in trelmo.ini, or empty. *erro receives the
// reason when the file exists but cannot be read (it is read only when it is
// a regular file).
QString usuarioLembrado(const QString& loginPath, QString* erro = nullptr);
// Remembers the person code for the next login; a file that is not a regular
// one is left alone.
void lembraUsuario(const QString& loginPath, const QString& codPessoa);

} // namespace frame
