/*
 * Runs the search window of a dialog: it builds the controls once, takes the options, fields and
 * filters over on each Configura, and opens the dialog's query with the SQL it composes. A search
 * goes from the box or the dates through Localiza, which makes a criterion, to abre, which
 * completes the text, reads the rows and arranges the grid. Listing, filtering and ordering end in
 * abre too. The window shares the query with its dialog and writes criteria, descriptions and the
 * executed SQL back there. During a slow read it keeps processing events but holds back most
 * input.
 */
#include "components/localiza/formlocalizabd.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/querydataset.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"
#include "platform/util/walltime.h"
#include "ui_formlocalizabd.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace localiza {

namespace {

// Lets the window colour the cells it draws.
class DelegadoGrade : public QStyledItemDelegate
{
public:
    // The delegate keeps only a reference to the window; it is a child of the grid and must not
    // outlive the window.
    DelegadoGrade(const TFormLocalizaBD& form, QObject* parent)
        : QStyledItemDelegate(parent), m_form(form)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base class fills the option from the model first; done the other way round it would
        // overwrite the window's colours.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        m_form.PintaCelula(*opcao, indice);
    }

private:
    const TFormLocalizaBD& m_form;
};

// Stands for a date not given: ajustaDatas replaces it with a real one. A date box shows its
// special text only at its minimum date.
const QDate kDataVazia(1900, 1, 1);

// A row's text or a search repeated: the whole text selected, as typing
// replaces it, and shown from its beginning, as the boxes a pick fills show
// theirs: the caret stays at the start (a plain select-all leaves it at the
// end, and a long text would show only its end).
void selecionaDoInicio(QLineEdit* caixa)
{
    const int n = int(caixa->text().size());
    caixa->setSelection(n, -n);
}

} // namespace

TFormLocalizaBD::TFormLocalizaBD(TLocalizaBDDialog& dialogo, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormLocalizaBD>()), m_dlg(dialogo),
      m_query(dialogo.Query())
{
    // Only builds and connects the controls. What depends on the dialog's settings waits for
    // Configura, which can run again on the same window.
    montaJanela();
}

TFormLocalizaBD::~TFormLocalizaBD()
{
    // Runs before the members are destroyed, while the controls still exist. In front of the
    // double colon the name is looked up as a namespace, so this is not the member ui.
    ui::detachChildren(*this);
}

bool TFormLocalizaBD::event(QEvent* event)
{
    // The base class handles the event first, and its answer is returned unchanged: the steps
    // below only add to it.
    const bool tratado = QDialog::event(event);
    // Rows, the advanced bar or the hint line that appear in a small window
    // make it grow rather than squeeze the search box and its options; no
    // smaller than the window's own minimum either way.
    if (event->type() == QEvent::LayoutRequest && layout())
        setMinimumSize(layout()->minimumSize().expandedTo(m_tamanhoMinimo));
    // Rows read before the window was visible left their number here, as cabeLinhas can only
    // measure a window on screen.
    if (event->type() == QEvent::Show && m_linhasACaber > 0)
        cabeLinhas(m_linhasACaber);
    // Qt selects the whole text of the box the window focuses as it shows: a
    // text put without a selection keeps its caret where it was put.
    if (event->type() == QEvent::Show && !event->spontaneous() && !m_editAcha->hasSelectedText())
        QMetaObject::invokeMethod(
            this,
            [this, caret = m_editAcha->cursorPosition()] { m_editAcha->setCursorPosition(caret); },
            Qt::QueuedConnection);
    return tratado;
}

// Cuts the window off from the shared query: the timers stop, and later record changes reach
// neither the window nor its grid, though both objects still exist.
void TFormLocalizaBD::Solta()
{
    hide();
    m_timerIdle->stop();
    if (m_animacaoConec)
        m_animacaoConec->stop();
    disconnect(m_fonte, nullptr, this, nullptr);
    disconnect(m_fonte, nullptr, m_grid, nullptr);
}

// The order matters: setupUi creates the controls, guardaControles takes the pointers that the
// later steps use, and preparaControles creates the data source and the button group that
// ligaGrade and ligaCamposEFiltros connect to.
void TFormLocalizaBD::montaJanela()
{
    ui->setupUi(this);
    // The form's own minimum, read before event starts to raise the window's minimum with the
    // layout.
    m_tamanhoMinimo = minimumSize();
    guardaControles();
    preparaControles();
    ligaBotoes();
    ligaCaixaDeBusca();
    ligaGrade();
    ligaCamposEFiltros();
}

void TFormLocalizaBD::guardaControles()
{
    m_pPesquisarPor = ui->PPesquisarPor;
    m_lPesquisarPor = ui->LPesquisarPor;
    m_pPesquisas = ui->PPesquisas;
    m_btEsq = ui->BtEsq;
    m_btDir = ui->BtDir;
    m_rolagemCampos = ui->RolagemCampos;
    m_tbPesquisas = ui->TBPesquisas;
    m_cbCampos = ui->CBCamposPesquisa;
    m_lAcha = ui->LAcha;
    m_editAcha = ui->EditAcha;
    m_data1 = ui->Data1;
    m_lAte = ui->LAte;
    m_data2 = ui->Data2;
    m_btLocaliza = ui->btLocaliza;
    m_btOk = ui->btOk;
    m_btCancelar = ui->btCancelar;
    m_sbNovo = ui->SBNovo;
    m_pBtCustomizavel = ui->PBtCustomizavel;
    m_sbCustomizavel = ui->SBCustomizavel;
    m_rgOpcoes = ui->rgOpcoes;
    m_rgOpcoesData = ui->RgOpcoesData;
    // The order is that of the search kinds: TipoComum turns position 0 into kind 1, and
    // DefineTipoComum goes the other way.
    m_rbComum = {ui->RbTermoInicial, ui->RbQualquerTermo, ui->RbFraseExata};
    // TipoData and DefineTipoData each hold a table that follows this order, so a button moved
    // here must move in both.
    m_rbData = {ui->RbAPartirDe, ui->RbMaiorQue, ui->RbMenorQue, ui->RbNoPeriodo, ui->RbIgual};
    m_cbAutoPosicionar = ui->CBAutoPosicionar;
    m_btConec = ui->btConec;
    m_btFiltros = ui->btFiltros;
    m_pnConec = ui->pnConec;
    m_btAnd = ui->btAnd;
    m_btOr = ui->btOr;
    m_sbListarTodos = ui->SBListarTodos;
    m_sbAlteraVisual = ui->SBAlteraVisual;
    m_pRegistros = ui->PRegistros;
    m_grid = ui->Grid;
    m_splitVisualizacao = ui->SplitVisualizacao;
    m_pVisualizacaoReg = ui->PVisualizacaoReg;
    m_pDir = ui->PDir;
    m_sbVisualizaDados = ui->SBVisualizaDados;
    m_pAguarde2 = ui->PAguarde2;
    m_btInterrompe = ui->btInterrompe;
    m_gbFiltros = ui->GBFiltros;
    m_linhasFiltros = ui->LinhasFiltros;
    m_pConjuncao = ui->PConjuncaoFiltro;
    m_rbFiltroAnd = ui->RBFiltroAnd;
    m_rbFiltroOr = ui->RBFiltroOR;
    m_pAplicarFiltro = ui->PAplicarFiltro;
    m_sbAplicaFiltros = ui->SBAplicaFiltros;
    m_lDicaFixa = ui->LDicaFixa;
    m_status = ui->StatusBar;
    m_painelRegistros = ui->PainelRegistros;
    m_painelFiltro = ui->PainelFiltro;
    m_painelMensagem = ui->PainelMensagem;
    m_painelAguarde = ui->PainelAguarde;
}

void TFormLocalizaBD::preparaControles()
{
    {
        // Maroon and bold by palette and font: a style sheet would give every
        // search window a style of its own to build and polish.
        QLabel* aviso = ui->LFiltroNaoAplicado;
        // A changed copy of the palette is put back, so the label keeps its other colours.
        QPalette cores = aviso->palette();
        cores.setColor(QPalette::WindowText, QColor(128, 0, 0));
        aviso->setPalette(cores);
        QFont fonte = aviso->font();
        fonte.setBold(true);
        aviso->setFont(fonte);
    }
    // A date not given shows blank; its calendar is every date box's.
    for (QDateEdit* d : {m_data1, m_data2}) {
        d->setSpecialValueText(QStringLiteral(" "));
        ui::replaceCalendarPopup(d);
    }
    // The field buttons scroll sideways when they do not fit.
    for (QToolButton* b : {m_btEsq, m_btDir})
        connect(b, &QToolButton::clicked, this, [this, b] {
            // Each click moves the bar 18 pixels; the scroll bar itself stops the value at its
            // ends.
            QScrollBar* barra = m_rolagemCampos->horizontalScrollBar();
            barra->setValue(barra->value() + (b == m_btEsq ? -18 : 18));
        });
    connect(m_rolagemCampos->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TFormLocalizaBD::atualizaRolagemCampos);
    // The range changes when buttons are added or the window is resized, without any scrolling,
    // and the arrows must follow then too.
    connect(m_rolagemCampos->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &TFormLocalizaBD::atualizaRolagemCampos);
    m_botoesCampos = new QButtonGroup(this);

    m_fonte = new ui::DataSource(this);
    m_fonte->setAutoEdit(false);
    m_grid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The order of the rows is the server's: a title click reopens the query.
    disconnect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, m_grid, nullptr);
    m_grid->setDataSource(m_fonte);
    m_fonte->setDataSet(m_query); // the grid follows the query's openings
    m_grid->setItemDelegate(new DelegadoGrade(*this, m_grid));
    // The first pane, on the grid's side, takes the extra width when the window grows.
    m_splitVisualizacao->setStretchFactor(0, 1);

    // Shown only when an option or a state asks for them; the waiting panel
    // stands in for the rows while a slow read runs, and alone takes input.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_btEsq, m_btDir, m_pBtCustomizavel, m_pnConec, m_pVisualizacaoReg, m_pRegistros,
             m_pAguarde2, m_pAplicarFiltro, m_lDicaFixa, m_painelAguarde})
        w->hide();
    m_status->addWidget(m_painelAguarde);
    m_status->addWidget(m_painelRegistros);
    m_status->addWidget(m_painelFiltro);
    // The message panel is the one that stretches, so it takes the room the other panels leave.
    m_status->addWidget(m_painelMensagem, 1);
}

