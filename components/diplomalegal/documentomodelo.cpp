/*
 * Produces documents from templates stored in the database: it merges them with an instrument's
 * data, then opens or prints the result, or opens a copy of the template itself. The data path
 * runs from DadosDoDiploma, which collects the field values, through MesclaDocumentoDeModelo,
 * which returns the merged package in memory, to the functions that save or print it. Generated
 * files stay in a configurable folder under numbered names, while the intermediate data file lives
 * in a temporary folder removed before the merge. The folder and the protection password come from
 * one process-wide configuration, to be set before the first document is made. Failures travel as
 * exceptions carrying the user's message, and an empty result means the caller's callback stopped
 * the work.
 */
#include "components/diplomalegal/documentomodelo.h"

#include "components/diplomalegal/dadosmesclagem.h"
#include "components/diplomalegal/dadosparamodelo.h"
#include "platform/db/sql.h"
#include "platform/office/package.h"
#include "platform/office/storedobject.h"
#include "platform/office/templatemerge.h"
#include "platform/ui/messages.h"
#include "platform/ui/opener.h"
#include "platform/ui/printdialog.h"
#include "platform/util/paths.h"
#include "platform/util/validationerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace diplomalegal {

namespace {

// Bounds both numbered-name searches, so a full folder ends in an error message instead of an
// endless loop.
constexpr int kMaxArquivos = 10000;

// One instance for the whole process, created on first use and returned by reference so that the
// setter can replace it.
ConfiguracaoDocumentos& configuracao()
{
    static ConfiguracaoDocumentos c;
    return c;
}

// Resolved and created on each call, so a changed configuration applies from the next document on.
QString pastaDocumentos()
{
    const QString pasta = configuracao().pasta.isEmpty()
                              ? QDir(util::dataDir()).filePath(QStringLiteral("modelos"))
                              : configuracao().pasta;
    if (!util::makePrivateDir(pasta))
        throw util::ValidationError(
            QStringLiteral("Não foi possível criar a pasta de documentos %1.").arg(pasta));
    return pasta;
}

// A name not yet taken in the private folder of documents.
QString novoArquivo(const QString& base, const QString& extensao)
{
    const QString pasta = pastaDocumentos();
    // The extension is part of the name tested: with Documento1.odt present, the next odt is
    // Documento2.odt, but a docx may still be Documento1.docx. The file itself is not created
    // here.
    for (int n = 1; n <= kMaxArquivos; ++n) {
        const QString caminho =
            QDir(pasta).filePath(QStringLiteral("%1%2.%3").arg(base).arg(n).arg(extensao));
        if (!QFileInfo::exists(caminho))
            return caminho;
    }
    throw util::ValidationError(
        QStringLiteral("A pasta de documentos %1 está cheia: remova documentos antigos.")
            .arg(pasta));
}

// The file is complete before another program is asked to open it. If opening fails, it stays in
// the folder and the message gives its path.
void gravaEAbre(const QString& caminho, const QByteArray& bytes)
{
    QString erro;
    if (!util::writeFileAtomically(caminho, bytes, &erro))
        throw util::ValidationError(
            QStringLiteral("Erro na criação de Documento usando Modelo\n%1").arg(erro));
    if (!ui::Opener::instance().openFile(caminho))
        throw util::ValidationError(
            QStringLiteral("Não foi possível abrir o documento %1.").arg(caminho));
}

util::ValidationError naoEhTexto()
{
    return util::ValidationError(QStringLiteral(
        "Objeto não é um documento de texto (OpenDocument .odt ou Office Open XML .docx)."));
}

} // namespace

void ConfiguraDocumentosModelo(const ConfiguracaoDocumentos& c)
{
    configuracao() = c;
}

ConfiguracaoDocumentos ConfiguracaoDocumentosModelo()
{
    return configuracao();
}

