/*
 * Shows a report while it is being built, with controls to page, zoom, print and export it.
 * setRelatorio starts a ReportRun whose signals drive the preview: pageAvailable appends pages to
 * m_documento, progress moves the bar, and done enables the printing and saving buttons. Viewing,
 * printing and exporting all read m_documento, so they work with the pages copied so far. A change
 * of orientation edits the report and passes through setRelatorio again, which discards the old
 * pages. Zoom choices are kept in an INI file whose path is shared by all previews.
 */
#include "frame/previewbase.h"

#include "frame/glifos.h"
#include "frame/relatoriopadrao.h"
#include "platform/report/exports.h"
#include "platform/report/pageview.h"
#include "platform/report/report.h"
#include "platform/report/run.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/printdialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace frame {

namespace {

// One path for all previews, held in a function-local static so that it is constructed on first
// use. It is empty until defineArquivoEstado sets it.
QString& caminhoEstado()
{
    static QString caminho;
    return caminho;
}

// The save dialog's filters in the order of their formats; the report file is proposed.
enum class Formato { Texto, Relatorio, Html, Pdf };
// The position in this list is the numeric value of Formato, and kExtensoes follows the same
// order: Html is 2 in all three. A new format must be inserted at the same place in each.
const QStringList kFiltrosSalvar{
    QStringLiteral("Texto (*.txt)"), QStringLiteral("Arq. Visualizável no Sistema (*.qrf)"),
    QStringLiteral("HTML (*.html *.htm)"), QStringLiteral("PDF (*.pdf)")};
const QStringList kExtensoes{QStringLiteral("txt"), QStringLiteral("qrf"), QStringLiteral("html"),
                             QStringLiteral("pdf")};

// The chosen filter decides; without one (a dialog that does not tell) the name's suffix does.
Formato formatoEscolhido(const QString& filtro, const QString& sufixo)
{
    // An unknown filter with suffix "htm" gives 2, Html, since kExtensoes lists only "html"; "pdf"
    // gives 3. An unknown suffix such as "doc" gives -1 and falls back to the report file.
    qsizetype i = kFiltrosSalvar.indexOf(filtro);
    if (i < 0)
        i = sufixo == QLatin1String("htm") ? 2 : kExtensoes.indexOf(sufixo);
    return i < 0 ? Formato::Relatorio : static_cast<Formato>(i);
}

// Names a few of the files and counts the rest, so that the box stays readable.
QString perguntaSubstituir(const QStringList& arquivos)
{
    // The list must not be empty; the caller asks only when a file exists. Seven files show five
    // names and then " e outros 2", while two to five are all named.
    if (arquivos.size() == 1)
        return QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(arquivos[0]);
    constexpr int kMostrados = 5;
    QString nomes = arquivos.mid(0, kMostrados).join(QStringLiteral(", "));
    if (arquivos.size() > kMostrados)
        nomes += QStringLiteral(" e outros %1").arg(arquivos.size() - kMostrados);
    return QStringLiteral("Os arquivos %1 já existem. Deseja substituí-los?").arg(nomes);
}

} // namespace

void TPreviewBase::defineArquivoEstado(const QString& caminho)
{
    caminhoEstado() = caminho;
}

QString TPreviewBase::arquivoEstado()
{
    return caminhoEstado();
}

