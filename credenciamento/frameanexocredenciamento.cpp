#include "credenciamento/frameanexocredenciamento.h"

#include "credenciamento/campos.h"
#include "frame/diversasutils.h"
#include "frame/servidordocumentos.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/dialect.h"
#include "platform/db/rowstore.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/net/ftpclient.h"
#include "platform/ui/binding.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/opener.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_frameanexocredenciamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace credenciamento {

namespace {

const QString kDenominacao = QStringLiteral("DenominacaoAnexo");
const QString kOriginal = QStringLiteral("NomeArquivoOriginal");
const QString kDocumento = QStringLiteral("NomeArquivoDocumento");
const QString kDiretorio = QStringLiteral("DiretorioArquivoDocumento");
const QString kIPServidor = QStringLiteral("EnderecoIPArquivoDocumento");
const QString kIPEstacao = QStringLiteral("EnderecoIPUltimaAtu");
const QString kDataAtu = QStringLiteral("DataUltimaAtu");
const QString kUsuarioAtu = QStringLiteral("UsuarioUltimaAtu");

const QStringList& colunas()
{
    static const QStringList c = {kCodigo,    kDataSolicitacao, kNrSeq,     kDenominacao,
                                  kOriginal,  kDocumento,       kDiretorio, kIPServidor,
                                  kIPEstacao, kDataAtu,         kUsuarioAtu};
    return c;
}

db::FieldDef campoOculto(const QString& nome, db::FieldType tipo = db::FieldType::String)
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.visible = false;
    return f;
}

// The value a row keeps, to write it again: a text stored in other bytes
// than UTF-8 (migrated from a Latin-1 system) as those bytes.
QVariant comoGuardado(const db::Field& campo)
{
    if (campo.type() == db::FieldType::String) {
        const QUtf8StringView bytes = campo.asUtf8();
        if (!bytes.isNull() && !bytes.isValidUtf8())
            return QVariant::fromValue(
                db::detail::StoredText{QByteArray(bytes.data(), bytes.size())});
    }
    return campo.value();
}

// An empty text is stored as no value.
QVariant ouNulo(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Whether a row of either attachment table names the stored document.
bool nomeEmUso(const QSqlDatabase& base, const QString& nome)
{
    return db::selectValue(
               base,
               QStringLiteral("SELECT 1 FROM ANEXOSOLCREDENCIAMENTO WHERE NomeArquivoDocumento = "
                              ":Nome UNION SELECT 1 FROM DILIGENCIAANEXOSOLCREDENCIAMEN WHERE "
                              "NomeArquivoDocumento = :Nome"),
               {{QStringLiteral("Nome"), nome}})
        .isValid();
}

// Only a short plain extension is kept: anything else could carry
// characters the server's folder should never see.
QString extensaoGuardada(const QString& nomeOriginal)
{
    static const QRegularExpression extensao(QStringLiteral("\\.[A-Za-z0-9]{1,5}$"));
    const QRegularExpressionMatch m = extensao.match(nomeOriginal);
    return m.hasMatch() ? m.captured(0) : QString();
}

// The frame stays disabled while the save works on its list.
class AnexosDesabilitados
{
public:
    explicit AnexosDesabilitados(QWidget* frame) : m_frame(frame) { m_frame->setEnabled(false); }
    ~AnexosDesabilitados() { m_frame->setEnabled(true); }
    AnexosDesabilitados(const AnexosDesabilitados&) = delete;
    AnexosDesabilitados& operator=(const AnexosDesabilitados&) = delete;

private:
    QWidget* m_frame;
};

// Ends the upload session however the loop ends.
struct SessaoEnvio
{
    ~SessaoEnvio() { frame::DesconectaServidorDocumentos(); }
};

// Why a chosen file could not be read, in the person's words.
QString motivoDaLeitura(const QString& caminho)
{
    const QFileInfo arquivo(caminho);
    if (!arquivo.exists())
        return QStringLiteral("o arquivo não foi encontrado");
    if (!arquivo.isReadable())
        return QStringLiteral("não há permissão para ler o arquivo");
    return QStringLiteral("o arquivo não pôde ser lido");
}

} // namespace