QString NomeArquivoTemporario(const QString& pasta, const QString& extensao)
{
    const QString dir = pasta.isEmpty() ? QDir::tempPath() : pasta;
    for (int n = 1; n <= kMaxArquivos; ++n) {
        const QString caminho =
            QDir(dir).filePath(QStringLiteral("ARQTEMP%1.%2").arg(n).arg(extensao));
        QFile file(caminho);
        // Exclusive creation: an existing name, or a link planted there, is never opened.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return caminho;
        // Separates a taken name from a folder that cannot be written. If nothing exists at the
        // path after the failed open, further numbers would fail alike, so the search ends.
        // isSymLink is asked as well because exists() follows links and reports a dangling one as
        // absent.
        if (!QFileInfo(caminho).exists() && !QFileInfo(caminho).isSymLink())
            throw util::ValidationError(
                QStringLiteral("Não foi possível criar o arquivo temporário %1: %2")
                    .arg(caminho, file.errorString()));
    }
    throw util::ValidationError(
        QStringLiteral("Não há nome livre para um arquivo temporário em %1.").arg(dir));
}

QString MascaraArmazenada::caption() const
{
    return QLatin1String(kRotuloModelos) + QStringLiteral(" (") + descricao + QLatin1Char(')');
}

// A missing row comes back with existe false instead of an exception, which lets the caller tell
// it from a template stored without content.
MascaraArmazenada CarregaMascara(const QSqlDatabase& database, int codMascara)
{
    const db::RowSet rows =
        db::select(database,
                   QStringLiteral("SELECT EspecificacaoMascara, DescricaoMascara "
                                  "FROM ADMINI.MASCARADIPLOMALEGAL WHERE CodMascaraDiploma = :Cod"),
                   {{QStringLiteral("Cod"), codMascara}});
    MascaraArmazenada m;
    if (rows.isEmpty())
        return m;
    m.existe = true;
    m.conteudo = rows.value(0, QStringLiteral("EspecificacaoMascara")).toByteArray();
    m.descricao = rows.text(0, QStringLiteral("DescricaoMascara"));
    return m;
}

QByteArray PacoteArmazenado(const QByteArray& armazenado)
{
    const auto pacote = office::unwrapStoredObject(armazenado);
    if (!pacote)
        throw util::ValidationError(QStringLiteral("Formato de fluxo inválido"));
    return *pacote;
}

// Merges in memory and leaves no file behind. The checks go from the row to its content to the
// kind of package, each with its own message, before any temporary file is made.
DocumentoMesclado MesclaDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                                          const TDadosParaModelo& dados)
{
    const MascaraArmazenada mascara = CarregaMascara(database, codMascara);
    if (!mascara.existe)
        throw util::ValidationError(QStringLiteral("Documento Modelo Inexistente"));
    if (mascara.conteudo.isEmpty())
        throw util::ValidationError(QStringLiteral("Documento Modelo sem conteúdo"));
    // Read (and inflated) once: the kind and the merge work on the same parts.
    auto pacote = office::Package::read(PacoteArmazenado(mascara.conteudo));
    // A package that could not be read counts as Unknown and is rejected below, which makes the
    // later dereference of pacote valid.
    const office::PackageKind tipo = pacote ? pacote->kind() : office::PackageKind::Unknown;
    if (tipo == office::PackageKind::Unknown)
        throw naoEhTexto();

    // Declared outside the block because the values must outlive the temporary folder, which is
    // deleted at the closing brace.
    QHash<QString, QString> valores;
    {
        // The merge data file lives only in a private folder of this generation,
        // removed with it on every way out.
        QTemporaryDir temporaria(QDir(QDir::tempPath()).filePath(QStringLiteral("trelmo-XXXXXX")));
        if (!temporaria.isValid())
            throw util::ValidationError(
                QStringLiteral("Não foi possível criar a pasta temporária: %1")
                    .arg(temporaria.errorString()));
        const QString arquivoDados =
            NomeArquivoTemporario(temporaria.path(), QStringLiteral("tmp"));
        // The name was reserved as an empty file, and GravaArquivo truncates and fills it.
        dados.GravaArquivo(arquivoDados);
        QFile file(arquivoDados);
        if (!file.open(QIODevice::ReadOnly))
            throw util::ValidationError(
                QStringLiteral("Não foi possível ler o arquivo de dados %1.").arg(arquivoDados));
        // Values are taken from the written file and not from dados, so they carry the file's
        // header names: a field "Data.Emissao" is found as "Data_Emissao".
        valores = office::firstRecord(office::readMergeData(file.readAll()));
    }
    // Unknown is already excluded, so whatever is not OpenDocument text takes the docx extension.
    return {office::mergeFields(*pacote, valores), tipo == office::PackageKind::OpenDocumentText
                                                       ? QStringLiteral("odt")
                                                       : QStringLiteral("docx")};
}