void TFormLocalizaBD::ligaBotoes()
{
    connect(m_btLocaliza, &QPushButton::clicked, this, ui::reporting([this] { Localiza(); }));
    // Cancels through the handle that abreAguardando took for the read now running.
    connect(m_btInterrompe, &QPushButton::clicked, this, [this] { m_cancelador.cancel(); });
    ui::onClick(m_sbCustomizavel, this, &TFormLocalizaBD::botaoCustomClicado);
    // Asks whether the panel would show with the window, which gives the right answer even while
    // the window itself is hidden.
    connect(m_sbVisualizaDados, &QToolButton::clicked, this,
            [this] { mostraVisualizacao(!m_pVisualizacaoReg->isVisibleTo(this)); });
    connect(m_btOk, &QPushButton::clicked, this, &TFormLocalizaBD::confirma);
    connect(m_btCancelar, &QPushButton::clicked, this, [this] { done(mrCancelar); });
    ui::onClick(m_sbNovo, this, &TFormLocalizaBD::novo);
    connect(m_sbListarTodos, &QPushButton::clicked, this, [this] {
        ListarTodos();
        m_editAcha->setFocus();
    });
    // Buttons and list are two views of the same choice. SelecionaCampo keeps both up to date, so
    // swapping them needs no further step.
    connect(m_sbAlteraVisual, &QPushButton::clicked, this, [this] {
        const bool botoes = m_pPesquisas->isVisible();
        m_pPesquisas->setVisible(!botoes);
        m_cbCampos->setVisible(botoes);
    });
    connect(m_btConec, &QToolButton::clicked, this, &TFormLocalizaBD::alternaOpcoesAvancadas);
    // The button's checked state drives the panel, so setChecked from code shows or hides it as a
    // click does.
    connect(m_btFiltros, &QToolButton::toggled, m_gbFiltros, &QWidget::setVisible);
    connect(m_btAnd, &QPushButton::clicked, this, [this] { conetivo(QLatin1Char('&')); });
    connect(m_btOr, &QPushButton::clicked, this, [this] { conetivo(QLatin1Char('|')); });
}

void TFormLocalizaBD::ligaCaixaDeBusca()
{
    connect(m_editAcha, &QLineEdit::textChanged, this, ui::reporting([this] { textoMudou(); }));
    // The box gets a menu of its own so that a paste from it also goes through colar, which takes
    // the connectives out.
    connect(m_editAcha, &QLineEdit::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(QStringLiteral("&Copiar"), m_editAcha, &QLineEdit::copy);
        menu.addAction(QStringLiteral("Co&lar"), this, &TFormLocalizaBD::colar);
        menu.exec(m_editAcha->mapToGlobal(p));
    });
    // Brings the key presses of the box to teclaNaCaixa before the box sees them.
    m_editAcha->installEventFilter(this);
    for (QRadioButton* rb : m_rbComum)
        connect(rb, &QRadioButton::toggled, this, [this] {
            // A whole phrase takes no AND. aceitaTecla looks at this button, so the typed
            // character is refused along with it.
            m_btAnd->setEnabled(TipoComum() != tpcFraseExata);
            atualizaAutoPosicionar();
        });
    for (QRadioButton* rb : m_rbData)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice signals twice, once for the button going off and once for the one
            // coming on; only the second has a new kind to act on.
            if (on)
                ajustaDatas();
        });
    for (QDateEdit* d : {m_data1, m_data2})
        connect(d, &QDateEdit::dateChanged, this, ui::reporting([this] {
                    // For a date field the handler gets two texts, the start and the end, where
                    // the text box gives one.
                    if (m_dlg.OnAchaChange)
                        m_dlg.OnAchaChange(
                            {m_data1->date().toString(QStringLiteral("dd/MM/yyyy")),
                             m_data2->date().toString(QStringLiteral("dd/MM/yyyy"))});
                    // Ok stays off after a changed date until a row is clicked or the record
                    // changes.
                    if (!(m_dlg.Opcoes() & olPermitirSelecaoNula))
                        m_btOk->setEnabled(false);
                }));
}

void TFormLocalizaBD::ligaGrade()
{
    connect(m_grid, &QAbstractItemView::clicked, this, &TFormLocalizaBD::linhaClicada);
    // A handler replaces the standard action altogether. Otherwise a double click accepts the row,
    // but not with multi-selection, where a single row is not the whole answer.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, ui::reporting([this] {
                if (m_dlg.OnDuploClique) {
                    m_dlg.OnDuploClique();
                    return;
                }
                if (!(m_dlg.Opcoes() & olPermitirSelecao) || (m_dlg.Opcoes() & olMultiSelecao))
                    return;
                if (m_query->isEmpty() && !(m_dlg.Opcoes() & olPermitirSelecaoNula)) {
                    mensagem(QStringLiteral("Não Existe Registro Selecionado. Verifique."));
                    return;
                }
                done(mrOk);
            }));
    // Record changes that do not come from a click, such as moves by code, also reach the window
    // through this.
    connect(m_fonte, &ui::DataSource::recordChanged, this,
            ui::reporting([this] { depoisDeRolar(); }));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { ui::reportErrors([&] { OrdenaPorColuna(coluna); }); });
    // A person may drag columns; the order dragged outlives the next openings.
    m_grid->horizontalHeader()->setSectionsMovable(true);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            &TFormLocalizaBD::colunaArrastada);
    // Ends the waiting display's aftermath: title clicks order again.
    m_timerIdle = new QTimer(this);
    m_timerIdle->setSingleShot(true);
    m_timerIdle->setInterval(500);
    // abre starts the timer when an opening ends, so titles order again half a second after the
    // rows arrived.
    connect(m_timerIdle, &QTimer::timeout, this, [this] { m_colunaMovida = false; });
    auto* menuGrid = new QMenu(this);
    menuGrid->setObjectName(QStringLiteral("PopupGrid"));
    menuGrid->addAction(QStringLiteral("&Listar todos os registros"), this,
                        &TFormLocalizaBD::ListarTodos);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, menuGrid](const QPoint& p) {
        // popup returns at once, so this menu belongs to the window; the one of the search box can
        // live on the stack because exec waits.
        menuGrid->popup(m_grid->viewport()->mapToGlobal(p));
    });
}

void TFormLocalizaBD::ligaCamposEFiltros()
{
    // The ids are the positions in the field list, as given by montaCampos.
    connect(m_botoesCampos, &QButtonGroup::idClicked, this,
            [this](int i) { ui::reportErrors([&] { SelecionaCampo(i); }); });
    // activated comes only from a person's choice, so the setCurrentIndex call in SelecionaCampo
    // does not lead back here.
    connect(m_cbCampos, &QComboBox::activated, this, [this](int i) {
        ui::reportErrors(
            [&] { SelecionaCampo(m_cbCampos->itemText(i).left(4).trimmed().toInt()); });
    });
    for (QRadioButton* rb : {m_rbFiltroAnd, m_rbFiltroOr})
        connect(rb, &QRadioButton::clicked, this, [this] {
            mostraConjuncao();
            // The rows on screen were read with the earlier choice, so the offer to apply makes
            // sense only while the query is open.
            m_pAplicarFiltro->setVisible(m_query->isActive());
        });
    connect(m_sbAplicaFiltros, &QPushButton::clicked, this, &TFormLocalizaBD::AplicaFiltros);
}

// Takes everything over from the dialog. The steps build on each other: montaCampos selects a
// field, which needs the search kinds and the base SQL, and the remembered state comes last
// because it overrides what the options set.
void TFormLocalizaBD::Configura()
{
    // Setting the controls can call the dialog's handlers; one that asks for a configuration again
    // is ignored while this one runs.
    if (m_configurando)
        return;
    m_configurando = true;
    const TOpcoesLocaliza op = m_dlg.Opcoes();
    setWindowTitle(m_dlg.TxtTitulo);
    configuraFiltros(op);
    configuraTiposDePesquisa();
    configuraControles(op);
    configuraVisualizacao(op);
    configuraGradeEBarras(op);
    m_campos = m_dlg.CamposDeConsulta;
    // The lines are joined with the line feed before the placeholders are replaced, so the
    // parameters must have been read from the text joined the same way.
    m_sqlBase = m_dlg.Parametros.AplicaParametros(m_dlg.SQL.join(QLatin1Char('\n')));
    DefineTextoBusca(m_dlg.TxtInicialDePesquisa);
    m_configurando = false;
    montaCampos();
    aplicaEstado(m_dlg.Estado);
}