// Follows the request dataset: a new edit reads the list again.
class TFrameAnexoCredenciamento::Vigia : public db::DataSetObserver
{
public:
    explicit Vigia(TFrameAnexoCredenciamento& frame) : m_frame(frame) {}
    void stateChanged(db::DataSet&) override { m_frame.solicitacaoMudouDeEstado(); }
    void dataSetDestroyed(db::DataSet&) override
    {
        m_frame.m_solicitacao = nullptr;
        m_frame.atualizaBotoes();
    }
    db::DataSetState anterior = db::DataSetState::Inactive;

private:
    TFrameAnexoCredenciamento& m_frame;
};

TFrameAnexoCredenciamento::TFrameAnexoCredenciamento(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrameAnexoCredenciamento>()),
      m_vigia(std::make_unique<Vigia>(*this))
{
    dsAnexo.setParent(this);
    dsAnexo.setObjectName(QStringLiteral("dsAnexo"));
    ui->setupUi(this);

    for (const QString& c : colunas()) {
        db::FieldDef f = campoOculto(c);
        if (c == kCodigo || c == kNrSeq || c == kUsuarioAtu)
            f.type = db::FieldType::Integer;
        else if (c == kDataSolicitacao || c == kDataAtu)
            f.type = db::FieldType::DateTime;
        if (c == kOriginal) {
            f.visible = true;
            f.displayLabel = QStringLiteral("Anexo - Duplo clique para abrir o arquivo");
            // The list shares its row with the document's text: a column as
            // wide as its heading keeps the hint in sight.
            f.displayWidth = int(f.displayLabel.size());
        }
        if (c == kDenominacao)
            f.caption = QStringLiteral("Conteúdo do Documento");
        QueryAnexo.addField(f);
    }
    QueryAnexo.setCachedUpdates(true);
    QueryAnexo.events().updateRecord = [this](db::DataSet& q, db::UpdateKind tipo) {
        return aplica(q, tipo);
    };
    dsAnexo.setDataSet(&QueryAnexo);
    ui->DBGridAnexo->setDataSource(&dsAnexo);
    // The list shares its row with the document's text: it keeps room for
    // its column whole, beside the rows' numbers and the scroll bar.
    connect(ui->DBGridAnexo->model(), &QAbstractItemModel::modelReset, this, [this] {
        ui::DBGrid* grade = ui->DBGridAnexo;
        grade->setMinimumWidth(
            grade->horizontalHeader()->length() + grade->verticalHeader()->sizeHint().width() +
            grade->verticalScrollBar()->sizeHint().width() + 2 * grade->frameWidth());
    });
    ui::bindControls(*this);

    ui::onClick(ui->BtnInserirAnexo, this, &TFrameAnexoCredenciamento::InserirAnexoClick);
    ui::onClick(ui->BtnExcluirAnexo, this, &TFrameAnexoCredenciamento::ExcluirAnexoClick);
    connect(ui->DBGridAnexo, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { AbreAnexoClick(); }));
    atualizaBotoes();
}

TFrameAnexoCredenciamento::~TFrameAnexoCredenciamento()
{
    ui::detachChildren(*this);
    if (m_solicitacao)
        m_solicitacao->removeObserver(m_vigia.get());
}

void TFrameAnexoCredenciamento::SetDataBase(const QSqlDatabase& database,
                                            const QString& codPessoaUsuario)
{
    m_db = database;
    m_usuario = codPessoaUsuario;
    QueryAnexo.setDatabase(database);
    QueryAnexo.setSql(
        QStringLiteral(
            "SELECT CodSolCredenciamento, DataSolicitacao, NrSeq, DenominacaoAnexo, "
            "NomeArquivoOriginal, NomeArquivoDocumento, DiretorioArquivoDocumento, "
            "EnderecoIPArquivoDocumento, EnderecoIPUltimaAtu, DataUltimaAtu, UsuarioUltimaAtu "
            "FROM ANEXOSOLCREDENCIAMENTO WHERE CodSolCredenciamento = :CodSolCredenciamento AND "
            "%1 ORDER BY NrSeq")
            .arg(db::Dialect::of(database).sameInstant(QStringLiteral("DataSolicitacao"),
                                                       QStringLiteral(":DataSolicitacao"))));
}

void TFrameAnexoCredenciamento::SetDataSet(db::DataSet* solicitacao)
{
    if (m_solicitacao)
        m_solicitacao->removeObserver(m_vigia.get());
    m_solicitacao = solicitacao;
    if (m_solicitacao) {
        m_solicitacao->addObserver(m_vigia.get());
        m_vigia->anterior = m_solicitacao->state();
    }
    atualizaBotoes();
}

