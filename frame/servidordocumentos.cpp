/*
 * Sends, checks, renames, deletes and opens documents on an FTP server, always below the folder
 * pastaServidor picks. Uploads share one session, which ConectaServidorDocumentos must create
 * first and DesconectaServidorDocumentos ends; the other server operations log in on a session of
 * their own and drop it on return. Names are checked before any transfer, because they become part
 * of a remote path. noServidor turns FTP failures into wording for the person, while validation
 * errors pass through it unchanged.
 */
#include "frame/servidordocumentos.h"

#include "frame/sessao.h"
#include "platform/ui/opener.h"
#include "platform/ui/progress.h"
#include "platform/util/paths.h"
#include "platform/util/validationerror.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <memory>
#include <optional>

namespace frame {

namespace {

ServidorDocumentosConfig& configServidor()
{
    static ServidorDocumentosConfig c;
    return c;
}

// Returns the pointer itself by reference, so that connecting can replace the session and
// disconnecting can empty it. Null means there is none.
std::unique_ptr<net::FtpClient>& sessaoEnvio()
{
    static std::unique_ptr<net::FtpClient> s;
    return s;
}

QString pastaServidor()
{
    // Production needs a configured entry equal to the current server's. With the entry empty, or
    // the session on another server, documents go to the test folder, so an incomplete
    // configuration doesn't touch the real ones.
    const QString& producao = configServidor().entradaProducao;
    return !producao.isEmpty() && ServidorAtual() == producao
               ? QStringLiteral("/CredenciamentoDocente/")
               : QStringLiteral("/Teste/");
}

// A stored name is a plain file name: anything that could leave the folder,
// here or on the server, or end the FTP command line is refused.
void verificaNome(const QString& nome)
{
    // Two dots are refused anywhere in the name, not only as a whole part: "ata..pdf" fails too. A
    // name of spaces alone counts as empty.
    const bool invalido = nome.trimmed().isEmpty() || nome.contains(QLatin1Char('\r')) ||
                          nome.contains(QLatin1Char('\n')) || nome.contains(QChar(0)) ||
                          nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
                          nome.contains(QLatin1String(".."));
    if (invalido)
        throw util::ValidationError(
            QStringLiteral("O nome do documento no servidor é inválido: ele não pode conter "
                           "barras, \"..\" nem quebras de linha."));
}

// A document's place below the server's folder: plain names separated by
// "/", nothing that climbs out of the folder, starts at the server's root or
// ends the FTP command line.
void verificaLocalizacao(const QString& localizacao)
{
    // These first checks share the message about the place; the parts are then judged one by one
    // by verificaNome.
    bool invalida = localizacao.startsWith(QLatin1Char('/'));
    for (const QChar c : localizacao)
        invalida = invalida || c.category() == QChar::Other_Control;
    // verificaNome would let a single dot pass, as it refuses only two in a row, so it is caught
    // here.
    for (const QString& parte : localizacao.split(QLatin1Char('/')))
        invalida = invalida || parte == QLatin1String(".");
    if (invalida)
        throw util::ValidationError(
            QStringLiteral("O local do documento no servidor é inválido: ele não pode começar "
                           "por barra nem conter \"..\", barras invertidas ou quebras de linha."));
    // Splitting keeps empty parts, so "atas//laudo.pdf" and "atas/" are refused as having an empty
    // name. The last part is therefore a usable file name once this returns.
    for (const QString& parte : localizacao.split(QLatin1Char('/')))
        verificaNome(parte);
}

// Documents only: nothing the desktop would run.
void verificaTipo(const QString& nome)
{
    static const QStringList permitidos = {
        QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
        QStringLiteral("odt"),  QStringLiteral("rtf"),  QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ods"),  QStringLiteral("csv"),
        QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("odp"),
        QStringLiteral("txt"),  QStringLiteral("png"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("bmp"),
        QStringLiteral("tif"),  QStringLiteral("tiff")};
    // Only the last suffix counts, in lower case: "Laudo.PDF" gives "pdf" and passes,
    // "laudo.pdf.exe" gives "exe" and fails. A name without a suffix gives an empty text, which is
    // not in the list.
    const QString tipo = QFileInfo(nome).suffix().toLower();
    if (!permitidos.contains(tipo))
        throw util::ValidationError(
            QStringLiteral("O documento \"%1\" não é de um tipo que o programa abre (PDF, "
                           "documentos de escritório, texto ou imagens).")
                .arg(nome));
}

using Kind = net::FtpError::Kind;

// The person's wording of what failed on the document server. A refusal keeps
// the server's own reply, which names the cause.
net::FtpError comTexto(const net::FtpError& e)
{
    const net::FtpSettings& ftp = configServidor().ftp;
    // Each reworded error keeps its kind, so callers can still tell the failures apart.
    switch (e.kind()) {
    case Kind::Login:
        return {e.kind(),
                QStringLiteral("Usuário ou senha do servidor de documentos recusados (%1).")
                    .arg(e.message())};
    case Kind::Connect:
        return {e.kind(),
                QStringLiteral("Não foi possível conectar ao servidor de documentos %1, porta %2 "
                               "(%3).")
                    .arg(ftp.host)
                    .arg(ftp.port)
                    .arg(e.message())};
    case Kind::Timeout:
        return {e.kind(), QStringLiteral("Transferência interrompida: o servidor de documentos não "
                                         "a concluiu em %1 segundos.")
                              .arg(ftp.timeoutS)};
    case Kind::Stopped:
        return {e.kind(), QStringLiteral("Transferência interrompida a pedido do usuário.")};
    case Kind::Incomplete:
        return {e.kind(), QStringLiteral("Transferência interrompida. %1").arg(e.message())};
    case Kind::Refused:
    // Both kinds leave the switch and return the error unchanged.
    case Kind::Local:
        break;
    }
    return e;
}

// Runs an operation on the server; its failure reaches the caller in the person's words.
template <class Operacao> auto noServidor(Operacao operacao)
{
    // The operation's result is passed on as it is. Only FtpError is caught, so the
    // ValidationError baixaPrivado throws keeps its own text.
    try {
        return operacao();
    } catch (const net::FtpError& e) {
        throw comTexto(e);
    }
}

// Shows the session's transfers with "Cancelar" for as long as it lives.
class Acompanhamento
{
public:
    Acompanhamento(net::FtpClient& sessao, const QString& texto)
        : m_sessao(sessao), m_progresso(ui::ProgressService::instance().start(texto))
    {
        // The callback borrows the progress object, and what advance returns goes back to the
        // session.
        m_sessao.setProgress([progresso = m_progresso.get()](qint64 feito, qint64 total) {
            return progresso->advance(feito, total);
        });
    }
    // Runs before the members are destroyed, so the session lets go of the callback while the
    // progress object it points to still exists. It clears whatever callback is set: two of these
    // on one session must follow each other, not overlap.
    ~Acompanhamento() { m_sessao.setProgress({}); }
    Acompanhamento(const Acompanhamento&) = delete;
    Acompanhamento& operator=(const Acompanhamento&) = delete;

private:
    net::FtpClient& m_sessao;
    std::unique_ptr<ui::Progress> m_progresso;
};

// Streams the document into the private folder. Written beside and renamed
// over only when complete: a link planted under the name is replaced, not
// followed, and a failed or stopped transfer leaves nothing to be opened.
QString baixaPrivado(net::FtpClient& sessao, const QString& remoto, const QString& nome,
                     qint64 tamanho)
{
    // An empty folder setting is refused first, since QDir would take it as the current directory.
    // The permissions are then set explicitly, to the owner alone.
    const QString pasta = configServidor().pastaDownload;
    if (pasta.isEmpty() || !util::makePrivateDir(pasta) ||
        !QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw util::ValidationError(
            QStringLiteral("Não foi possível criar a pasta de documentos %1.").arg(pasta));
    const QString caminho = QDir(pasta).filePath(nome);
    QSaveFile arquivo(caminho);
    // Restricted before the first byte is written, so the content is at no time readable by others
    // through this file's mode.
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        throw util::ValidationError(
            QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    {
        // The block ends the progress display before the commit. If the download throws, the
        // commit is never reached and QSaveFile discards what was written.
        Acompanhamento acompanhamento(
            sessao, QStringLiteral("Baixando \"%1\" do servidor de documentos...").arg(nome));
        sessao.download(remoto, arquivo, tamanho);
    }
    // Write errors that QSaveFile met during the download also surface here, as a failed commit.
    if (!arquivo.commit())
        throw util::ValidationError(
            QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    return caminho;
}

} // namespace

void ConfiguraServidorDocumentos(const ServidorDocumentosConfig& c)
{
    // The folder and the error texts read this configuration at each use, so a change shows in the
    // next call.
    configServidor() = c;
}

bool ConectaServidorDocumentos()
{
    // Replaces any session already there; the old one is destroyed once the new client has been
    // built.
    sessaoEnvio() = std::make_unique<net::FtpClient>(configServidor().ftp);
    try {
        sessaoEnvio()->login();
        // Success is the login, not just the connection. An FTP failure becomes false, without its
        // cause; other exceptions pass.
        return true;
    } catch (const net::FtpError&) {
        return false;
    }
}

void DesconectaServidorDocumentos()
{
    sessaoEnvio().reset();
}

// The result is always true: failures leave as exceptions, a name refused as ValidationError and
// the rest of the checks and transfer as FtpError.
bool EnviaDocumento(const QString& arquivoLocal, const QString& arquivoRemoto,
                    const QString& pastaLocal)
{
    verificaNome(arquivoRemoto);
    if (!sessaoEnvio())
        throw net::FtpError(QStringLiteral("Não há sessão aberta com o servidor de documentos."));
    noServidor([&] {
        Acompanhamento acompanhamento(
            *sessaoEnvio(),
            QStringLiteral("Enviando \"%1\" ao servidor de documentos...").arg(arquivoLocal));
        sessaoEnvio()->upload(QDir(pastaLocal).filePath(arquivoLocal),
                              pastaServidor() + arquivoRemoto);
    });
    return true;
}

// Uploads from memory and accepts the result only after reading the stored copy back and comparing
// it. The whole copy is held in memory meanwhile, so a document needs about twice its size.
void EnviaDocumentoConferido(const QByteArray& conteudo, const QString& arquivoRemoto,
                             const QString& nomeExibido)
{
    verificaNome(arquivoRemoto);
    if (!sessaoEnvio())
        throw net::FtpError(QStringLiteral("Não há sessão aberta com o servidor de documentos."));
    net::FtpClient& sessao = *sessaoEnvio();
    const QString remoto = pastaServidor() + arquivoRemoto;
    noServidor([&] {
        {
            // This block and the one for the check keep the two displays apart: the first must
            // clear its callback before the second sets its own.
            Acompanhamento acompanhamento(
                sessao,
                QStringLiteral("Enviando \"%1\" ao servidor de documentos...").arg(nomeExibido));
            sessao.upload(conteudo, remoto);
        }
        // The stored copy read back whole: what the server keeps is what was read.
        try {
            QBuffer copia;
            copia.open(QIODevice::WriteOnly);
            {
                Acompanhamento acompanhamento(
                    sessao, QStringLiteral("Conferindo \"%1\" no servidor de documentos...")
                                .arg(nomeExibido));
                sessao.download(remoto, copia, conteudo.size());
            }
            // Equal digests stand for equal contents. A difference is thrown as Incomplete, so the
            // handler below removes the copy, and comTexto then puts "Transferência interrompida."
            // before the text.
            const auto sha = QCryptographicHash::Sha256;
            if (QCryptographicHash::hash(copia.data(), sha) !=
                QCryptographicHash::hash(conteudo, sha))
                throw net::FtpError(
                    net::FtpError::Kind::Incomplete,
                    QStringLiteral("A cópia guardada no servidor difere do arquivo lido."));
        } catch (const net::FtpError&) {
            // Covers a failed read back as well as a difference: a copy that could not be
            // confirmed doesn't stay on the server.
            sessao.remove(remoto);
            throw;
        }
    });
}

bool RenomeiaDocumento(const QString& nome, const QString& novoNome)
{
    // Both names are checked before connecting, and both are placed in the same folder, so a
    // rename can't move a document elsewhere.
    verificaNome(nome);
    verificaNome(novoNome);
    return noServidor([&] {
        net::FtpClient sessao(configServidor().ftp);
        sessao.login();
        return sessao.rename(pastaServidor() + nome, pastaServidor() + novoNome);
    });
}

std::optional<qint64> TamanhoDocumento(const QString& nome)
{
    // Takes a plain name only; a document in a subfolder, which AbreDocumento accepts, is refused
    // here for its slash.
    verificaNome(nome);
    return noServidor([&] {
        net::FtpClient sessao(configServidor().ftp);
        sessao.login();
        return sessao.size(pastaServidor() + nome);
    });
}

// Checks the place and the type before connecting, then downloads to the private folder and opens
// the local copy. For "atas/laudo.pdf" in the test folder the remote path is
// "/Teste/atas/laudo.pdf" and the local file is "laudo.pdf". Documents of the same name from
// different folders therefore replace one another locally.
bool AbreDocumento(const QString& localizacao)
{
    verificaLocalizacao(localizacao);
    // Kept under its own name; the folders stay on the server.
    const QString nome = localizacao.section(QLatin1Char('/'), -1);
    verificaTipo(nome);
    // The return type is spelled out because the two returns differ: no value when the server
    // gives no size, a path otherwise.
    const std::optional<QString> caminho = noServidor([&]() -> std::optional<QString> {
        // A session of its own, so that an upload session stays as it is.
        net::FtpClient sessao(configServidor().ftp);
        sessao.login();
        const QString remoto = pastaServidor() + localizacao;
        const std::optional<qint64> tamanho = sessao.size(remoto);
        if (!tamanho)
            return std::nullopt;
        return baixaPrivado(sessao, remoto, nome, *tamanho);
    });
    // Without a path nothing is opened and the answer is false; otherwise it is the opener's.
    // Transfer errors don't come this way, they are thrown.
    return caminho && ui::Opener::instance().openFile(*caminho);
}

// Speaks of the upload session only, so it is empty when there is none.
QString EnderecoIPServidorDocumentos()
{
    if (!sessaoEnvio())
        return QString();
    const QHostAddress endereco(sessaoEnvio()->serverAddress());
    bool ipv4 = false;
    // An IPv4 address wrapped in IPv6 form also converts and is returned in dotted form. Any other
    // IPv6 address, or a text that is no address, gives an empty result.
    const quint32 numero = endereco.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(numero).toString() : QString();
}

// Lets a caller refuse a type beforehand by the same list AbreDocumento applies; the upload
// functions here don't check it themselves.
void VerificaTipoDocumento(const QString& nome)
{
    verificaTipo(nome);
}

QString PastaServidorDocumentos()
{
    return pastaServidor();
}

bool ExcluiDocumento(const QString& nome)
{
    // A name that passes can't hold a slash or be blank, so the path built below points at an
    // entry directly in the server's folder, not at the folder itself.
    verificaNome(nome);
    return noServidor([&] {
        net::FtpClient sessao(configServidor().ftp);
        sessao.login();
        return sessao.remove(pastaServidor() + nome);
    });
}

} // namespace frame