void TFormLocalizaBD::configuraFiltros(TOpcoesLocaliza op)
{
    // The panel needs both the option and at least one visible filter; the button that opens it
    // goes by the same condition.
    const bool comFiltros = (op & olFiltrosHabilitados) && m_dlg.Filtros.QuantidadeVisiveis() > 0;
    m_gbFiltros->setVisible(comFiltros && (op & olFiltrosVisivel));
    m_btFiltros->setVisible(comFiltros);
    // Brings the button in step with the panel, which was just shown or hidden directly.
    m_btFiltros->setChecked(m_gbFiltros->isVisibleTo(this));
    m_podeLocalizar = !(op & olNaoPermitirLocalizar);
    (m_dlg.Filtros_TipoConetivoPadrao == tclbdOR ? m_rbFiltroOr : m_rbFiltroAnd)->setChecked(true);
    const TEstadoLocalizaBD& estado = m_dlg.Estado;
    // The states come before the rows are built, as montaFiltros ticks each box from Active.
    if (estado.itens & oplEstadosDosFiltros)
        AplicaEstadosAtivos(m_dlg.Filtros, estado.FiltrosAsString);
    montaFiltros();
}

void TFormLocalizaBD::configuraTiposDePesquisa()
{
    // Starts from the dialog's kinds on each configuration, so a state used earlier leaves nothing
    // behind.
    m_tipos = m_dlg.TiposDePesquisaPadrao;
    const TEstadoLocalizaBD& estado = m_dlg.Estado;
    // One remembered text kind replaces the three separate ones. If it is tpcDefault,
    // DefineTipoComum leaves the buttons as they are.
    if (estado.itens & oplTipoDePesquisa) {
        m_tipos.CamposAlfaNumericos = m_tipos.CamposNumericos = m_tipos.OutrosCampos =
            estado.TipoPesquisaComum;
        m_tipos.CamposData = estado.TipoPesquisaData;
    }
}

void TFormLocalizaBD::configuraControles(TOpcoesLocaliza op)
{
    // A size with a negative side is not valid and leaves the form's own size.
    if (m_dlg.TamInicialJanela.isValid())
        resize(m_dlg.TamInicialJanela);
    m_sbListarTodos->setVisible(op & olPermitirListarTodosRegistros);
    m_sbAlteraVisual->setVisible(op & olPermitirTrocarTipoSelecaoCampos);
    m_grid->setShowGrid(op & (olGradeH | olGradeV));
    m_sbNovo->setVisible(op & olBotaoNovo);
    aplicaBotaoCustom();
    m_gbFiltros->setFixedWidth(std::max(40, m_dlg.LarguraPanelFiltros));
    m_pDir->setVisible(op & olPermitirOcultarPanelVisualizacao);
}

void TFormLocalizaBD::configuraVisualizacao(TOpcoesLocaliza op)
{
    const TEstadoLocalizaBD& e = m_dlg.Estado;
    // The remembered panel counts only where a person may hide it; without that option the
    // dialog's setting rules.
    const bool lembrado = (e.itens & oplVisibilidadePainelVisualizacaoReg) &&
                          (op & olPermitirOcultarPanelVisualizacao);
    const int largura =
        std::max(40, lembrado ? e.PanelVisualReg_Largura : m_dlg.LarguraPanelVisualizacao);
    mostraVisualizacao(lembrado ? e.PanelVisualReg_Visivel : bool(op & olPanelVisualizacaoVisivel));
    // In a window 800 wide with a preview of 200, the grid gets 600. The lower limit of 1 keeps it
    // from getting nothing when the preview is wider than the window.
    m_splitVisualizacao->setSizes({std::max(1, width() - largura), largura});
}

void TFormLocalizaBD::configuraGradeEBarras(TOpcoesLocaliza op)
{
    m_lDicaFixa->setText(m_dlg.TxtDicaFixa);
    m_lDicaFixa->setVisible(!m_dlg.TxtDicaFixa.isEmpty());
    m_cbAutoPosicionar->setChecked(op & olPosicionarAoDigitar);
    m_grid->setMultiSelect(op & olMultiSelecao);
    if (op & olMultiSelecao)
        m_grid->setToolTip(QStringLiteral("Mantenha <CTRL> pressionado para selecionar registros"));
    // Hides the container and not the group, because mostraControlesDaCategoria shows and hides
    // the group with each field.
    m_rgOpcoes->parentWidget()->setVisible(!(op & olOcultarPainelTipoPesquisa));
    m_status->setVisible(!(op & olOcultarBarraStatus));
    m_grid->horizontalHeader()->setVisible(op & olMostrarTituloDosCampos);
    m_pPesquisas->setVisible(m_dlg.TipoDeSelecaoCampos == tscBotoes);
    m_cbCampos->setVisible(m_dlg.TipoDeSelecaoCampos == tscComboBox);
}

// Applies only the items flagged in the state, so whatever is missing keeps the value that the
// options gave it.
void TFormLocalizaBD::aplicaEstado(const TEstadoLocalizaBD& e)
{
    if (e.itens & oplCampoConsultaAtual) {
        const int i = m_campos.IndicePorNome(e.NomeCampoConsultaAtual);
        // A remembered name may no longer be in the list, or may no longer be a search field;
        // SelecionaCampo ignores the latter.
        if (i >= 0)
            SelecionaCampo(i);
    }
    if (e.itens & oplVisibilidadeOpcoesAvancadas) {
        m_pnConec->setVisible(e.OpcoesAvancadas_Visivel);
        // alternaOpcoesAvancadas turns this flag over, so it must agree with what is shown here or
        // the first click would do nothing.
        m_conecAberto = e.OpcoesAvancadas_Visivel;
    }
    if (e.itens & oplTamanhoEPosicaoJanela) {
        resize(e.JanelaTam);
        // The position starts at -1, which means none is remembered; the window then stays where
        // it was placed.
        if (e.JanelaPos.x() >= 0)
            move(e.JanelaPos);
    }
    if (e.itens & oplTipoVisualCampos) {
        m_pPesquisas->setVisible(e.TipoVisualizacaoCampos == 0);
        m_cbCampos->setVisible(e.TipoVisualizacaoCampos == 1);
    }
    // Without the filter button there is no filter to show, whatever was remembered.
    if ((e.itens & oplVisibilidadePainelFiltros) && m_btFiltros->isVisibleTo(this)) {
        m_gbFiltros->setVisible(e.PanelFiltros_Visivel);
        m_gbFiltros->setFixedWidth(std::max(40, e.PanelFiltros_Largura));
        m_btFiltros->setChecked(e.PanelFiltros_Visivel);
    }
}

// Fills in the values but leaves itens empty. Grava writes only flagged items, so the caller sets
// the flags of those it wants kept.
TEstadoLocalizaBD TFormLocalizaBD::CapturaEstado() const
{
    TEstadoLocalizaBD e;
    e.JanelaPos = pos();
    e.JanelaTam = size();
    // Asked relative to the window, so the answer is the same when the window has already closed.
    e.TipoVisualizacaoCampos = m_cbCampos->isVisibleTo(this) ? 1 : 0;
    e.FiltrosAsString = EstadosComoTexto(m_dlg.Filtros);
    e.PanelFiltros_Largura = m_gbFiltros->width();
    e.PanelFiltros_Visivel = m_gbFiltros->isVisibleTo(this);
    e.PanelVisualReg_Largura = m_pVisualizacaoReg->width();
    e.PanelVisualReg_Visivel = m_pVisualizacaoReg->isVisibleTo(this);
    e.NomeCampoConsultaAtual = m_campoAtual.NomeCampo;
    e.CamposOrdenacao = m_ordem.nomeCampo;
    e.OpcoesAvancadas_Visivel = m_conecAberto;
    e.TipoPesquisaComum = TipoComum();
    e.TipoPesquisaData = TipoData();
    return e;
}

// Rebuilds the buttons and the list from the search fields and selects one. The position in the
// field list identifies a field in both, and it has gaps when fields that are not searchable lie
// between.
void TFormLocalizaBD::montaCampos()
{
    // buttons() returns a list of its own, so removing and deleting while walking through it does
    // no harm.
    for (QAbstractButton* b : m_botoesCampos->buttons()) {
        m_botoesCampos->removeButton(b);
        delete b;
    }
    m_cbCampos->clear();
    int atual = -1;
    for (int i = 0; i < m_campos.Quantidade(); ++i) {
        const TRegCampoConsulta& c = m_campos[i];
        // Only a plain data field can be searched by. A wrong setup stops here with the field's
        // name, before any SQL is made from it.
        if (c.CampoDeConsulta && c.Tipo != TipoCampo::Dado)
            throw util::ValidationError(QStringLiteral("Campo ") + c.NomeCampo +
                                        QStringLiteral(" não pode ser Campo de Consulta..."));
        if (!c.CampoDeConsulta)
            continue;
        auto* b = new QToolButton(m_tbPesquisas);
        b->setObjectName(QStringLiteral("BtCampo_") + c.NomeCampo);
        b->setText(c.botao());
        b->setCheckable(true);
        // Allows 8 pixels a character and at least 70: a caption of 12 characters gets 96, one of
        // 5 gets 70.
        b->setMinimumWidth(std::max(70, int(8 * c.botao().size())));
        b->setToolTip(m_lPesquisarPor->text() + QLatin1Char(' ') + c.titulo());
        m_botoesCampos->addButton(b, i);
        m_tbPesquisas->layout()->addWidget(b);
        // The first four characters carry the position, so field 3 starts with three blanks and a
        // 3. SelecionaCampo and the list's handler read it back from there.
        m_cbCampos->addItem(QStringLiteral("%1").arg(i, 4) + c.botao());
        // The first field marked as current wins if several are.
        if (c.CampoConsultaAtual && atual < 0)
            atual = i;
    }
    // The bar scrolls only sideways: as tall as its buttons.
    m_rolagemCampos->setFixedHeight(m_tbPesquisas->sizeHint().height());
    m_pPesquisarPor->setVisible(m_campos.QuantidadeDeConsulta() > 1);
    // With no field marked, the first searchable one is taken; with none at all, nothing is
    // selected.
    if (atual < 0) {
        for (int i = 0; i < m_campos.Quantidade() && atual < 0; ++i)
            if (m_campos[i].CampoDeConsulta)
                atual = i;
    }
    if (atual >= 0)
        SelecionaCampo(atual);
}