bool TFrameAnexoCredenciamento::escrevendo() const
{
    return m_solicitacao && (m_solicitacao->state() == db::DataSetState::Edit ||
                             m_solicitacao->state() == db::DataSetState::Insert);
}

void TFrameAnexoCredenciamento::atualizaBotoes()
{
    const bool ativo = escrevendo() && !m_salvando;
    ui->BtnInserirAnexo->setEnabled(ativo);
    ui->BtnExcluirAnexo->setEnabled(ativo);
    dsAnexo.setAutoEdit(ativo);
}

void TFrameAnexoCredenciamento::solicitacaoMudouDeEstado()
{
    if (!m_solicitacao)
        return;
    const db::DataSetState agora = m_solicitacao->state();
    const bool comecou = m_vigia->anterior == db::DataSetState::Browse &&
                         (agora == db::DataSetState::Edit || agora == db::DataSetState::Insert);
    m_vigia->anterior = agora;
    // A save going back to edit after a failure keeps what the person chose.
    const bool pendente = QueryAnexo.isActive() && (QueryAnexo.updatesPending() ||
                                                    QueryAnexo.state() != db::DataSetState::Browse);
    if (comecou && !m_salvando && !pendente) {
        CancelaAnexos();
        if (agora == db::DataSetState::Insert || !QueryAnexo.isActive())
            abreVazia();
        else
            QueryAnexo.reopen();
    }
    atualizaBotoes();
}

// A new request has no documents yet.
void TFrameAnexoCredenciamento::abreVazia()
{
    QueryAnexo.close();
    QueryAnexo.setParam(kCodigo, QVariant());
    QueryAnexo.setParam(kDataSolicitacao, QVariant());
    QueryAnexo.open();
}

void TFrameAnexoCredenciamento::AbreAnexos(qlonglong codSolCredenciamento,
                                           const QDateTime& dataSolicitacao)
{
    FechaAnexos();
    QueryAnexo.setParam(kCodigo, codSolCredenciamento);
    QueryAnexo.setParam(kDataSolicitacao, dataSolicitacao);
    QueryAnexo.open();
}

void TFrameAnexoCredenciamento::FechaAnexos()
{
    CancelaAnexos();
    QueryAnexo.close();
}

void TFrameAnexoCredenciamento::CancelaAnexos()
{
    if (QueryAnexo.isActive()) {
        if (QueryAnexo.state() != db::DataSetState::Browse)
            QueryAnexo.cancel();
        QueryAnexo.cancelUpdates();
    }
    m_locais.clear();
    m_aRemover.clear();
    m_linhas.clear();
}

bool TFrameAnexoCredenciamento::ConsisteAnexo(QWidget*& controle, QString& mensagem)
{
    if (!QueryAnexo.isActive())
        return true;
    if (!dsAnexo.updateRecord())
        return false;
    if (QueryAnexo.state() != db::DataSetState::Browse) {
        if (!QueryAnexo.field(kDenominacao).asString().trimmed().isEmpty())
            QueryAnexo.post();
    }
    ui->DBGridAnexo->setEnabled(false);
    const db::Bookmark atual = QueryAnexo.bookmark();
    bool passou = true;
    if (QueryAnexo.state() == db::DataSetState::Browse) {
        for (QueryAnexo.first(); !QueryAnexo.eof(); QueryAnexo.next())
            if (QueryAnexo.field(kDenominacao).asString().trimmed().isEmpty()) {
                passou = false;
                break;
            }
    } else {
        passou = false; // the row being written has no description
    }
    ui->DBGridAnexo->setEnabled(true);
    if (!passou) {
        controle = ui->DBRichEditConteudo;
        mensagem = QStringLiteral("Campo 'Conteúdo do Documento' deve ser preenchido! Verifique.");
        return false;
    }
    if (atual.isValid())
        QueryAnexo.gotoBookmark(atual);
    return true;
}

