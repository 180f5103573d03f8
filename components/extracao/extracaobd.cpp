/*
 * Writes the rows of an SQL statement to a text file, quoted or padded as the kind of file
 * requires. setSQL stores a statement and opens it without rows to derive the field list, Execute
 * takes over the choices of the options window once accepted, and ExtraiParaArquivo settles a path
 * for GravaArquivoExtracao. That method checks delimiter and target, counts and opens the
 * statement, then passes each row through a Linha, which lays out the text, and an Arquivo, which
 * encodes and buffers it. The target is replaced only by the commit at the end.
 */
#include "components/extracao/extracaobd.h"

#include "components/extracao/codificacao.h"
#include "components/extracao/formextracaobd.h"
#include "components/localiza/dialetobanco.h"
#include "platform/db/contaregistros.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/report/pagemodel.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <utility>
#include <vector>

namespace extracao {

namespace {

const QString kSemRegistros = QStringLiteral("Não há registros para extração!");
const QString kSucesso = QStringLiteral("O Arquivo foi criado com sucesso.");
const QString kErroArquivo =
    QStringLiteral("Erro. O Arquivo não pode ser adequadamente criado. Por favor, verifique.");
const QString kSemBanco = QStringLiteral("Propriedade DatabaseName não preenchida!");
const QString kErroQuery = QStringLiteral("Problema na execução da Query!");

// Bytes gathered before each write to the file.
constexpr qsizetype kBloco = 256 * 1024;

// One column of the file: where its value comes from and how wide it is.
struct Coluna
{
    // Points into CamposDeExtracao, so that list must not change while a file is being written.
    const TCampoDeExtracao* campo;
    int indice;
    int largura; // fixed-width kind: the text is padded to it
};

// Lays out the lines of one kind of file.
class Linha
{
public:
    // Tabular files are delimited files with a fixed tab: a delimiter left over from another kind
    // is overridden here, so acrescenta needs no third case.
    Linha(TTipoExtracao tipo, const QString& delimitador) : m_tipo(tipo), m_delimitador(delimitador)
    {
        if (tipo == teTabular)
            m_delimitador = QStringLiteral("\t");
    }

    // Truncating instead of clearing keeps the allocated memory for the next record.
    void limpa() { m_texto.truncate(0); }
    void acrescenta(const QString& valor, int largura)
    {
        if (m_tipo == teEspacamentoFixo) {
            m_texto.append(ValorDeLarguraFixa(valor, largura));
            return;
        }
        // The delimiter follows every value, the last one too: a and b with ";" give "a";"b"; on
        // the line.
        m_texto.append(ValorEntreAspas(valor));
        m_texto.append(m_delimitador);
    }
    const QString& texto() const { return m_texto; }

private:
    TTipoExtracao m_tipo;
    QString m_delimitador;
    QString m_texto;
};

// The file, written through a save file so that a failure leaves an
// existing file as it was.
class Arquivo
{
public:
    // Throws util::ValidationError through Codificacao when the character set name cannot be used,
    // before the file is opened.
    Arquivo(const QString& caminho, const QString& codificacao)
        : m_arquivo(caminho), m_codificacao(codificacao)
    {
        // A flush happens only after a line has taken the buffer to kBloco or beyond, so the extra
        // 4096 bytes leave room for that last line without a reallocation.
        m_buffer.reserve(kBloco + 4096);
    }

    bool abre() { return m_arquivo.open(QIODevice::WriteOnly); }
    bool escreveLinha(const QString& linha)
    {
        m_codificacao.acrescenta(linha, m_buffer);
        m_buffer.append("\r\n", 2);
        // Below 262144 bytes nothing is written and the line counts as accepted; a disk error may
        // therefore surface only on a later line or in fecha.
        return m_buffer.size() < kBloco || descarrega();
    }
    // The remaining bytes must go out before the commit. If that write fails the commit is
    // skipped, and QSaveFile drops its temporary file when destroyed.
    bool fecha() { return descarrega() && m_arquivo.commit(); }

private:
    bool descarrega()
    {
        // A short write counts as a failure. With an empty buffer both sides are 0, so fecha also
        // works right after a flush.
        const bool ok = m_arquivo.write(m_buffer) == m_buffer.size();
        m_buffer.truncate(0);
        return ok;
    }