void TFormLocalizaBD::montaFiltros()
{
    // The last item of the layout stays, and the new rows are inserted in front of it. takeAt only
    // hands the item over, so the widget and the item are both deleted here.
    while (m_linhasFiltros->count() > 1) {
        QLayoutItem* item = m_linhasFiltros->takeAt(0);
        delete item->widget();
        delete item;
    }
    const TFiltros& filtros = m_dlg.Filtros;
    for (int i = 0; i < filtros.Quantidade(); ++i) {
        TFiltro& f = filtros.ItemPorIndice(i);
        // A filter that is neither on nor switchable has no effect and gets no row.
        if (!f.Visible || !(f.Active || f.Enabled))
            continue;
        auto* linha = new QWidget;
        linha->setObjectName(QStringLiteral("FrameFiltro%1").arg(i));
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(0, 0, 0, 0);
        if (f.Enabled) {
            auto* cb = new QCheckBox(f.NomeExibicao, linha);
            cb->setObjectName(QStringLiteral("CBHabilitacao"));
            cb->setChecked(f.Active);
            cb->setToolTip(f.Hint);
            // The lambda keeps a reference to the filter, so the filter must live as long as its
            // row. Ticking changes the filter at once, but the rows only when the filters are
            // applied.
            connect(cb, &QCheckBox::toggled, this, [this, &f](bool on) {
                f.Active = on;
                mostraConjuncao();
                m_pAplicarFiltro->setVisible(m_query->isActive());
            });
            l->addWidget(cb);
        } else {
            auto* lb = new QLabel(
                (f.Active ? QString() : QStringLiteral("Negado -> ")) + f.NomeExibicao, linha);
            lb->setObjectName(QStringLiteral("LFiltroNotActive"));
            lb->setStyleSheet(QStringLiteral("font-weight: bold"));
            lb->setToolTip(f.Hint);
            l->addWidget(lb);
        }
        m_linhasFiltros->insertWidget(m_linhasFiltros->count() - 1, linha);
    }
    mostraConjuncao();
}

// The choice between AND and OR matters only from two filters on, so it hides below that.
void TFormLocalizaBD::mostraConjuncao()
{
    m_pConjuncao->setVisible(m_dlg.Filtros.QuantidadeMarcaveis() > 1);
}

// Makes one field the current one and fits the controls, the search kind and the buttons to it. A
// position out of range or a field that is not for searching changes nothing.
void TFormLocalizaBD::SelecionaCampo(int indice)
{
    if (indice < 0 || indice >= m_campos.Quantidade() || !m_campos[indice].CampoDeConsulta)
        return;
    if (QAbstractButton* b = m_botoesCampos->button(indice))
        b->setChecked(true);
    for (int i = 0; i < m_cbCampos->count(); ++i)
        if (m_cbCampos->itemText(i).left(4).trimmed().toInt() == indice)
            m_cbCampos->setCurrentIndex(i);
    // Set before the steps below, as they and the handler they call read the current field.
    m_campoAtual = m_campos[indice];
    m_indiceCampo = indice;
    const CategoriaTipoDado cat = m_campoAtual.categoria();
    const bool ehData = cat == CategoriaTipoDado::Data;
    mostraControlesDaCategoria(cat);
    avisaTrocaDeCampo();
    // A date has no minimum length to wait for, and atualizaEstadoBusca leaves date fields alone,
    // so the button is set here.
    if (ehData)
        m_btLocaliza->setEnabled(m_podeLocalizar);
    else
        m_editAcha->setFocus();
    atualizaEstadoBusca();
}

void TFormLocalizaBD::mostraControlesDaCategoria(CategoriaTipoDado cat)
{
    const bool ehData = cat == CategoriaTipoDado::Data;
    m_data1->setVisible(ehData);
    m_data2->setVisible(ehData);
    m_lAte->setVisible(ehData);
    m_rgOpcoesData->setVisible(ehData);
    m_editAcha->setVisible(!ehData);
    m_rgOpcoes->setVisible(!ehData);
    m_btAnd->setVisible(!ehData);
    m_btOr->setVisible(!ehData);
    m_cbAutoPosicionar->setVisible(!ehData && (m_dlg.Opcoes() & olPermitirPosicionarAoDigitar));
    // aceitaTecla lets characters through by category, so a text typed for one may not suit the
    // other: "abc" from a text field means nothing in a whole-number field.
    if (!ehData && m_categoriaAnterior != CategoriaTipoDado::Data && m_categoriaAnterior != cat)
        m_editAcha->clear();
    m_categoriaAnterior = cat;
    const TTiposPadraoPesquisa& tp = m_tipos;
    if (ehData) {
        // Checking a button that is already checked gives no signal, so the dates are adjusted by
        // an explicit call as well. That call also hides the second date again when the kind is
        // not a period.
        DefineTipoData(tp.CamposData);
        ajustaDatas();
    } else {
        // Whole and decimal numbers share one default kind; text and the remaining types have
        // their own.
        DefineTipoComum(cat == CategoriaTipoDado::Texto   ? tp.CamposAlfaNumericos
                        : cat == CategoriaTipoDado::Outro ? tp.OutrosCampos
                                                          : tp.CamposNumericos);
    }
}

// Lets the dialog's handler change the SQL for the new field. The result becomes the base of later
// searches, so the next change of field starts from it and not from the dialog's first text.
void TFormLocalizaBD::avisaTrocaDeCampo()
{
    if (m_dlg.OnCampoConsultaAtualChange) {
        QString sql = m_sqlBase;
        m_dlg.OnCampoConsultaAtualChange(m_campoAtual, sql);
        if (sql != m_sqlBase) {
            // The order is replaced only if the handler changed the ORDER BY and an order can be
            // read from it; otherwise an order chosen by title click stays. The flag keeps
            // sqlDaAbertura from working it out again.
            const Ordenacao nova = OrdenacaoDoSQL(sql, m_campos);
            if (util::ObtemClausulaSQL(sql, util::tcOrderBy) !=
                    util::ObtemClausulaSQL(m_sqlBase, util::tcOrderBy) &&
                !nova.vazia()) {
                m_ordem = nova;
                m_ordemEscolhida = true;
            }
            m_sqlBase = sql;
        }
    }
}

TTipoPesquisaComum TFormLocalizaBD::TipoComum() const
{
    for (int i = 0; i < m_rbComum.size(); ++i)
        if (m_rbComum[i]->isChecked())
            return TTipoPesquisaComum(i + 1);
    // Used when no button is checked.
    return tpcQualquerTermo;
}

TTipoPesquisaData TFormLocalizaBD::TipoData() const
{
    static const TTipoPesquisaData ordem[] = {tpdAPartirDe, tpdMaiorQue, tpdMenorQue, tpdNoPeriodo,
                                              tpdIgual};
    for (int i = 0; i < m_rbData.size(); ++i)
        if (m_rbData[i]->isChecked())
            return ordem[i];
    return tpdAPartirDe;
}

void TFormLocalizaBD::DefineTipoComum(TTipoPesquisaComum tipo)
{
    if (tipo != tpcDefault)
        m_rbComum[int(tipo) - 1]->setChecked(true);
}

void TFormLocalizaBD::DefineTipoData(TTipoPesquisaData tipo)
{
    // Indexed by the stored kind and giving the button: kind 1 is button 1, and kind 5 is button
    // 0. Entry 0 belongs to the default, which is turned away below.
    static const int botao[] = {-1, 1, 2, 3, 4, 0};
    if (tipo != tpdDefault)
        m_rbData[botao[int(tipo)]]->setChecked(true);
}

QString TFormLocalizaBD::TextoBusca() const
{
    return m_editAcha->text();
}

void TFormLocalizaBD::DefineTextoBusca(const QString& texto)
{
    // The caret at its end, nothing selected: typing goes on from the text.
    m_editAcha->setText(texto);
}

// Offers sensible dates without touching those a person chose. On the 17th, choosing a period
// moves a start of today back to the 1st, and leaving it moves a start on the 1st to today; a
// start on the 5th stays either way.
void TFormLocalizaBD::ajustaDatas()
{
    const QDate hoje = util::wallNow().date();
    const QDate inicioMes(hoje.year(), hoje.month(), 1);
    const auto vazia = [](QDateEdit* d) { return d->date() == kDataVazia; };
    if (TipoData() == tpdNoPeriodo) {
        if (vazia(m_data1) || m_data1->date() == hoje)
            m_data1->setDate(inicioMes);
        if (vazia(m_data2))
            m_data2->setDate(hoje);
    } else if (vazia(m_data1) || m_data1->date() == inicioMes) {
        m_data1->setDate(hoje);
    }
    const bool periodo = TipoData() == tpdNoPeriodo;
    const bool ehData = m_campoAtual.categoria() == CategoriaTipoDado::Data;
    // The second date belongs only to a period, and only while the current field is a date.
    m_data2->setVisible(periodo && ehData);
    m_lAte->setVisible(periodo && ehData);
}