QString TFrameAnexoCredenciamento::MontaNomeAnexo(const QString& nomeOriginal,
                                                  qlonglong codSolCredenciamento,
                                                  const QDate& dataSolicitacao, int nrSeq,
                                                  int nrSeqDiligencia)
{
    return QStringLiteral("Anexo-%1-%2-%3-%4%5")
        .arg(codSolCredenciamento)
        .arg(dataSolicitacao.toString(QStringLiteral("ddMMyyyy")))
        .arg(nrSeq)
        .arg(nrSeqDiligencia)
        .arg(extensaoGuardada(nomeOriginal));
}

void TFrameAnexoCredenciamento::InserirAnexoClick()
{
    if (!escrevendo() || m_salvando)
        return;
    if (!QueryAnexo.isActive())
        abreVazia();
    if (!dsAnexo.updateRecord())
        return;
    if (QueryAnexo.state() != db::DataSetState::Browse) {
        if (QueryAnexo.field(kDenominacao).asString().trimmed().isEmpty()) {
            ui::msg().information(QStringLiteral("'Conteúdo do Documento' deve ser preenchido!"));
            return;
        }
        QueryAnexo.post();
    }
    QueryAnexo.append();
    const QString caminho = ui::FileDialogProvider::instance().openFileName(
        QStringLiteral("Abrir"), QString(),
        QStringLiteral(".doc (*.doc);;.html (*.html);;.pdf (*.pdf);;.txt (*.txt);;.rtf (*.rtf);;"
                       ".jpg (*.jpg);;Todos Arquivos (*.doc *.pdf *.txt *.html *.rtf *.jpg)"));
    if (caminho.isEmpty()) {
        QueryAnexo.cancel();
        return;
    }
    const QFileInfo arquivo(caminho);
    try {
        QueryAnexo.field(kOriginal).setValue(arquivo.fileName());
    } catch (...) {
        QueryAnexo.cancel();
        throw;
    }
    m_locais.insert(QueryAnexo.bookmark().id, arquivo.absoluteFilePath());
    ui->DBRichEditConteudo->setFocus();
}

void TFrameAnexoCredenciamento::ExcluirAnexoClick()
{
    if (!escrevendo() || m_salvando)
        return;
    if (!QueryAnexo.isActive() || QueryAnexo.isEmpty()) {
        ui::msg().information(QStringLiteral("Não há registro para excluir!"));
        return;
    }
    if (!ui::msg().question(QStringLiteral("Confirmar exclusão?")))
        return;
    // A row being written is dropped; one being changed goes as it was read.
    if (QueryAnexo.state() == db::DataSetState::Edit)
        QueryAnexo.cancel();
    // The file leaves the server only once the removal is saved.
    const QString guardado = QueryAnexo.field(kDocumento).asString();
    if (!guardado.isEmpty() && QueryAnexo.state() == db::DataSetState::Browse &&
        QueryAnexo.updateStatus() != db::UpdateStatus::Inserted && !m_aRemover.contains(guardado))
        m_aRemover.append(guardado);
    m_locais.remove(QueryAnexo.bookmark().id);
    QueryAnexo.deleteRecord();
}

void TFrameAnexoCredenciamento::AbreAnexoClick()
{
    if (!QueryAnexo.isActive() || QueryAnexo.isEmpty())
        return;
    const QString guardado = QueryAnexo.field(kDocumento).asString();
    if (!guardado.isEmpty()) {
        try {
            if (frame::AbreDocumento(guardado))
                return;
        } catch (const net::FtpError&) {
            // The copy on the workstation, when there is one, is opened instead.
        }
    }
    const QString local = m_locais.value(QueryAnexo.bookmark().id);
    if (local.isEmpty() || !QFileInfo(local).isFile()) {
        ui::msg().information(QStringLiteral("O arquivo não foi encontrado!"));
        return;
    }
    frame::VerificaTipoDocumento(QFileInfo(local).fileName());
    if (!ui::Opener::instance().openFile(local))
        ui::msg().information(QStringLiteral("O arquivo não foi encontrado!"));
}

void TFrameAnexoCredenciamento::Salvar(qlonglong codSolCredenciamento, int nrSeqDiligencia,
                                       const QDateTime& dataSolicitacao)
{
    grava(codSolCredenciamento, codSolCredenciamento, nrSeqDiligencia, dataSolicitacao, false);
}