// The orientation buttons exist only when janela is true; otherwise SBPortrait and SBLandscape
// stay null, which is why later code tests them. The row layout is created before the first call
// to botao, which adds to it.
TPreviewBase::TPreviewBase(const QString& grupoEstado, bool janela, QWidget* parent)
    : QWidget(parent), m_grupo(grupoEstado)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_barra = new QHBoxLayout();
    layout->addLayout(m_barra);

    BtFit = botao(QStringLiteral("BtFit"), QStringLiteral("Página inteira"));
    Bt100 = botao(QStringLiteral("Bt100"), QStringLiteral("Normal"));
    BtPWidth = botao(QStringLiteral("BtPWidth"), QStringLiteral("Largura da página"));
    for (QToolButton* b : {BtFit, Bt100, BtPWidth}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    Bt100->setChecked(true);
    BtPSetup = botao(QStringLiteral("BtPSetup"), QStringLiteral("Configurar impressão"));
    if (janela) {
        SBPortrait = botao(QStringLiteral("SBPortrait"), QStringLiteral("Retrato"));
        SBLandscape = botao(QStringLiteral("SBLandscape"), QStringLiteral("Paisagem"));
        for (QToolButton* b : {SBPortrait, SBLandscape}) {
            b->setCheckable(true);
            b->setAutoExclusive(true);
            ui::onClick(b, this, &TPreviewBase::OrientacaoClick);
        }
        SBPortrait->setChecked(true);
    }
    BtPrint = botao(QStringLiteral("BtPrint"), QStringLiteral("Imprimir"));
    SBSalvar = botao(QStringLiteral("SBSalvar"), QStringLiteral("Salvar como..."));
    SBSalvarExtendido = botao(QStringLiteral("SBSalvarExtendido"), QStringLiteral("Exportar..."));
    // The range set here also limits zooms set by code: setValue clamps to 25 to 200. The starting
    // value is set before valueChanged is connected, when m_view does not exist yet.
    SpinZoom = new QSpinBox(this);
    SpinZoom->setObjectName(QStringLiteral("SpinZoom"));
    SpinZoom->setRange(25, 200);
    SpinZoom->setSingleStep(10);
    SpinZoom->setValue(100);
    SpinZoom->setSuffix(QStringLiteral(" %"));
    SpinZoom->setToolTip(QStringLiteral("Zoom"));
    m_barra->addWidget(SpinZoom);
    BtFirst =
        botao(QStringLiteral("BtFirst"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
    BtPrev =
        botao(QStringLiteral("BtPrev"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    BtNext = botao(QStringLiteral("BtNext"), QStringLiteral(">"), QStringLiteral("Próxima página"));
    BtLast = botao(QStringLiteral("BtLast"), QStringLiteral(">|"), QStringLiteral("Última página"));
    auto* lPagina = new QLabel(QStringLiteral("Página:"), this);
    lPagina->setObjectName(QStringLiteral("LPagina"));
    LNumPag = new QLabel(QStringLiteral("0"), this);
    LNumPag->setObjectName(QStringLiteral("LNumPag"));
    auto* lDe = new QLabel(QStringLiteral("de"), this);
    lDe->setObjectName(QStringLiteral("LDe"));
    LTotPag = new QLabel(QStringLiteral("0"), this);
    LTotPag->setObjectName(QStringLiteral("LTotPag"));
    for (QLabel* l : {lPagina, LNumPag, lDe, LTotPag})
        m_barra->addWidget(l);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setVisible(false);
    m_barra->addWidget(ProgressBar);
    m_barra->addStretch();
    // Glyphs with the captions as hints, so that the row fits a narrow main window.
    const std::pair<QToolButton*, Glifo> glifos[] = {{BtFit, Glifo::PaginaInteira},
                                                     {Bt100, Glifo::Normal},
                                                     {BtPWidth, Glifo::LarguraPagina},
                                                     {BtPSetup, Glifo::ConfiguraImpressao},
                                                     {SBPortrait, Glifo::Retrato},
                                                     {SBLandscape, Glifo::Paisagem},
                                                     {BtPrint, Glifo::Imprimir},
                                                     {SBSalvar, Glifo::Salvar},
                                                     {SBSalvarExtendido, Glifo::Exportar},
                                                     {BtFirst, Glifo::Primeira},
                                                     {BtPrev, Glifo::Anterior},
                                                     {BtNext, Glifo::Proxima},
                                                     {BtLast, Glifo::Ultima}};
    for (const auto& [b, g] : glifos) {
        // Without janela the two orientation entries are null.
        if (!b)
            continue;
        b->setIcon(icone(g));
        b->setIconSize(QSize(22, 22));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    m_view = new report::PageView(this);
    layout->addWidget(m_view, 1);

    PMenuJPG = new QMenu(this);
    PMenuJPG->setObjectName(QStringLiteral("PMenuJPG"));
    PMenuJPG->addAction(QStringLiteral("Exportar página atual para JPG..."), this,
                        &TPreviewBase::ExportaPaginaAtualJPG);
    PMenuJPG->addAction(QStringLiteral("Exportar todas as páginas para JPG..."), this,
                        &TPreviewBase::ExportaTodasPaginasJPG);
    PMenuRel = new QMenu(this);
    PMenuRel->setObjectName(QStringLiteral("PMenuRel"));
    PMenuRel->addAction(QStringLiteral("Página inteira"), this, &TPreviewBase::BtFitClick);
    PMenuRel->addAction(QStringLiteral("Normal"), this, &TPreviewBase::Bt100Click);
    PMenuRel->addAction(QStringLiteral("Largura da página"), this, &TPreviewBase::BtPWidthClick);
    PMenuRel->addSeparator();
    PMenuRel->addAction(QStringLiteral("Configurar Impressão..."), this,
                        [this] { configuraImpressao(); });
    PMenuRel->addAction(QStringLiteral("Imprimir..."), this, [this] { imprime(); });
    PMenuRel->addSeparator();
    PMenuRel->addAction(QStringLiteral("Salvar como..."), this, &TPreviewBase::SBSalvarClick);
    // These are the same QAction objects as in the JPG menu, not copies, so a change to one shows
    // in both menus.
    PMenuRel->addActions(PMenuJPG->actions());
    PMenuRel->addSeparator();
    MenuPageStatus = PMenuRel->addAction(QStringLiteral("Lembrar posicionamento da janela"));
    MenuPageStatus->setObjectName(QStringLiteral("MenuPageStatus"));
    MenuZoom = PMenuRel->addAction(QStringLiteral("Lembrar nível de zoom"));
    MenuZoom->setObjectName(QStringLiteral("MenuZoom"));
    for (QAction* a : {MenuPageStatus, MenuZoom}) {
        a->setCheckable(true);
        a->setChecked(true);
    }

    // Scrolls one step every 60 ms while an arrow key is held; keyPressEvent starts it and
    // keyReleaseEvent stops it.
    TimerKeyDown = new QTimer(this);
    TimerKeyDown->setObjectName(QStringLiteral("TimerKeyDown"));
    TimerKeyDown->setInterval(60);
    connect(TimerKeyDown, &QTimer::timeout, this,
            [this] { m_view->scrollStep(m_teclaPresa == Qt::Key_Up ? -1 : 1); });

    connect(BtFit, &QToolButton::clicked, this, &TPreviewBase::BtFitClick);
    connect(Bt100, &QToolButton::clicked, this, &TPreviewBase::Bt100Click);
    connect(BtPWidth, &QToolButton::clicked, this, &TPreviewBase::BtPWidthClick);
    // This connection carries spin box changes to the view. It fires only when the value really
    // changes, so setting the same number again does not reach the view.
    connect(SpinZoom, &QSpinBox::valueChanged, this, [this](int v) { m_view->setZoom(v); });
    connect(BtFirst, &QToolButton::clicked, this, &TPreviewBase::BtFirstClick);
    connect(BtPrev, &QToolButton::clicked, this, &TPreviewBase::BtPrevClick);
    connect(BtNext, &QToolButton::clicked, this, &TPreviewBase::BtNextClick);
    connect(BtLast, &QToolButton::clicked, this, &TPreviewBase::BtLastClick);
    connect(BtPrint, &QToolButton::clicked, this, [this] { imprime(); });
    connect(BtPSetup, &QToolButton::clicked, this, [this] { configuraImpressao(); });
    connect(SBSalvar, &QToolButton::clicked, this, &TPreviewBase::SBSalvarClick);
    connect(SBSalvarExtendido, &QToolButton::clicked, this,
            [this] { PMenuJPG->popup(QCursor::pos()); });
    // Keeps the page counter right however the page was changed, be it by a button, a key or the
    // view itself.
    connect(m_view, &report::PageView::pageChanged, this, [this] { atualizaContador(); });
    setFocusPolicy(Qt::StrongFocus);
    SBSalvar->setEnabled(false);
}

TPreviewBase::~TPreviewBase() = default;

// Without a separate hint the text serves as the tooltip, which matters because the constructor
// then shows these buttons as icons only. NoFocus leaves the keyboard focus where it was after a
// click, so the preview goes on receiving the paging and arrow keys.
QToolButton* TPreviewBase::botao(const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica.isEmpty() ? texto : dica);
    b->setFocusPolicy(Qt::NoFocus);
    m_barra->addWidget(b);
    return b;
}

// Replaces the report and starts building it; null just empties the preview. Calling it again with
// the same report rebuilds it from the start, which is how OrientacaoClick applies a new layout.
void TPreviewBase::setRelatorio(report::Report* relatorio)
{
    m_relatorio = relatorio;
    // Deleting the previous run first ends its connections, so none of its pages can be added to
    // the new document.
    delete m_run;
    m_run = nullptr;
    m_documento = report::Document();
    m_view->setDocument(&m_documento);
    SBSalvar->setEnabled(relatorio != nullptr);
    if (!relatorio)
        return;
    const bool retrato = relatorio->page.orientation == QPageLayout::Portrait;
    if (SBPortrait) {
        SBPortrait->setChecked(retrato);
        SBLandscape->setChecked(!retrato);
    }
    setWindowTitle(relatorio->title);
    ConfiguraVisibilidade(false);
    mostraProgresso(0);
    // The signals are connected before start(), so that none emitted early is missed.
    m_run = new report::ReportRun(*relatorio, this);
    connect(m_run, &report::ReportRun::progress, this, &TPreviewBase::mostraProgresso);
    connect(m_run, &report::ReportRun::pageAvailable, this, [this](int n) {
        const report::Document& d = m_run->document();
        // n is the total made so far, not the number of new pages. With 3 pages held and n = 5,
        // indexes 3 and 4 are copied; a repeated n copies nothing.
        for (int i = m_documento.pageCount(); i < n; ++i)
            m_documento.pages.push_back(d.pages[i]);
        m_documento.title = d.title;
        paginaDisponivel(n);
    });
    // The controls are enabled after an error too, so the pages that were made can still be
    // printed or saved.
    connect(m_run, &report::ReportRun::done, this, [this] {
        if (!m_run->error().isEmpty())
            ui::MessageService::instance().show(ui::MessageKind::Error, m_run->error());
        ConfiguraVisibilidade(true);
    });
    m_run->start();
}

void TPreviewBase::mostraProgresso(int percent)
{
    // Reaching 100 enables the controls and hides the bar, without waiting for done.
    if (percent >= 100) {
        ProgressBar->setFormat(QStringLiteral("100% concluído"));
        ProgressBar->setValue(100);
        ConfiguraVisibilidade(true);
        return;
    }
    ProgressBar->setFormat(QStringLiteral("Montando relatório...  %1% concluído").arg(percent));
    ProgressBar->setVisible(true);
    ProgressBar->setValue(percent);
}

// Blocks until the current run finishes; returns at once when no report was set.
void TPreviewBase::aguardaRelatorio()
{
    if (m_run)
        m_run->waitForFinished();
}

// Switches between building and ready. While building, the bar shows and the printing, saving and
// orientation buttons are off, but paging and zoom stay usable. The save button also needs a
// report, so it remains off without one even when ready.
void TPreviewBase::ConfiguraVisibilidade(bool pronto)
{
    m_pronto = pronto;
    ProgressBar->setVisible(!pronto);
    for (QToolButton* b : {SBSalvar, SBSalvarExtendido, BtPSetup, BtPrint, SBPortrait, SBLandscape})
        if (b)
            b->setEnabled(pronto && (b != SBSalvar || m_relatorio));
}

void TPreviewBase::paginaDisponivel(int total)
{
    // The view is refreshed only while it stands on the first page or on none. For a reader
    // already on page 3, later pages change just the counter.
    if (total >= 1 && m_view->page() <= 1) {
        m_view->documentChanged();
        // The spin box value goes first, and a marked fit then overrides it, because a fit has to
        // be computed by the view with a document loaded.
        m_view->setZoom(SpinZoom->value());
        aplicaZoomMarcado();
        if (m_relatorio)
            setWindowTitle(m_relatorio->title);
    }
    atualizaContador();
}

void TPreviewBase::atualizaContador()
{
    LNumPag->setText(QString::number(m_view->page()));
    LTotPag->setText(QString::number(m_documento.pageCount()));
}

// Recomputes a fit for the present size. When neither fit button is marked, the zoom is left as it
// is.
void TPreviewBase::aplicaZoomMarcado()
{
    if (BtFit->isChecked())
        BtFitClick();
    else if (BtPWidth->isChecked())
        BtPWidthClick();
}

void TPreviewBase::BtFitClick()
{
    BtFit->setChecked(true);
    SpinZoom->setValue(m_view->fitPageZoom());
    // The spin box may have clamped the value: a fit of 18 leaves it at 25. This second call hands
    // the view the unclamped fit. BtPWidthClick does the same for the width.
    m_view->setZoom(m_view->fitPageZoom());
}

void TPreviewBase::Bt100Click()
{
    Bt100->setChecked(true);
    // The view gets its zoom through valueChanged, so no direct call is needed here.
    SpinZoom->setValue(100);
}

void TPreviewBase::BtPWidthClick()
{
    BtPWidth->setChecked(true);
    SpinZoom->setValue(m_view->fitWidthZoom());
    m_view->setZoom(m_view->fitWidthZoom());
}

void TPreviewBase::BtFirstClick()
{
    m_view->setPage(1);
}

void TPreviewBase::BtPrevClick()
{
    m_view->setPage(m_view->page() - 1);
}

void TPreviewBase::BtNextClick()
{
    m_view->setPage(m_view->page() + 1);
}

void TPreviewBase::BtLastClick()
{
    // Pages are numbered from 1 in the view, so the count is also the number of the last page.
    m_view->setPage(m_documento.pageCount());
}

void TPreviewBase::imprime()
{
    // Every page prints, whatever was made so far.
    if (imprimeDocumento(m_documento, m_impressora, 1, std::numeric_limits<int>::max()))
        impresso();
}

// Chooses a printer and prints at once. The dialog works on a copy, so cancelling leaves
// m_impressora as it was.
void TPreviewBase::configuraImpressao()
{
    ui::PrintSettings escolha = m_impressora;
    escolha.fromPage = 1;
    escolha.toPage = m_documento.pageCount();
    if (!ui::PrintDialogProvider::instance().choosePrinter(escolha, m_documento.pageCount()))
        return;
    m_impressora = escolha;
    // The printer is remembered but the range is not; it applies to this print alone and stays in
    // escolha.
    m_impressora.fromPage = m_impressora.toPage = 0;
    // From 3 to 5 prints those three pages. A range of 0 to 0, or a reversed one such as 5 to 3,
    // prints everything from page 1.
    const bool faixa = escolha.fromPage > 0 && escolha.toPage >= escolha.fromPage;
    if (imprimeDocumento(m_documento, escolha, faixa ? escolha.fromPage : 1,
                         faixa ? escolha.toPage : std::numeric_limits<int>::max()))
        impresso();
}

void TPreviewBase::SBSalvarClick()
{
    // Passed in as the proposed filter and read back as the chosen one.
    QString filtro = kFiltrosSalvar[int(Formato::Relatorio)];
    QString caminho = ui::FileDialogProvider::instance().saveFileNameFiltered(
        QStringLiteral("Salvar como"), QString(), kFiltrosSalvar.join(QStringLiteral(";;")),
        &filtro);
    if (caminho.isEmpty())
        return;
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    const Formato formato = formatoEscolhido(filtro, sufixo);
    // A suffix is added only when none was typed: "notas" with the PDF filter becomes "notas.pdf".
    // A typed suffix stays, even if the filter selects another format.
    if (sufixo.isEmpty())
        caminho += QLatin1Char('.') + kExtensoes[int(formato)];
    QString erro;
    bool ok = false;
    switch (formato) {
    case Formato::Texto:
        ok = report::exportText(m_documento, caminho, &erro);
        break;
    case Formato::Html:
        ok = report::exportHtml(m_documento, caminho, &erro);
        break;
    case Formato::Pdf:
        ok = report::exportPdf(m_documento, caminho, &erro);
        break;
    case Formato::Relatorio:
        ok = report::saveDocument(m_documento, caminho, &erro);
        break;
    }
    if (!ok)
        ui::MessageService::instance().show(ui::MessageKind::Error, erro);
}

void TPreviewBase::ExportaPaginaAtualJPG()
{
    const QString caminho = ui::FileDialogProvider::instance().saveFileName(
        QStringLiteral("Exportar para JPG"), QString(), QStringLiteral("*.jpg"));
    if (caminho.isEmpty())
        return;
    QString erro;
    // The view counts pages from 1 and the export from 0, so page 3 is exported as index 2.
    if (!report::exportJpegPage(m_documento, m_view->page() - 1, caminho, &erro))
        ui::MessageService::instance().show(ui::MessageKind::Error, erro);
}

void TPreviewBase::ExportaTodasPaginasJPG()
{
    // The chosen name only names the pages' files, so the question is about those.
    const QString caminho = ui::FileDialogProvider::instance().saveBaseName(
        QStringLiteral("Exportar para JPG"), QString(), QStringLiteral("*.jpg"));
    if (caminho.isEmpty())
        return;
    // Existing files are gathered before anything is written, so one question covers them all and
    // a refusal leaves every file untouched. This relies on jpegPageNames giving the names that
    // exportJpegPages will use.
    QStringList existentes;
    for (const QString& nome : report::jpegPageNames(caminho, m_documento.pageCount()))
        if (QFileInfo::exists(nome))
            existentes.append(QFileInfo(nome).fileName());
    if (!existentes.isEmpty() && !ui::msg().question(perguntaSubstituir(existentes)))
        return;
    QString erro;
    if (!report::exportJpegPages(m_documento, caminho, &erro))
        ui::MessageService::instance().show(ui::MessageKind::Error, erro);
}

void TPreviewBase::OrientacaoClick()
{
    if (!m_relatorio || !SBPortrait)
        return;
    const auto orientacao =
        SBPortrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
    // Choosing the current orientation again must not discard the pages and build them anew.
    if (m_relatorio->page.orientation == orientacao)
        return;
    // A new layout, not a rotated picture: bands take the new width and height,
    // and a header that shows the page total counts the pages again.
    m_relatorio->page.orientation = orientacao;
    // Done before setRelatorio, which starts the run that needs the new count.
    if (auto* padrao = qobject_cast<TRelatorioPadrao*>(m_relatorio.data()))
        padrao->ContaPaginas();
    setRelatorio(m_relatorio);
}

void TPreviewBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        BtPrevClick();
        break;
    case Qt::Key_PageDown:
        BtNextClick();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_teclaPresa = event->key();
        // Repeated presses must not restart the timer: a keyboard repeating every 30 ms would
        // reset the 60 ms interval before it ever elapsed. The timer does the scrolling instead.
        if (!event->isAutoRepeat())
            TimerKeyDown->start();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TPreviewBase::keyReleaseEvent(QKeyEvent* event)
{
    // Some platforms send release events during auto-repeat as well; only the real release may
    // stop the scrolling.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down))
        TimerKeyDown->stop();
    QWidget::keyReleaseEvent(event);
}

void TPreviewBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both fits depend on the size of the view, so a marked one is computed again after each
    // resize.
    aplicaZoomMarcado();
}

// Returns null when no state path was defined, so callers must test the result before using it.
// The caller owns the settings object, and destroying it writes pending changes to the file.
std::unique_ptr<QSettings> TPreviewBase::abreEstado() const
{
    if (arquivoEstado().isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(arquivoEstado(), QSettings::IniFormat);
}

// Restores the marks and the zoom from this preview's own group. A missing key takes a default, so
// an empty file gives both marks set and a zoom of 100.
void TPreviewBase::carregaEstado(QSettings& s)
{
    s.beginGroup(m_grupo);
    MenuPageStatus->setChecked(s.value(QStringLiteral("SavePageStatus"), true).toBool());
    MenuZoom->setChecked(s.value(QStringLiteral("SaveZoom"), true).toBool());
    if (MenuZoom->isChecked()) {
        // The spin box clamps what was stored: 500 becomes 200, and text that is not a number
        // reads as 0 and becomes 25. The number is set before the buttons, since a marked fit
        // replaces it with one computed for the present size.
        SpinZoom->setValue(s.value(QStringLiteral("Zoom"), 100).toInt());
        BtFit->setChecked(s.value(QStringLiteral("ViewFit"), false).toBool());
        BtPWidth->setChecked(s.value(QStringLiteral("ViewPW"), false).toBool());
        // The default depends on the two fits: with only ViewFit=true stored, View100 defaults to
        // false. A plain true would check Bt100 and release the fit just restored.
        Bt100->setChecked(
            s.value(QStringLiteral("View100"), !BtFit->isChecked() && !BtPWidth->isChecked())
                .toBool());
        aplicaZoomMarcado();
    } else {
        Bt100Click();
    }
    s.endGroup();
}

// Writes the zoom values even when SaveZoom is off; carregaEstado is what ignores them then. The
// keys must match the ones read there.
void TPreviewBase::salvaEstado(QSettings& s)
{
    s.beginGroup(m_grupo);
    s.setValue(QStringLiteral("SavePageStatus"), MenuPageStatus->isChecked());
    s.setValue(QStringLiteral("SaveZoom"), MenuZoom->isChecked());
    s.setValue(QStringLiteral("View100"), Bt100->isChecked());
    s.setValue(QStringLiteral("ViewFit"), BtFit->isChecked());
    s.setValue(QStringLiteral("ViewPW"), BtPWidth->isChecked());
    s.setValue(QStringLiteral("Zoom"), SpinZoom->value());
    s.endGroup();
}

} // namespace frame