// Gives a message in one of two ways: the dialog's handler takes it over completely, or it goes to
// the status bar for seven seconds. Errors and warnings also open a message; plain information
// does so only if the status bar is hidden and nobody would see it.
void TFormLocalizaBD::mensagem(const QString& texto, TTiposMsgUsuario tipo)
{
    if (m_dlg.OnMsgUsuario) {
        m_dlg.OnMsgUsuario(texto, tipo);
        return;
    }
    QApplication::beep();
    m_painelMensagem->setText(texto);
    // The label is the context of the timer, so nothing runs if it is destroyed before the time is
    // up.
    QTimer::singleShot(7000, m_painelMensagem, [l = m_painelMensagem] { l->clear(); });
    if (tipo == tmuErro)
        ui::MessageService::instance().error(texto);
    else if (tipo == tmuAviso)
        ui::MessageService::instance().warning(texto);
    else if (m_status->isHidden())
        ui::MessageService::instance().information(texto);
}

void TFormLocalizaBD::atualizaEstadoBusca()
{
    if (m_campoAtual.categoria() == CategoriaTipoDado::Data)
        return;
    const int minimo = m_dlg.TamMinimoCampoPesquisa;
    // With a minimum of 3, "ab" leaves the button off and "abc" turns it on; zero or less means no
    // minimum. Enter does not look at the button, so Localiza passes the minimum on for checking.
    m_btLocaliza->setEnabled(m_podeLocalizar &&
                             (minimo <= 0 || m_editAcha->text().size() >= minimo));
    atualizaAutoPosicionar();
}

// Positioning looks for one value by its beginning. A text with connectives holds several, and an
// any-term search may match in the middle, so neither can be followed this way.
void TFormLocalizaBD::atualizaAutoPosicionar()
{
    const QString t = m_editAcha->text();
    m_cbAutoPosicionar->setEnabled(!t.contains(QLatin1Char('&')) && !t.contains(QLatin1Char('|')) &&
                                   TipoComum() != tpcQualquerTermo);
}

void TFormLocalizaBD::textoMudou()
{
    // Must come before autoPosiciona, which checks whether the option is still enabled for the new
    // text.
    atualizaEstadoBusca();
    if (m_dlg.OnAchaChange)
        m_dlg.OnAchaChange({m_editAcha->text()});
    autoPosiciona();
    // The selected row is coloured by comparing it with this text, so the cells need painting
    // again though no data changed.
    m_grid->viewport()->update();
}

void TFormLocalizaBD::autoPosiciona()
{
    // Only typing moves the row. linhaClicada puts a row's value into the box too, and following
    // that would move the selection a person just made.
    if (!m_cbAutoPosicionar->isChecked() || !m_cbAutoPosicionar->isEnabled() ||
        !m_cbAutoPosicionar->isVisible() || !m_query->isActive() || !m_digitadoPeloUsuario)
        return;
    const QString t = m_editAcha->text();
    const CategoriaTipoDado cat = m_campoAtual.categoria();
    QVariant chave;
    bool ok = true;
    // Numbers are converted first, and an incomplete or empty one ends the attempt. Decimals go by
    // the same locale whose separator aceitaTecla allows.
    if (cat == CategoriaTipoDado::Texto)
        chave = t;
    else if (cat == CategoriaTipoDado::Inteiro)
        chave = t.toLongLong(&ok);
    else if (cat == CategoriaTipoDado::Real)
        chave = QLocale().toDouble(t, &ok);
    else
        return;
    if (!ok)
        return;
    try {
        m_query->locate(m_campoAtual.NomeCampo, chave,
                        db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey);
    } catch (const std::exception&) {
        // A failed auto-positioning is silent.
    }
}

bool TFormLocalizaBD::aceitaTecla(QChar c) const
{
    // A connective is accepted only while its button is, so keyboard and buttons follow one rule.
    if (c == QLatin1Char('&') && !m_btAnd->isEnabled())
        return false;
    if (c == QLatin1Char('|') && !m_btOr->isEnabled())
        return false;
    const CategoriaTipoDado cat = m_campoAtual.categoria();
    const bool conetivo = c == QLatin1Char('&') || c == QLatin1Char('|');
    if (cat == CategoriaTipoDado::Inteiro)
        return c.isDigit() || conetivo;
    if (cat == CategoriaTipoDado::Real) {
        const QChar sep = QLocale().decimalPoint().at(0);
        // One separator is enough for the box: after "1," a second one is refused.
        if (c == sep)
            return !m_editAcha->text().contains(sep);
        return c.isDigit() || conetivo;
    }
    return true;
}

// Works as two filters in one: always for the search box, and for the whole application while
// mostraEspera has installed it there.
bool TFormLocalizaBD::eventFilter(QObject* watched, QEvent* event)
{
    if (m_aguardando)
        return retemDuranteLeitura(watched, event);
    if (watched != m_editAcha || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    return teclaNaCaixa(static_cast<QKeyEvent*>(event));
}

// Returning true swallows the event. Esc asks the running read to stop and is swallowed like the
// other keys, so it does not close the window as well.
bool TFormLocalizaBD::retemDuranteLeitura(QObject* watched, QEvent* event)
{
    // While a read runs only the stop button and Esc reach the program:
    // anything else would start work on the busy connection.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_cancelador.cancel();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return watched != m_btInterrompe;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    // The window must not close under a read whose call is still on the stack.
    case QEvent::Close:
        return true;
    // Painting, timers and the like pass, which is what keeps the window alive during the read.
    default:
        return false;
    }
}

// Returning true means the key is dealt with; false lets the box handle it as usual.
bool TFormLocalizaBD::teclaNaCaixa(QKeyEvent* k)
{
    if (k->matches(QKeySequence::Paste)) {
        colar();
        return true;
    }
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter has two meanings. When the current row already holds the text of the box, as after
        // clicking a row, it accepts that row; otherwise it searches.
        if (m_btOk->isEnabled() && m_query->isActive() && valorDoCampoAtual() == m_editAcha->text())
            done(mrOk);
        else
            Localiza();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        navegaPelaCaixa(k->key());
        return true;
    // Editing keys skip the character check and do not count as typing.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return false;
    default:
        break;
    }
    const QString texto = k->text();
    if (texto.size() == 1 && texto[0].isPrint()) {
        if (!aceitaTecla(texto[0])) {
            QApplication::beep();
            return true;
        }
        // Set before the box inserts the character, because the text change that follows asks for
        // it.
        m_digitadoPeloUsuario = true;
    }
    return false;
}

void TFormLocalizaBD::navegaPelaCaixa(int tecla)
{
    if ((m_dlg.Opcoes() & olNaoNavegarViaTeclaUpDown) || !m_query->isActive() || m_query->isEmpty())
        return;
    // A page is the number of whole rows that fit, less one: 240 pixels with rows of 20 give 12 -
    // 1 = 11. The inner limit guards the division against a height of zero.
    const int pagina =
        std::max(1, m_grid->viewport()->height() /
                            std::max(1, m_grid->verticalHeader()->defaultSectionSize()) -
                        1);
    const int passo = tecla == Qt::Key_Up       ? -1
                      : tecla == Qt::Key_Down   ? 1
                      : tecla == Qt::Key_PageUp ? -pagina
                                                : pagina;
    m_query->moveBy(passo);
    // Treats the new row as a clicked one, so its value appears in the box and Ok follows.
    linhaClicada();
}

// Drops the connectives, so these come in only by key or button. Other characters go in unchecked
// and wait for the validation in Localiza; insert replaces a selected text.
void TFormLocalizaBD::colar()
{
    QString t = QApplication::clipboard()->text();
    t.remove(QLatin1Char('&'));
    t.remove(QLatin1Char('|'));
    m_editAcha->insert(t);
}

// Adds a connective only behind an operand: an empty box lacks the first one, and a text ending in
// a connective still lacks the second.
void TFormLocalizaBD::conetivo(QChar c)
{
    const QString t = m_editAcha->text();
    if (t.isEmpty())
        return mensagem(QStringLiteral("Operador utiliza dois operandos. Especifique o primeiro."));
    if (t.endsWith(QLatin1Char('|')))
        return mensagem(QStringLiteral("Especifique o segundo operando do operador lógico OU."));
    if (t.endsWith(QLatin1Char('&')))
        return mensagem(QStringLiteral("Especifique o segundo operando do operador lógico E."));
    m_editAcha->setText(t + c);
    m_editAcha->setFocus();
    m_editAcha->end(false);
}

// An empty string stands for no row as well as for an empty value, so callers check separately
// that the query is open.
QString TFormLocalizaBD::valorDoCampoAtual() const
{
    if (!m_query->isActive() || m_query->isEmpty() || !m_query->hasField(m_campoAtual.NomeCampo))
        return {};
    return m_query->field(m_campoAtual.NomeCampo).asString();
}

void TFormLocalizaBD::linhaClicada()
{
    const TOpcoesLocaliza op = m_dlg.Opcoes();
    // Switched off first, so that each early return below leaves Ok on only where choosing nothing
    // is allowed.
    m_btOk->setEnabled(op & olPermitirSelecaoNula);
    // Cleared before the text is set, because setText runs textoMudou and with it autoPosiciona.
    m_digitadoPeloUsuario = false;
    if (!m_query->isActive() || m_query->isEmpty() || !m_query->hasField(m_campoAtual.NomeCampo))
        return;
    const db::Field f = m_query->field(m_campoAtual.NomeCampo);
    if (f.isNull())
        return;
    if (m_campoAtual.categoria() != CategoriaTipoDado::Data) {
        m_editAcha->setText(f.asString());
        selecionaDoInicio(m_editAcha);
    }
    // With multi-selection the marked rows decide and not the current one, so a click that leaves
    // none marked turns Ok off.
    if (op & olMultiSelecao)
        m_btOk->setEnabled(!m_query->selectedBookmarks().isEmpty() || (op & olPermitirSelecaoNula));
    else
        m_btOk->setEnabled(true);
}