void TFrameAnexoCredenciamento::SalvarAlteracao(qlonglong solOrigem, qlonglong codSolCredenciamento,
                                                const QDateTime& dataSolicitacao,
                                                int nrSeqDiligencia)
{
    grava(solOrigem, codSolCredenciamento, nrSeqDiligencia, dataSolicitacao, true);
}

QString TFrameAnexoCredenciamento::nomeGuardado(qlonglong codBusca, const QString& nomeOriginal)
{
    return db::selectValue(
               m_db,
               QStringLiteral("SELECT NomeArquivoDocumento FROM ANEXOSOLCREDENCIAMENTO "
                              "WHERE CodSolCredenciamento = :Cod AND "
                              "NomeArquivoOriginal = :Nome AND "
                              "NomeArquivoDocumento IS NOT NULL "
                              "ORDER BY DataSolicitacao, NrSeq LIMIT 1"),
               {{QStringLiteral("Cod"), codBusca}, {QStringLiteral("Nome"), nomeOriginal}})
        .toString();
}

// The running number gives the name; one that a stored row or another row of
// this list still names (a removal renumbers the rows) would replace that
// document, so the next free number is taken.
QString TFrameAnexoCredenciamento::nomeLivre(const QString& nomeOriginal,
                                             qlonglong codSolCredenciamento,
                                             const QDate& dataSolicitacao, int nrSeq,
                                             int nrSeqDiligencia, const QStringList& usados)
{
    for (int n = nrSeq;; ++n) {
        const QString nome =
            MontaNomeAnexo(nomeOriginal, codSolCredenciamento, dataSolicitacao, n, nrSeqDiligencia);
        if (usados.contains(nome) || m_aRemover.contains(nome))
            continue;
        if (!nomeEmUso(m_db, nome))
            return nome;
    }
}

void TFrameAnexoCredenciamento::EnviaAnexos(qlonglong codBusca)
{
    retiraEnviados();
    m_ipServidor.clear();
    if (!QueryAnexo.isActive())
        return;
    // The save is under way until it is concluded or undone.
    m_salvando = true;
    atualizaBotoes();
    const AnexosDesabilitados desabilitados(this);
    if (QueryAnexo.state() != db::DataSetState::Browse)
        QueryAnexo.post();
    // The documents chosen here that the request does not hold yet.
    struct Envio
    {
        quint64 linha;
        QString original;
        QString caminho;
    };
    QList<Envio> envios;
    for (QueryAnexo.first(); !QueryAnexo.eof(); QueryAnexo.next()) {
        const quint64 linha = QueryAnexo.bookmark().id;
        const QString caminho = m_locais.value(linha);
        const QString original = QueryAnexo.field(kOriginal).asString();
        if (caminho.isEmpty() || (codBusca && !nomeGuardado(codBusca, original).isEmpty()))
            continue;
        envios.append({linha, original, caminho});
    }
    if (envios.isEmpty())
        return;
    SessaoEnvio sessao;
    if (!frame::ConectaServidorDocumentos())
        throw util::ValidationError(
            QStringLiteral("Não foi possível conectar com o servidor de ftp da Qorva!"),
            util::ValidationError::Severity::Warning);
    m_ipServidor = frame::EnderecoIPServidorDocumentos();
    for (const Envio& e : std::as_const(envios)) {
        // Read once: what is sent is what was read, whatever happens to the
        // file on the disk meanwhile.
        QFile arquivo(e.caminho);
        QByteArray conteudo;
        if (arquivo.open(QIODevice::ReadOnly))
            conteudo = arquivo.readAll();
        if (!arquivo.isOpen() || arquivo.error() != QFileDevice::NoError)
            throw util::ValidationError(
                QStringLiteral("Não foi possível ler o documento \"%1\" (%2): %3. Nada foi "
                               "gravado; escolha o arquivo de novo e salve.")
                    .arg(e.original, QDir::toNativeSeparators(e.caminho),
                         motivoDaLeitura(e.caminho)));
        const QString enviado =
            QStringLiteral("Envio-%1%2")
                .arg(QString::number(QRandomGenerator::global()->generate64(), 36),
                     extensaoGuardada(e.original));
        try {
            frame::EnviaDocumentoConferido(conteudo, enviado, e.original);
        } catch (const net::FtpError& erro) {
            throw util::ValidationError(
                QStringLiteral("O documento \"%1\" não foi guardado no servidor de documentos: "
                               "%2 Nada foi gravado; salve novamente quando o servidor "
                               "responder.")
                    .arg(e.original, erro.message()),
                util::ValidationError::Severity::Warning);
        }
        m_enviados.insert(e.linha, enviado);
        m_tamanhos.insert(enviado, conteudo.size());
    }
}

