#include "frame/servidordocumentos.h"

#include "frame/sessao.h"
#include "platform/ui/opener.h"
#include "platform/util/paths.h"
#include "platform/util/validationerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace frame {

namespace {

ServidorDocumentosConfig& config()
{
    static ServidorDocumentosConfig c;
    return c;
}

std::unique_ptr<net::FtpClient>& sessaoEnvio()
{
    static std::unique_ptr<net::FtpClient> s;
    return s;
}

QString pastaServidor()
{
    const QString& producao = config().entradaProducao;
    return !producao.isEmpty() && ServidorAtual() == producao
               ? QStringLiteral("/CredenciamentoDocente/")
               : QStringLiteral("/Teste/");
}

// A stored name is a plain file name: anything that could leave the folder,
// here or on the server, or end the FTP command line is refused.
void verificaNome(const QString& nome)
{
    const bool invalido = nome.trimmed().isEmpty() || nome.contains(QLatin1Char('\r')) ||
                          nome.contains(QLatin1Char('\n')) || nome.contains(QChar(0)) ||
                          nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) ||
                          nome.contains(QLatin1String(".."));
    if (invalido)
        throw util::ValidationError(
            QStringLiteral("O nome do documento no servidor é inválido: ele não pode conter "
                           "barras, \"..\" nem quebras de linha."));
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
    const QString tipo = QFileInfo(nome).suffix().toLower();
    if (!permitidos.contains(tipo))
        throw util::ValidationError(
            QStringLiteral("O documento \"%1\" não é de um tipo que o programa abre (PDF, "
                           "documentos de escritório, texto ou imagens).")
                .arg(nome));
}

QString salvaPrivado(const QString& nome, const QByteArray& dados)
{
    const QString pasta = config().pastaDownload;
    if (pasta.isEmpty() || !util::makePrivateDir(pasta) ||
        !QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw util::ValidationError(
            QStringLiteral("Não foi possível criar a pasta de documentos %1.").arg(pasta));
    const QString caminho = QDir(pasta).filePath(nome);
    // Written beside and renamed over: a link planted under the name is replaced, not followed.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) ||
        !arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        arquivo.write(dados) != dados.size() || !arquivo.commit())
        throw util::ValidationError(
            QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, arquivo.errorString()));
    return caminho;
}

} // namespace

void ConfiguraServidorDocumentos(const ServidorDocumentosConfig& c)
{
    config() = c;
}

bool ConectaServidorDocumentos()
{
    sessaoEnvio() = std::make_unique<net::FtpClient>(config().ftp);
    return sessaoEnvio()->login();
}

void DesconectaServidorDocumentos()
{
    sessaoEnvio().reset();
}

bool EnviaDocumento(const QString& arquivoLocal, const QString& arquivoRemoto,
                    const QString& pastaLocal)
{
    verificaNome(arquivoRemoto);
    if (!sessaoEnvio())
        throw net::FtpError(QStringLiteral("Não há sessão aberta com o servidor de documentos."));
    sessaoEnvio()->upload(QDir(pastaLocal).filePath(arquivoLocal), pastaServidor() + arquivoRemoto);
    return true;
}

bool AbreDocumento(const QString& nome)
{
    verificaNome(nome);
    verificaTipo(nome);
    // A session of its own, so that an upload session stays as it is.
    net::FtpClient sessao(config().ftp);
    sessao.login();
    const QString remoto = pastaServidor() + nome;
    if (!sessao.size(remoto))
        return false;
    const QString caminho = salvaPrivado(nome, sessao.download(remoto));
    return ui::Opener::instance().openFile(caminho);
}

bool ExcluiDocumento(const QString& nome)
{
    verificaNome(nome);
    net::FtpClient sessao(config().ftp);
    sessao.login();
    return sessao.remove(pastaServidor() + nome);
}

} // namespace frame