// Keeps Ok honest when the record changes without a click: with single selection it stays on only
// while the new row's value equals the search text, or where no selection is needed.
void TFormLocalizaBD::depoisDeRolar()
{
    if (!m_query->isActive())
        return;
    const TOpcoesLocaliza op = m_dlg.Opcoes();
    if (op & olMultiSelecao)
        m_btOk->setEnabled(!m_query->selectedBookmarks().isEmpty() || (op & olPermitirSelecaoNula));
    else
        m_btOk->setEnabled(valorDoCampoAtual() == m_editAcha->text() ||
                           (op & olPermitirSelecaoNula));
    if (m_dlg.OnAfterScroll)
        m_dlg.OnAfterScroll(*m_query);
}

// Every opening of the query by this window comes through here. With completa the text gets
// restriction, filters and order; without it the text is an earlier result that only changes its
// order. Returns false when the read was interrupted, while database errors go on to the caller.
bool TFormLocalizaBD::abre(const QString& sql, bool completa)
{
    const QString texto = sqlDaAbertura(sql, completa);
    m_query->close();
    m_query->setSql(texto);
    if (m_dlg.OnBeforeOpenDataSet)
        m_dlg.OnBeforeOpenDataSet(*m_query);
    // Read back from the query and not from texto, as the handler may have changed it; ordering by
    // a title later reopens this text.
    m_sqlUltimaAbertura = m_query->sql();
    m_dlg.SQLExecutado = m_sqlUltimaAbertura;
    if (!abreAguardando())
        return false;
    // The titles are set before the columns are arranged, because a change in them resets the
    // model and loses the arrangement.
    arrumaColunas(intitulaColunas());
    const TOpcoesLocaliza op = m_dlg.Opcoes();
    const int n = m_query->recordCount();
    m_painelRegistros->setText(
        op & olOcultarQtdRegistrosMostrados ? QString() : QStringLiteral("Registros: %1").arg(n));
    m_pRegistros->setVisible(n > 0);
    m_sbCustomizavel->setEnabled(n > 0 || !m_dlg.BotaoCustom.EnabledApenasSeHouverRegistros);
    m_sbAplicaFiltros->setEnabled(true);
    mostraOrdem();
    // Comes after mostraOrdem, since the heading's size depends on whether it carries the arrow.
    ajustaLarguras();
    // The first row goes into the box only if the box is empty, so a search text just used is not
    // overwritten.
    if (m_campoAtual.categoria() != CategoriaTipoDado::Data &&
        m_editAcha->text().trimmed().isEmpty() && !(op & olNaoPosicionarPrimeiroRegistroAoAbrir) &&
        n > 0)
        linhaClicada();
    if (n > 0)
        cabeLinhas(n);
    if (m_dlg.OnAfterOpenDataSet)
        m_dlg.OnAfterOpenDataSet(*m_query);
    m_timerIdle->start();
    return true;
}

QString TFormLocalizaBD::sqlDaAbertura(const QString& sql, bool completa)
{
    QString texto = sql;
    if (completa) {
        // Kept without filters, so that AplicaFiltros can complete it afresh with other ones.
        m_sqlAntesDeCompletar = sql;
        // Until a person or the handler chooses an order, the one in the base text is taken again
        // for each opening.
        if (!m_ordemEscolhida) {
            m_ordem = OrdenacaoDoSQL(m_sqlBase, m_campos);
        }
        const SQLCompletado c =
            CompletaSQL(sql, m_dlg.StrRestricaoParaClausulaWhere, m_dlg.Filtros,
                        m_rbFiltroOr->isChecked() ? tclbdOR : tclbdAND, m_ordem);
        texto = c.sql;
        m_dlg.CriterioFiltros = c.criterioFiltros;
        m_dlg.DescricaoFiltros = c.descricaoFiltros;
        m_painelFiltro->setText(c.filtroUsuarioVisivel ? QStringLiteral("Filtro Aplicado")
                                                       : QString());
        m_pAplicarFiltro->hide();
    } else {
        // This text was completed by an earlier opening, so only its order is written; completing
        // it again would apply restriction and filters a second time.
        texto = util::AdicionaCriterioSQL(texto,
                                          m_ordem.expressao + (m_ordem.descendente
                                                                   ? QStringLiteral(" DESC")
                                                                   : QStringLiteral(" ASC")),
                                          util::tcAnd, util::tcOrderBy, true);
    }
    return texto;
}

// Shows and titles each field by the field list and hides those the list does not know. Returns
// whether anything changed, so that arrumaColunas resets the model only when it has to.
bool TFormLocalizaBD::intitulaColunas()
{
    // The grid shows the field list's columns, titled and sized by it. The
    // fields keep these settings while the statement returns the same ones.
    bool colunasMudaram = false;
    for (int i = 0; i < m_query->fieldCount(); ++i) {
        const db::Field f = m_query->field(i);
        const TRegCampoConsulta* c = m_campos.BuscaCampo(f.name());
        const bool visivel = c && c->VisivelNaGrade;
        if (f.def().visible != visivel || (c && f.def().displayLabel != c->titulo())) {
            f.setVisible(visivel);
            if (c)
                f.setDisplayLabel(c->titulo());
            colunasMudaram = true;
        }
    }
    return colunasMudaram;
}

void TFormLocalizaBD::arrumaColunas(bool colunasMudaram)
{
    if (db::DataSetModel* modelo = m_grid->dataSetModel()) {
        if (colunasMudaram)
            modelo->resetColumns();
        // Columns stand in the order a person dragged them to, else in the
        // field list's, whatever the SELECT's (a reset of the model forgets
        // moved sections).
        QHeaderView* titulos = m_grid->horizontalHeader();
        // Dragged names come first and the rest follow in list order: with C dragged to the front
        // of A, B and C, the result is C, A, B.
        QStringList ordem = m_ordemArrastada;
        for (int i = 0; i < m_campos.Quantidade(); ++i)
            if (!ordem.contains(m_campos[i].NomeCampo, Qt::CaseInsensitive))
                ordem << m_campos[i].NomeCampo;
        int destino = 0;
        // moveSection sends the same signal as a drag; the flag keeps colunaArrastada from
        // recording this arrangement as a person's.
        m_arrumandoColunas = true;
        for (const QString& nome : std::as_const(ordem))
            for (int col = 0; col < modelo->columnCount(); ++col)
                if (m_query->fieldDef(modelo->fieldIndexOfColumn(col))
                        .name.compare(nome, Qt::CaseInsensitive) == 0)
                    titulos->moveSection(titulos->visualIndex(col), destino++);
        m_arrumandoColunas = false;
        // The grid put its current cell on the first field before the columns
        // were arranged: it starts at the leftmost one, and so does the view.
        const QModelIndex atual = m_grid->currentIndex();
        const int primeira = m_grid->leftmostColumn();
        if (atual.isValid() && primeira >= 0 && atual.column() != primeira) {
            const QModelIndex inicio = modelo->index(atual.row(), primeira);
            // Moves the current cell without changing which rows are selected.
            m_grid->selectionModel()->setCurrentIndex(inicio, QItemSelectionModel::NoUpdate);
            m_grid->scrollTo(inicio);
        }
    }
}