void TFrameAnexoCredenciamento::grava(qlonglong codBusca, qlonglong codSolCredenciamento,
                                      int nrSeqDiligencia, const QDateTime& dataSolicitacao,
                                      bool alteracao)
{
    m_salvando = true;
    m_alteracao = alteracao;
    m_linhas.clear();
    m_aRenomear.clear();
    NrSeqDiligenciaAtual = nrSeqDiligencia;
    atualizaBotoes();
    if (!QueryAnexo.isActive())
        return;
    const AnexosDesabilitados desabilitados(this);
    if (QueryAnexo.state() != db::DataSetState::Browse)
        QueryAnexo.post();
    const QDate dia = dataSolicitacao.date();
    const QDateTime semHora(dia, QTime(0, 0));
    const QString diretorio = frame::PastaServidorDocumentos().mid(1);
    const QString ipEstacao = frame::EnderecoIPLocal();
    const QDateTime agora = db::Clock::instance().now();
    QStringList usados;
    int n = 0;
    for (QueryAnexo.first(); !QueryAnexo.eof(); QueryAnexo.next()) {
        ++n;
        const quint64 linha = QueryAnexo.bookmark().id;
        const QString original = QueryAnexo.field(kOriginal).asString();
        // A document already stored for the request is not sent again.
        QString guardado = original.isEmpty() ? QString() : nomeGuardado(codBusca, original);
        bool comArquivo = !guardado.isEmpty();
        bool mantem = false;
        if (guardado.isEmpty() && m_locais.contains(linha)) {
            const QString enviado = m_enviados.value(linha);
            if (enviado.isEmpty())
                throw util::ValidationError(
                    QStringLiteral("O documento \"%1\" não está mais guardado para a "
                                   "solicitação e não foi enviado. Nada foi gravado; salve "
                                   "novamente.")
                        .arg(original),
                    util::ValidationError::Severity::Warning);
            guardado = nomeLivre(original, codSolCredenciamento, dia, n, nrSeqDiligencia, usados);
            m_aRenomear.append({enviado, guardado, original, m_tamanhos.value(enviado)});
            comArquivo = true;
        } else if (guardado.isEmpty()) {
            // No file to send (a row added by hand in the administrative
            // view): the row keeps what it names, as stored.
            guardado = QueryAnexo.field(kDocumento).asString();
            mantem = !guardado.isEmpty();
        }
        if (!guardado.isEmpty())
            usados.append(guardado);
        QueryAnexo.edit();
        QueryAnexo.field(kDataSolicitacao).setValue(semHora);
        if (!mantem)
            QueryAnexo.field(kDocumento).setValue(ouNulo(guardado));
        QueryAnexo.field(kNrSeq).setValue(n);
        QueryAnexo.field(kCodigo).setValue(codSolCredenciamento);
        QueryAnexo.field(kUsuarioAtu).setValue(ouNulo(m_usuario));
        QueryAnexo.field(kDataAtu).setValue(agora);
        QueryAnexo.field(kIPEstacao).setValue(ouNulo(ipEstacao));
        if (comArquivo) {
            if (!m_ipServidor.isEmpty())
                QueryAnexo.field(kIPServidor).setValue(m_ipServidor);
            QueryAnexo.field(kDiretorio).setValue(diretorio);
        }
        QueryAnexo.post();
    }
    QueryAnexo.applyUpdates();
    gravaLinhas();
}

// The old rows go first; the rows of the list are written once all are gone.
db::UpdateAction TFrameAnexoCredenciamento::aplica(db::DataSet& q, db::UpdateKind tipo)
{
    // A list carried over from an origin request leaves the origin's rows alone.
    // The old row goes only as it was read: another desk's change or removal
    // of it refuses the save.
    if (tipo != db::UpdateKind::Insert && !m_alteracao) {
        const db::RowAsRead lida = q.rowAsRead(QStringLiteral("ANEXOSOLCREDENCIAMENTO"),
                                               {kCodigo, kDataSolicitacao, kNrSeq});
        db::execOneRow(m_db,
                       QStringLiteral("DELETE FROM ANEXOSOLCREDENCIAMENTO WHERE ") + lida.asRead,
                       lida.params);
    }
    if (tipo != db::UpdateKind::Delete) {
        db::Params linha;
        for (const QString& c : colunas())
            linha.insert(c, comoGuardado(q.field(c)));
        m_linhas.append(linha);
    }
    return db::UpdateAction::Applied;
}