// The name is chosen after the merge has succeeded, so a bad template leaves no file in the
// documents folder.
QString GeraDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                              const TDadosParaModelo& dados)
{
    const DocumentoMesclado documento = MesclaDocumentoDeModelo(database, codMascara, dados);
    const QString destino = novoArquivo(QStringLiteral("Documento"), documento.extensao);
    gravaEAbre(destino, documento.pacote);
    return destino;
}

// The merge comes before the print dialog, so a template error appears before the user has picked
// a printer. False covers a cancelled dialog, an invalid printer and a printer in error after
// printing.
bool ImprimeDocumentoDeModelo(const QSqlDatabase& database, int codMascara,
                              const TDadosParaModelo& dados)
{
    const DocumentoMesclado documento = MesclaDocumentoDeModelo(database, codMascara, dados);
    QTextDocument texto;
    texto.setPlainText(office::plainText(documento.pacote));
    ui::PrintSettings escolha;
    if (!ui::PrintDialogProvider::instance().choosePrinter(escolha, 0))
        return false;
    QPrinter impressora;
    ui::setUpPrinter(impressora, escolha);
    if (!impressora.isValid())
        return false;
    texto.print(&impressora);
    return impressora.printerState() != QPrinter::Error;
}

std::optional<TDadosParaModelo>
DadosDoDiploma(const QSqlDatabase& database, int codMascara, const ValoresPadraoMesclagem& valores,
               const std::function<bool(TDadosMesclagem&)>& requisitaDados)
{
    TDadosMesclagem mesclagem;
    // Standard values go in first, so the callback sees them and can replace them through
    // DefineValorCampo.
    mesclagem.InicializaConformeMascara(&valores, database, codMascara);
    if (requisitaDados && !requisitaDados(mesclagem))
        return std::nullopt;
    TDadosParaModelo dados;
    dados.CarregaDeMesclagem(mesclagem);
    return dados;
}

QString GeraDocumentoDoDiploma(const QSqlDatabase& database, int codMascara,
                               const ValoresPadraoMesclagem& valores,
                               const std::function<bool(TDadosMesclagem&)>& requisitaDados)
{
    const std::optional<TDadosParaModelo> dados =
        DadosDoDiploma(database, codMascara, valores, requisitaDados);
    // A stopped callback gives an empty path, which callers should tell apart from the exceptions
    // raised for failures.
    return dados ? GeraDocumentoDeModelo(database, codMascara, *dados) : QString();
}

// Works on a copy, so edits do not reach the stored template. The user either gets a
// password-protected copy or is warned that changes will be lost.
QString VerEditarConteudo(const QByteArray& armazenado, const QString& texto)
{
    const QByteArray pacote = PacoteArmazenado(armazenado);
    auto lido = office::Package::read(pacote);
    // Stays empty when the package cannot be read, which takes the same exit as a package with no
    // known extension.
    const QString extensao = lido ? office::packageExtension(*lido) : QString();
    const QString aviso =
        QStringLiteral("Quaisquer alterações no conteúdo do Documento serão DESCARTADAS.") + texto;
    const QString titulo = QStringLiteral("Atenção");
    if (extensao.isEmpty()) {
        ui::MessageService::instance().warning(aviso, titulo);
        throw util::ValidationError(
            QStringLiteral("O conteúdo não é um documento de escritório que possa ser aberto."));
    }
    const QString senha = configuracao().senhaProtecao;
    // Protection needs a text document and a configured password. An empty result from
    // protectPackage also counts as not protected, so the user still gets a plain copy, with the
    // warning.
    QByteArray copia = lido->kind() != office::PackageKind::Unknown && !senha.isEmpty()
                           ? office::protectPackage(*lido, senha)
                           : QByteArray();
    const bool protegido = !copia.isEmpty();
    if (!protegido) {
        copia = pacote;
        ui::MessageService::instance().warning(aviso, titulo);
    }
    // The copy is named after the warning is dismissed, as Modelo plus the first free number,
    // apart from the Documento files in the same folder.
    const QString destino = novoArquivo(QStringLiteral("Modelo"), extensao);
    gravaEAbre(destino, copia);
    return destino;
}

} // namespace diplomalegal