void TFormLocalizaBD::mostraOrdem()
{
    if (m_ordem.vazia() || !(m_dlg.Opcoes() & olIndicarOrdenacao)) {
        m_grid->horizontalHeader()->setSortIndicatorShown(false);
    } else if (db::DataSetModel* modelo = m_grid->dataSetModel()) {
        for (int col = 0; col < modelo->columnCount(); ++col)
            if (m_query->fieldDef(modelo->fieldIndexOfColumn(col))
                    .name.compare(m_ordem.nomeCampo, Qt::CaseInsensitive) == 0) {
                m_grid->horizontalHeader()->setSortIndicatorShown(true);
                // Matched by field name and not by position, as columns may be dragged and fields
                // hidden.
                m_grid->horizontalHeader()->setSortIndicator(
                    col, m_ordem.descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
            }
    }
}

void TFormLocalizaBD::ajustaLarguras()
{
    // Columns as wide as the field list says, and never narrower than their
    // headings (with the order arrow's room, once it is shown).
    if (db::DataSetModel* modelo = m_grid->dataSetModel()) {
        const QHeaderView* titulos = m_grid->horizontalHeader();
        for (int col = 0; col < modelo->columnCount(); ++col) {
            const QString nome = m_query->fieldDef(modelo->fieldIndexOfColumn(col)).name;
            if (const TRegCampoConsulta* c = m_campos.BuscaCampo(nome))
                m_grid->setColumnWidth(col,
                                       std::max(c->LarguraColuna, titulos->sectionSizeHint(col)));
        }
    }
}

void TFormLocalizaBD::cabeLinhas(int linhas)
{
    // A window left at its first size would show a row or two of a listing:
    // it grows to show up to eight whole rows and its columns' width, as far
    // as the screen allows. It never shrinks here: a size a person chose stays.
    if (!isVisible()) { // measured when shown, in its frame
        // event calls this again with the same number when the window shows.
        m_linhasACaber = linhas;
        return;
    }
    m_linhasACaber = 0;
    const QRect tela = screen() ? screen()->availableGeometry() : QRect();
    // Taken before resizing, because the splitter shares out new width between both sides.
    const int visualizacao = m_pVisualizacaoReg->isVisible() ? m_pVisualizacaoReg->width() : 0;
    // The other parts of the window take some of the room it gains: measured
    // again until the grid has what it needs or the screen is filled.
    const QSize antes = size();
    for (int passo = 0; passo < 3; ++passo) {
        const QSize novo = tamanhoParaLinhas(linhas, tela);
        // Stops as soon as a pass asks for no change; three passes at most keep it from going on
        // if the layout never settles.
        if (novo == size())
            break;
        resize(novo);
    }
    if (size() == antes)
        return;
    // Lets the layout give the splitter its new width before that width is read.
    layout()->activate();
    if (visualizacao > 0) // the preview keeps its width; the grid takes the rest
        m_splitVisualizacao->setSizes(
            {std::max(1, m_splitVisualizacao->width() - visualizacao), visualizacao});
    if (tela.isValid()) {
        const QRect f = frameGeometry();
        // Brings the frame back on screen: with a screen of 1920 and a frame of 800, an x of 1400
        // becomes 1120. The inner maximum keeps the upper bound from falling below the lower one,
        // so a window wider than the screen sits at its left edge.
        move(std::clamp(f.x(), tela.left(), std::max(tela.left(), tela.right() + 1 - f.width())),
             std::clamp(f.y(), tela.top(), std::max(tela.top(), tela.bottom() + 1 - f.height())));
    }
}

// Works out the size the window needs for its grid to show the rows and columns. It adds what the
// grid lacks to the window's present size, so the other controls keep their room. The result is
// never smaller than the present size.
QSize TFormLocalizaBD::tamanhoParaLinhas(int linhas, const QRect& tela)
{
    constexpr int kLinhasVisiveis = 8;
    const QHeaderView* titulos = m_grid->horizontalHeader();
    const QHeaderView* numeros = m_grid->verticalHeader();
    const int mostradas = std::min(linhas, kLinhasVisiveis);
    // The measurements below are right only after pending layout changes have been carried out.
    layout()->invalidate();
    layout()->activate();
    const int moldura = 2 * m_grid->frameWidth();
    int altura = moldura + (titulos->isHidden() ? 0 : titulos->sizeHint().height());
    for (int i = 0; i < mostradas; ++i)
        altura += numeros->sectionSize(numeros->logicalIndex(i));
    int largura =
        moldura + titulos->length() + (numeros->isHidden() ? 0 : numeros->sizeHint().width());
    // More rows than are shown bring a vertical bar, which takes its width from the columns.
    if (linhas > mostradas)
        largura += m_grid->verticalScrollBar()->sizeHint().width();
    // The difference between frame and content; the screen must hold both.
    const QSize margens = frameGeometry().size() - size();
    const QSize maximo =
        tela.isValid() ? tela.size() - margens : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A window of 600 whose grid has 400 but needs 520 becomes 720 wide, if the screen allows. The
    // height of 0 is only a start and is set below.
    QSize novo(std::min(width() + std::max(0, largura - m_grid->width()), maximo.width()), 0);
    // Columns wider than the room left scroll sideways: the bar takes the
    // place of part of a row.
    if (m_grid->width() + novo.width() - width() < largura)
        altura += m_grid->horizontalScrollBar()->sizeHint().height();
    novo.setHeight(std::min(height() + std::max(0, altura - m_grid->height()), maximo.height()));
    return novo.expandedTo(size());
}

// Records the order after a person's drag by field name, so that it can be laid over the columns
// of later openings even if their numbers differ.
void TFormLocalizaBD::colunaArrastada()
{
    if (m_arrumandoColunas)
        return;
    // A drag ends with a title click that must not reorder the rows.
    m_colunaMovida = true;
    // A timer still running from the last opening would clear the flag just set.
    m_timerIdle->stop();
    const db::DataSetModel* modelo = m_grid->dataSetModel();
    if (!modelo || !m_query->isActive())
        return;
    const QHeaderView* titulos = m_grid->horizontalHeader();
    m_ordemArrastada.clear();
    // Walks the positions on screen and turns each into its model column and then its field.
    for (int v = 0; v < titulos->count(); ++v)
        m_ordemArrastada
            << m_query->fieldDef(modelo->fieldIndexOfColumn(titulos->logicalIndex(v))).name;
}

// Opens the query while a hook keeps the window responsive. Returns false only if the read was
// cancelled; other errors are thrown on, and the waiting display is taken down either way.
bool TFormLocalizaBD::abreAguardando()
{
    // A quick read shows nothing; a slow one shows the waiting display and
    // keeps the window alive for its stop button.
    constexpr qint64 kMostraEsperaMs = 300;
    // Taken anew for each read, so the stop button and Esc act on this one.
    m_cancelador = m_query->cancelHandle();
    QElapsedTimer relogio;
    relogio.start();
    // For the first 300 ms it returns without processing events, so a quick read neither flickers
    // nor lets input in.
    db::WaitHook espera([&] {
        if (!m_aguardando) {
            if (relogio.elapsed() < kMostraEsperaMs)
                return;
            mostraEspera(true);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    const auto fim = qScopeGuard([this] { mostraEspera(false); });
    try {
        m_query->open();
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::Canceled)
            throw;
        // Done before the message, as the input held back would include that of a message box. The
        // guard's later call then finds nothing to change.
        mostraEspera(false);
        m_query->close();
        mensagem(QStringLiteral("Pesquisa interrompida."));
        return false;
    }
    return true;
}

void TFormLocalizaBD::mostraEspera(bool mostra)
{
    // Makes repeated calls harmless, which the scope guard relies on: it also runs when the
    // display was never shown.
    if (mostra == m_aguardando)
        return;
    m_aguardando = mostra;
    if (mostra) {
        // Installed on the application and not on the window, so that input to other windows is
        // held back too.
        qApp->installEventFilter(this);
        // Not shown again below: abre does that once there are rows.
        m_pRegistros->hide();
        m_pAguarde2->show();
        m_painelAguarde->show();
        m_btInterrompe->setFocus();
    } else {
        qApp->removeEventFilter(this);
        m_pAguarde2->hide();
        m_painelAguarde->hide();
    }
}

// Runs the search on the current field. Returns true once the query was opened, even if it found
// nothing, and false if searching is not allowed, the input is invalid, or the read failed or was
// interrupted.
bool TFormLocalizaBD::Localiza()
{
    if (!m_podeLocalizar)
        return false;
    const CategoriaTipoDado cat = m_campoAtual.categoria();
    const int minimo = m_dlg.TamMinimoCampoPesquisa;
    QString criterio;
    try {
        if (cat != CategoriaTipoDado::Data) {
            const QString texto = NormalizaTextoBusca(m_editAcha->text());
            if (texto != m_editAcha->text())
                m_editAcha->setText(texto);
            // Throws before the query is closed, so an invalid text leaves the rows of the last
            // search in place.
            ValidaTextoBusca(texto, cat, TipoComum(), minimo);
            m_query->close();
            criterio =
                CriterioTexto(m_campoAtual, {texto, TipoComum(), minimo}, m_dlg.TipoDoBancoDeDados);
            m_dlg.DescricaoPesquisa = DescreveTexto(m_campoAtual, texto, TipoComum());
        } else {
            const PesquisaData p{m_data1->date(), m_data2->date(), TipoData()};
            m_query->close();
            criterio = CriterioData(m_campoAtual, p, m_dlg.TipoDoBancoDeDados);
            m_dlg.DescricaoPesquisa = DescreveData(m_campoAtual, p);
        }
    } catch (const util::ValidationError& e) {
        mensagem(e.message());
        return false;
    }
    // The restriction is joined only into the criterion handed to the dialog; for the query,
    // CompletaSQL receives it separately, so the text below goes without.
    m_dlg.CriterioPesquisa = util::CombinaCriterios(
        criterio, m_dlg.StrRestricaoParaClausulaWhere.trimmed(), util::tcAnd);
    // An empty criterion leaves the base text, which lists what restriction and filters allow.
    const QString sql = criterio.isEmpty() ? m_sqlBase
                                           : util::AdicionaCriterioSQL(m_sqlBase, criterio,
                                                                       util::tcAnd, util::tcWhere);
    if (m_dlg.OnPesquisaComeca)
        m_dlg.OnPesquisaComeca();
    bool aberta = false;
    // An error already reported and an interrupted read both end here, so the last search and the
    // end event stand only for finished ones.
    if (!ui::reportErrors([&] { aberta = abre(sql, true); }) || !aberta)
        return false;
    m_dlg.Ultima = {true, m_editAcha->text(), m_indiceCampo, TipoComum(), TipoData()};
    if (m_dlg.OnPesquisaTermina)
        m_dlg.OnPesquisaTermina();
    // Opening may have turned Ok on for the first row; after a search a person must still choose
    // one, unless none is required.
    m_btOk->setEnabled(m_dlg.Opcoes() & olPermitirSelecaoNula);
    if (m_query->isEmpty()) {
        mensagem(QStringLiteral("A pesquisa não resultou em nenhum registro. Verifique."));
        return true;
    }
    m_grid->setFocus();
    return true;
}

// Leaves out only the search text; the restriction and the filters still apply through abre.
void TFormLocalizaBD::ListarTodos()
{
    m_dlg.DescricaoPesquisa = {QStringLiteral("Todos Registros")};
    ui::reportErrors([&] { abre(m_sqlBase, true); });
}

// Orders by the clicked column and reopens the last text. A second click on the same column turns
// the direction round, and another column starts ascending.
void TFormLocalizaBD::OrdenaPorColuna(int coluna)
{
    if (!(m_dlg.Opcoes() & olOrdenarNoClickDoTitulo) || !m_grid->dataSetModel() || m_colunaMovida)
        return;
    // The number is the model's column, which dragging does not change; hidden fields make it
    // differ from the field's index.
    const int idx = m_grid->dataSetModel()->fieldIndexOfColumn(coluna);
    if (idx < 0)
        return;
    const QString nome = m_query->fieldDef(idx).name;
    const TRegCampoConsulta* c = m_campos.BuscaCampo(nome);
    if (!c)
        return;
    if (c->Tipo != TipoCampo::Dado)
        return mensagem(QStringLiteral("Não é possível ordenar por essa coluna."));
    if (m_ordem.nomeCampo.compare(c->NomeCampo, Qt::CaseInsensitive) == 0 && !m_ordem.vazia())
        m_ordem.descendente = !m_ordem.descendente;
    else
        m_ordem = {c->expressao(), c->NomeCampo, false};
    m_ordemEscolhida = true;
    // On a closed query the order is only remembered and used by the next opening.
    if (!m_query->isActive())
        return;
    const db::Bookmark atual = m_query->bookmark();
    // Read before the reopening takes the row away; afterwards the first row with this value
    // becomes current again.
    const QVariant chave = m_query->field(c->NomeCampo).value();
    Q_UNUSED(atual);
    ui::reportErrors([&] { abre(m_sqlUltimaAbertura, false); });
    if (m_query->isActive() && !chave.isNull())
        m_query->locate(c->NomeCampo, chave);
}

void TFormLocalizaBD::AplicaFiltros()
{
    // Completes the text saved before the last completion, so filters switched off since then
    // leave nothing in it.
    ui::reportErrors([&] { abre(m_sqlAntesDeCompletar, true); });
}

void TFormLocalizaBD::confirma()
{
    // Ok before any search (or on an empty one) has no row to give: ask for one.
    const bool semLinha = !m_query->isActive() || m_query->isEmpty();
    if (semLinha && !(m_dlg.Opcoes() & olPermitirSelecaoNula)) {
        mensagem(QStringLiteral("Não Existe Registro Selecionado. Verifique."));
        return;
    }
    done(mrOk);
}

// Closes as "new" unless the handler answers otherwise; an answer that is neither of the two
// closing ones keeps the window open.
void TFormLocalizaBD::novo()
{
    TTipoRetornoEventoLBD resposta = trelbdFecharComoNovo;
    if (m_dlg.OnBotaoNovoClick)
        m_dlg.OnBotaoNovoClick(resposta);
    if (resposta == trelbdFecharComoNovo)
        done(mrNovo);
    else if (resposta == trelbdFecharComoCancelar)
        done(mrCancelar);
}

// Lets a dialog finish without showing its window. The result is a modal result to close with, or
// -1 to show the window.
int TFormLocalizaBD::DecideAntesDeMostrar()
{
    if (m_campos.Quantidade() == 0)
        throw util::ValidationError(
            QStringLiteral("É necessário ter algum campo em CamposDeConsulta antes de dar SHOW"));
    const TOpcoesLocaliza op = m_dlg.Opcoes();
    // The window shows whatever this search finds, as the box may need correcting.
    if (m_pesquisarAntes) {
        selecionaDoInicio(m_editAcha);
        Localiza();
        return -1;
    }
    if (op & olCarregarAoAbrir) {
        ListarTodos();
        // No row cancels, one row is accepted, and two or more show the window. An interrupted or
        // failed read leaves the query closed and shows it as well.
        if ((op & olFecharSeUnicoRegistroOuVazio) && m_query->isActive()) {
            const int n = m_query->recordCount();
            if (n == 0)
                return mrCancelar;
            if (n == 1)
                return mrOk;
        }
    }
    return -1;
}

void TFormLocalizaBD::aplicaBotaoCustom()
{
    const TPropsBotaoCustomizavel& b = m_dlg.BotaoCustom;
    m_sbCustomizavel->setText(b.Caption);
    m_sbCustomizavel->setIcon(b.Glyph);
    m_sbCustomizavel->setToolTip(b.Hint);
    // A caption 60 pixels wide with an icon gives 60 + 5 + 18 = 83, and the panel around it 90.
    const int largura = b.LarguraAutomatica
                            ? m_sbCustomizavel->fontMetrics().horizontalAdvance(b.Caption) + 5 +
                                  (b.Glyph.isNull() ? 0 : 18)
                            : b.Largura;
    m_sbCustomizavel->setFixedWidth(largura);
    m_pBtCustomizavel->setFixedWidth(largura + 7);
    m_pBtCustomizavel->setVisible(b.Mostrar);
    // Only for a closed query; with an open one abre has already decided by the number of rows.
    if (!m_query->isActive())
        m_sbCustomizavel->setEnabled(!b.EnabledApenasSeHouverRegistros);
}

void TFormLocalizaBD::botaoCustomClicado()
{
    const TPropsBotaoCustomizavel& b = m_dlg.BotaoCustom;
    if (b.OnClick)
        b.OnClick();
    // Read after the handler has run, so the handler can still choose the result. The flag is set
    // before done, which ends the window.
    if (b.ModalResultNoClick != mrNenhum) {
        m_fechadoPeloCustom = true;
        done(b.ModalResultNoClick);
    }
}

// Panel, button and arrow change together here, so callers cannot leave them at odds.
void TFormLocalizaBD::mostraVisualizacao(bool mostra)
{
    m_pVisualizacaoReg->setVisible(mostra);
    m_sbVisualizaDados->setChecked(mostra);
    m_sbVisualizaDados->setArrowType(mostra ? Qt::RightArrow : Qt::LeftArrow);
}

// Gives the model column of a field, or -1 if the query is closed or the field has no column.
int TFormLocalizaBD::colunaDoCampo(const QString& nome) const
{
    const db::DataSetModel* modelo = m_grid->dataSetModel();
    if (!modelo)
        return -1;
    for (int col = 0; m_query->isActive() && col < modelo->columnCount(); ++col)
        if (m_query->fieldDef(modelo->fieldIndexOfColumn(col))
                .name.compare(nome, Qt::CaseInsensitive) == 0)
            return col;
    return -1;
}

void TFormLocalizaBD::PintaCelula(QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    const int colunaAtual = colunaDoCampo(m_campoAtual.NomeCampo);
    const bool selecionada = opcao.state & QStyle::State_Selected;
    // Unselected cells get at most the background of the current search column, and only if a
    // colour is set.
    if (!selecionada) {
        if (indice.column() == colunaAtual && m_dlg.CorDaColunaDoCampoDeConsultaAtual.isValid())
            opcao.backgroundBrush = m_dlg.CorDaColunaDoCampoDeConsultaAtual;
        return;
    }
    // The focused row turns to the "matching" colour when it holds what the
    // search box says (or, with multi-selection, when it is selected).
    bool confere = false;
    // Where selecting is not allowed no row counts as matching, so the focused one keeps the other
    // colour.
    if (m_dlg.Opcoes() & olPermitirSelecao) {
        if (m_dlg.Opcoes() & olMultiSelecao)
            confere = true;
        else if (colunaAtual >= 0)
            confere =
                indice.sibling(indice.row(), colunaAtual).data().toString() == m_editAcha->text();
    }
    // Without a colour of its own, the row that does not match keeps the normal highlight.
    const QColor fundo = confere ? m_dlg.CorDoFocoSelecionado
                         : m_dlg.CorDoFocoNaoSelecionado.isValid()
                             ? m_dlg.CorDoFocoNaoSelecionado
                             : opcao.palette.color(QPalette::Highlight);
    // Selected cells are painted with the palette's highlight, so the colour goes there and not
    // into the background brush.
    opcao.palette.setColor(QPalette::Highlight, fundo);
    opcao.palette.setColor(QPalette::HighlightedText, m_dlg.CorFonteFocoSelecionado);
}

void TFormLocalizaBD::alternaOpcoesAvancadas()
{
    // Decided by the flag and not by visibility, because the panel is visible in both directions
    // while it moves.
    const bool mostrar = !m_conecAberto;
    m_conecAberto = mostrar;
    // A click in mid-movement must end the running timer, or two would pull the height both ways.
    // The new one goes on from the present height.
    delete m_animacaoConec;
    m_animacaoConec = nullptr;
    if (!(m_dlg.Opcoes() & olAcoesAnimadas)) {
        m_pnConec->setFixedHeight(26);
        m_pnConec->setVisible(mostrar);
        return;
    }
    // Grows or shrinks a pixel at a time, repainting as it goes.
    if (mostrar && !m_pnConec->isVisible()) {
        m_pnConec->setFixedHeight(2);
        m_pnConec->show();
    }
    m_animacaoConec = new QTimer(this);
    m_animacaoConec->setInterval(1);
    connect(m_animacaoConec, &QTimer::timeout, this, [this, mostrar] {
        const int altura = m_pnConec->height() + (mostrar ? 1 : -1);
        m_pnConec->setFixedHeight(std::clamp(altura, 2, 26));
        m_pnConec->repaint();
        m_grid->viewport()->update();
        // Goes on between the limits and ends at 26 when growing or at 2 when shrinking.
        if (altura > 2 && altura < 26)
            return;
        // The timer is in the middle of its own signal, so it is deleted later; the pointer is
        // cleared at once so that no one else deletes or stops it.
        m_animacaoConec->deleteLater();
        m_animacaoConec = nullptr;
        if (!mostrar) {
            m_pnConec->hide();
            // Restores the full height while hidden, as aplicaEstado shows the panel without
            // setting one.
            m_pnConec->setFixedHeight(26);
        }
    });
    m_animacaoConec->start();
}

// Shows each arrow only while there is something to scroll to on its side; with all buttons in
// view both are hidden.
void TFormLocalizaBD::atualizaRolagemCampos()
{
    const QScrollBar* barra = m_rolagemCampos->horizontalScrollBar();
    m_btEsq->setVisible(barra->value() > barra->minimum());
    m_btDir->setVisible(barra->value() < barra->maximum());
}

} // namespace localiza