void TFrameAnexoCredenciamento::gravaLinhas()
{
    std::sort(m_linhas.begin(), m_linhas.end(), [](const db::Params& a, const db::Params& b) {
        return a.value(kNrSeq).toLongLong() < b.value(kNrSeq).toLongLong();
    });
    const QString insere =
        QStringLiteral("INSERT INTO ANEXOSOLCREDENCIAMENTO (%1) VALUES (:%2)")
            .arg(colunas().join(QStringLiteral(", ")), colunas().join(QStringLiteral(", :")));
    for (const db::Params& linha : std::as_const(m_linhas)) {
        db::exec(m_db, insere, linha);
        // A row naming no document (added by hand) lists nothing for the turn.
        if (NrSeqDiligenciaAtual == 0 || linha.value(kDocumento).isNull())
            continue;
        // Listed for the turn after the turn's last document.
        const db::Params turno = {{QStringLiteral("Cod"), linha.value(kCodigo)},
                                  {QStringLiteral("Turno"), NrSeqDiligenciaAtual}};
        const qlonglong proximo =
            db::maxValue(m_db, QStringLiteral("DILIGENCIAANEXOSOLCREDENCIAMEN"),
                         QStringLiteral("NrSeqDiligenciaAnexoSolCredenc"),
                         QStringLiteral("CodSolCredenciamento = :Cod AND "
                                        "NrSeqDiligenciaCredenciamento = :Turno"),
                         turno) +
            1;
        db::exec(m_db,
                 QStringLiteral("INSERT INTO DILIGENCIAANEXOSOLCREDENCIAMEN (CodSolCredenciamento, "
                                "NrSeqDiligenciaCredenciamento, NrSeqDiligenciaAnexoSolCredenc, "
                                "DataSolicitacao, NrSeqAnexoSolCredenciamento, DenominacaoAnexo, "
                                "EnderecoIPArquivoDocumento, DiretorioArquivoDocumento, "
                                "NomeArquivoDocumento, NomeArquivoOriginal) VALUES (:Cod, :Turno, "
                                ":Proximo, :DataSolicitacao, :NrSeq, :DenominacaoAnexo, "
                                ":EnderecoIPArquivoDocumento, :DiretorioArquivoDocumento, "
                                ":NomeArquivoDocumento, :NomeArquivoOriginal)"),
                 {{QStringLiteral("Cod"), linha.value(kCodigo)},
                  {QStringLiteral("Turno"), NrSeqDiligenciaAtual},
                  {QStringLiteral("Proximo"), proximo},
                  {kDataSolicitacao, linha.value(kDataSolicitacao)},
                  {kNrSeq, linha.value(kNrSeq)},
                  {kDenominacao, linha.value(kDenominacao)},
                  {kIPServidor, linha.value(kIPServidor)},
                  {kDiretorio, linha.value(kDiretorio)},
                  {kDocumento, linha.value(kDocumento)},
                  {kOriginal, linha.value(kOriginal)}});
    }
}

void TFrameAnexoCredenciamento::SalvamentoConcluido()
{
    m_salvando = false;
    m_linhas.clear();
    if (QueryAnexo.isActive())
        QueryAnexo.commitUpdates();
    daNomesGuardados();
    // Sent for a row that took a document stored meanwhile: nothing names it.
    retiraEnviados();
    const QStringList aRemover = std::exchange(m_aRemover, {});
    for (const QString& nome : aRemover) {
        if (nomeEmUso(m_db, nome))
            continue;
        // Best effort: the save stands whether or not the server lets the file go.
        try {
            frame::ExcluiDocumento(nome);
        } catch (const std::exception&) {
        }
    }
    atualizaBotoes();
}