    QSaveFile m_arquivo;
    Codificacao m_codificacao;
    QByteArray m_buffer;
};

} // namespace

// The value a"b becomes "a""b", and an empty value becomes a pair of quotes. Line breaks stay
// inside the quotes; only the fixed-width kind removes them.
QString ValorEntreAspas(const QString& valor)
{
    const QChar aspas = QLatin1Char('"');
    if (!valor.contains(aspas))
        return aspas + valor + aspas;
    return aspas + QString(valor).replace(aspas, QLatin1String("\"\"")) + aspas;
}

// CR LF comes first in the pattern so that the pair becomes one space instead of two. Two LF in a
// row do give two spaces.
QString ValorNumaLinha(const QString& valor)
{
    // Every way a reader may end a line.
    static const QRegularExpression quebras(
        QStringLiteral("\\r\\n|[\\r\\n\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return QString(valor).replace(quebras, QStringLiteral(" "));
}

// Breaks are replaced before the length is measured, since CR LF shrinks by one character. With
// width 6, "abc" gets three spaces; text of 6 or more characters is returned uncut.
QString ValorDeLarguraFixa(const QString& valor, int largura)
{
    QString texto = ValorNumaLinha(valor);
    if (texto.size() < largura)
        texto.append(QString(largura - texto.size(), QLatin1Char(' ')));
    return texto;
}

// Asked both by the options window before it accepts and by GravaArquivoExtracao, which can run
// without that window. Delimiters of several characters pass.
QString ProblemaDoDelimitador(const QString& delimitador)
{
    if (delimitador.isEmpty())
        return QStringLiteral("Informe o delimitador dos campos.");
    if (delimitador.contains(QLatin1Char('"')) || delimitador.contains(QLatin1Char('\r')) ||
        delimitador.contains(QLatin1Char('\n')))
        return QStringLiteral(
            "O delimitador não pode conter aspas nem quebra de linha. Escolha outro.");
    return {};
}

// The default character set is read once, here; a later DefineCodificacaoPadrao does not reach a
// dialog that already exists.
TExtracaoBDDialog::TExtracaoBDDialog(QObject* parent)
    : QObject(parent), CodificacaoArquivo(CodificacaoPadrao())
{
}

TExtracaoBDDialog::~TExtracaoBDDialog() = default;

// An empty name gives an invalid database instead of Qt's default connection, and the false
// argument keeps the lookup from opening a closed connection.
QSqlDatabase TExtracaoBDDialog::database() const
{
    return DatabaseName.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(DatabaseName, false);
}

void TExtracaoBDDialog::setSQL(const QStringList& sql)
{
    const QString texto = sql.join(QLatin1Char('\n'));
    if (texto.trimmed().isEmpty() || sql == m_sql)
        return;
    // Stored before the connection is checked, so the text is kept even when the field list cannot
    // be rebuilt.
    m_sql = sql;
    if (DatabaseName.isEmpty() || !database().isValid()) {
        ui::MessageService::instance().plain(kSemBanco);
        return;
    }
    try {
        db::QueryDataSet q(database(), texto);
        localiza::AbreQueryVazia(&q);
        // Assigned only after the query has opened, so an error above leaves the previous list
        // whole. The old list goes in as the starting point for the new one.
        CamposDeExtracao = CamposParaQuery(CamposDeExtracao, NomesComoNoSQL(texto, q.fieldNames()));
    } catch (const db::DbError&) {
        ui::MessageService::instance().error(kErroQuery);
    } catch (const util::ValidationError&) {
        ui::MessageService::instance().error(kErroQuery);
    }
}

bool TExtracaoBDDialog::Execute()
{
    // The window edits copies, so returning early on a cancel leaves every choice here untouched.
    TExtracaoBDForm form(*this);
    if (ui::DialogRunner::instance().run(form) != QDialog::Accepted)
        return false;
    Delimitador = form.Delimitador();
    Opcoes = form.Opcoes();
    TipoExtracao = form.TipoExtracao();
    CamposDeExtracao = form.Campos();
    return true;
}

bool TExtracaoBDDialog::ExtraiParaArquivo()
{
    QString inicial = svd_InicialDir;
    // With folder /dados and name extr.txt the dialog proposes /dados/extr.txt. QDir::filePath
    // returns an absolute name unchanged, so a full path kept from an earlier run wins over the
    // folder.
    if (!svd_FileName.isEmpty())
        inicial = inicial.isEmpty() ? svd_FileName : QDir(inicial).filePath(svd_FileName);
    QString arquivo = ui::FileDialogProvider::instance().saveFileName(
        QStringLiteral("Salvar Arquivo de Extração"), inicial, svd_Filter);
    if (arquivo.isEmpty())
        return false;
    // Dots are removed from the default extension, so "txt" and ".txt" both turn extr into
    // extr.txt. A name that already has a suffix is left alone.
    if (!svd_DefaultExt.isEmpty() && QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1Char('.') + QString(svd_DefaultExt).remove(QLatin1Char('.'));
    svd_FileName = arquivo;
    return GravaArquivoExtracao(arquivo);
}

bool TExtracaoBDDialog::GravaArquivoExtracao(const QString& arquivo)
{
    if (TipoExtracao == teDelimitado) {
        const QString problema = ProblemaDoDelimitador(Delimitador);
        if (!problema.isEmpty()) {
            ui::MessageService::instance().error(problema);
            return false;
        }
    }
    // A FIFO, a device or a folder is refused before anything opens it, as a
    // file that cannot be created.
    if (!report::writableTarget(arquivo)) {
        ui::MessageService::instance().plain(kErroArquivo);
        return false;
    }
    const QSqlDatabase banco = database();
    const QString texto = TextoSQL();
    // The engine counts what the statement really returns (DISTINCT, UNION).
    const qlonglong total = db::ContaRegistros(banco, texto);
    qlonglong corrente = 0;
    // Without a handler these keep their initial values, so each line is written and nothing stops
    // the loop.
    bool imprimir = true;
    bool parar = false;
    auto progresso = [&] {
        if (OnProgress)
            OnProgress(*this, total, corrente, imprimir, parar);
    };

    db::QueryDataSet q(banco, texto);
    q.setFetchMode(db::FetchMode::Lazy);
    q.setPacketRows(2000);
    q.open();
    // Leaves before Arquivo is built, so an empty result neither creates nor replaces a file.
    if (q.isEmpty()) {
        ui::MessageService::instance().plain(kSemRegistros);
        return false;
    }

    std::vector<Coluna> colunas;
    for (const TCampoDeExtracao& c : std::as_const(CamposDeExtracao)) {
        if (!c.Active())
            continue;
        const int i = q.field(c.FieldName()).index();
        const db::FieldDef& def = q.fieldDef(i);
        // The width is taken from the display width or the field name, whichever is longer, plus
        // one separating space: display width 8 and a 10-letter name give 11.
        const int largura =
            std::max(def.effectiveDisplayWidth(), static_cast<int>(def.name.size())) + 1;
        colunas.push_back({&c, i, largura});
    }

    Arquivo saida(arquivo, CodificacaoArquivo);
    bool ok = saida.abre();
    Linha linha(TipoExtracao, Delimitador);
    // The titles pass through the same Linha as the values, so they get the same quoting,
    // delimiter or padding.
    if (ok && Opcoes.testFlag(oeLinhaTitulo)) {
        progresso();
        if (imprimir) {
            for (const Coluna& col : colunas)
                linha.acrescenta(col.campo->Title, col.largura);
            ok = saida.escreveLinha(linha.texto());
        }
    }
    QString valor;
    // A stop asked for in progresso takes effect at the next test: the current record is still
    // written if imprimir is true, and the rows so far are committed as the file.
    while (ok && !q.eof() && !parar) {
        ++corrente;
        progresso();
        if (imprimir) {
            linha.limpa();
            for (const Coluna& col : colunas) {
                const db::Field f = q.field(col.indice);
                valor = f.asString();
                // The handler may replace the text; quoting and padding come afterwards, so it
                // works on the plain value.
                if (col.campo->OnGetText)
                    col.campo->OnGetText(*col.campo, valor, f);
                linha.acrescenta(valor, col.largura);
            }
            ok = saida.escreveLinha(linha.texto());
        }
        // Runs for skipped records too, so corrente counts the rows read, not the lines written.
        q.next();
    }
    // The short circuit matters: after a failed line fecha must not run, or its commit would
    // replace the target with an incomplete file.
    ok = ok && saida.fecha();
    if (!ok) {
        ui::MessageService::instance().plain(kErroArquivo);
        return false;
    }
    ui::MessageService::instance().plain(kSucesso);
    return true;
}

} // namespace extracao