// After the commit each document sent takes its stored name. A rename that
// failed may have been done with its answer lost: the server is asked which
// name holds the file (the one of the size sent) and one still under its
// sent name is renamed again. One the server keeps refusing stays where it
// is and its rows are made to name it so; the person is told, as for a
// document found under neither name.
void TFrameAnexoCredenciamento::daNomesGuardados()
{
    const QList<Renomeacao> aRenomear = std::exchange(m_aRenomear, {});
    QList<std::pair<QString, QString>> ficam;
    QStringList avisos;
    for (const Renomeacao& r : aRenomear) {
        m_enviados.remove(m_enviados.key(r.enviado));
        m_tamanhos.remove(r.enviado);
        switch (daNomeGuardado(r)) {
        case Onde::Guardado:
            break;
        case Onde::Enviado:
            ficam.append({r.enviado, r.guardado});
            avisos << QStringLiteral("O documento \"%1\" foi gravado, mas o servidor de "
                                     "documentos não lhe deu o nome \"%2\": ele continua "
                                     "guardado como \"%3\".")
                          .arg(r.original, r.guardado, r.enviado);
            break;
        case Onde::Nenhum:
            avisos << QStringLiteral("O documento \"%1\" não está no servidor de documentos, nem "
                                     "como \"%2\" nem como \"%3\": anexe-o novamente.")
                          .arg(r.original, r.guardado, r.enviado);
            break;
        case Onde::Desconhecido:
            avisos << QStringLiteral("Não foi possível confirmar no servidor de documentos o nome "
                                     "do documento \"%1\": procure-o como \"%2\" ou como "
                                     "\"%3\".")
                          .arg(r.original, r.guardado, r.enviado);
            break;
        }
    }
    if (!ficam.isEmpty())
        ui::reportErrors([&] {
            db::save(m_db, [&] {
                // Written without the check: a rule's effect inside the save:
                // the attachment rows and listings that name the stored name
                // the save just committed chose free, where no document is,
                // made to name where the document is; only that name is set,
                // and only where it is still that name.
                for (const auto& [enviado, guardado] : std::as_const(ficam))
                    for (const char* tabela :
                         {"ANEXOSOLCREDENCIAMENTO", "DILIGENCIAANEXOSOLCREDENCIAMEN"})
                        db::exec(m_db,
                                 QStringLiteral("UPDATE %1 SET NomeArquivoDocumento = :Enviado "
                                                "WHERE NomeArquivoDocumento = :Guardado")
                                     .arg(QLatin1String(tabela)),
                                 {{QStringLiteral("Enviado"), enviado},
                                  {QStringLiteral("Guardado"), guardado}});
            });
        });
    if (!avisos.isEmpty())
        ui::msg().warning(avisos.join(QLatin1Char('\n')));
}

TFrameAnexoCredenciamento::Onde TFrameAnexoCredenciamento::daNomeGuardado(const Renomeacao& r)
{
    const auto renomeia = [&r] {
        try {
            return frame::RenomeiaDocumento(r.enviado, r.guardado);
        } catch (const std::exception&) {
            return false;
        }
    };
    // A rename removes the sent name: a file still under it was not renamed,
    // whatever an older file under the stored name may be.
    const auto onde = [&r] {
        try {
            if (frame::TamanhoDocumento(r.enviado) == r.tamanho)
                return Onde::Enviado;
            if (frame::TamanhoDocumento(r.guardado) == r.tamanho)
                return Onde::Guardado;
            return Onde::Nenhum;
        } catch (const std::exception&) {
            return Onde::Desconhecido;
        }
    };
    // The first rename, and one more when the file is found unrenamed.
    Onde agora = Onde::Enviado;
    for (int tentativa = 0; tentativa < 2 && agora == Onde::Enviado; ++tentativa) {
        if (renomeia())
            return Onde::Guardado;
        agora = onde();
    }
    return agora;
}

void TFrameAnexoCredenciamento::SalvamentoDesfeito()
{
    m_salvando = false;
    m_linhas.clear();
    m_aRenomear.clear();
    retiraEnviados();
    atualizaBotoes();
}

// Documents sent by a save that did not last; best effort, the rollback
// stands anyway.
void TFrameAnexoCredenciamento::retiraEnviados()
{
    const QHash<quint64, QString> enviados = std::exchange(m_enviados, {});
    m_tamanhos.clear();
    for (const QString& nome : enviados) {
        try {
            frame::ExcluiDocumento(nome);
        } catch (const std::exception&) {
        }
    }
}

} // namespace credenciamento
