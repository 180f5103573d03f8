/*
 * Lets the user find, create, edit and print legal-act records through one working data set,
 * MDDipLegal, whose fields are declared in code and bound to the controls. A search and a load by
 * key both read the record with LeDiplomaLegal and append it through MostraLido; a new record is
 * appended blank, and Valores turns the current row back into a value object. The kind picked in a
 * second, one-row data set decides what is searched for or created. State changes of the data
 * source drive the buttons, so EstadoMudou compares each state with the one before it. Configura
 * applies the component's options to the controls.
 */
#include "components/diplomalegal/formdiplomalegal.h"

#include "components/diplomalegal/compdiplomalegal.h"
#include "components/diplomalegal/fdadosdocumento.h"
#include "components/diplomalegal/pesquisasdiplomalegal.h"
#include "components/localiza/formlocalizabd.h"
#include "components/localiza/localizabd.h"
#include "platform/db/dberror.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/validationerror.h"
#include "ui_formdiplomalegal.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace diplomalegal {

namespace {

// These names are shared by the field declarations, the control bindings and the lookups by name,
// so a change here reaches all of them. Some also name columns of the search results, such as
// kChave in CopiaDaPesquisa, and there they have to match the SQL.
const QString kIdentificacao = QStringLiteral("IdentificacaoDocumento");
const QString kOrgao = QStringLiteral("OrgaoEmissor");
const QString kNomeOrgao = QStringLiteral("NomeOrgao");
const QString kEmissao = QStringLiteral("DataEmissao");
const QString kPublicacao = QStringLiteral("DataPublicacao");
const QString kVigencia = QStringLiteral("DataVigencia");
const QString kEfeito = QStringLiteral("DataEfeitoFinanceiro");
const QString kChave = QStringLiteral("DiplomaLegal");
const QString kAssunto = QStringLiteral("AssuntoDiplomaLegal");
const QString kTipo = QStringLiteral("TipoDiplomaLegal");
const QString kDenominacao = QStringLiteral("DenominacaoTipoDiplomaLegal");
const QString kDias = QStringLiteral("LP_NrDiasAdquiridos");
const QString kInicio = QStringLiteral("LP_DataInicioAquisicao");
const QString kFim = QStringLiteral("LP_DataFimAquisicao");
const QString kAbono = QStringLiteral("LP_NrDiasUsadosAbonoPermanencia");
const QString kTexto = QStringLiteral("TextoEstendido");
// The number of the read kept for the record (m_lidos); null for a new one.
const QString kLeitura = QStringLiteral("LeituraDiploma");

db::FieldDef campo(const QString& nome, db::FieldType tipo, int tamanho = 0)
{
    db::FieldDef d;
    d.name = nome;
    d.type = tipo;
    d.size = tamanho;
    return d;
}

// A null field gives an invalid QDateTime, and a date gets midnight as its time, so Valores can
// pass on an empty date as empty.
QDateTime dataHora(const db::Field& f)
{
    return f.isNull() ? QDateTime() : QDateTime(f.asDate(), QTime(0, 0));
}

// Goes the other way from dataHora and drops the time of day: 5 March 14:30 is stored as 5 March
// and comes back as 5 March 00:00. An invalid value becomes null, which the isNull checks in
// Verifica depend on.
QVariant comoData(const QDateTime& d)
{
    return d.isValid() ? QVariant(d.date()) : QVariant();
}

// The kinds of a comma-separated list, numbers only.
QList<qlonglong> codigos(const QString& lista)
{
    QList<qlonglong> r;
    // Parts that do not parse as whole numbers are dropped, so "3, x,,7" gives 3 and 7.
    // DefineTipos writes only these parsed numbers into its SQL text.
    for (const QString& parte : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qlonglong n = parte.trimmed().toLongLong(&ok);
        if (ok)
            r.append(n);
    }
    return r;
}

// Brings the pages that hold the control to the front.
void MostraControle(QWidget* controle)
{
    // The walk goes up to the top of the window, so with nested tab widgets the outer ones are
    // switched too. Without this, BBOkClick could give the focus to a control on a page that is
    // out of sight.
    for (QWidget* p = controle->parentWidget(); p; p = p->parentWidget())
        if (auto* abas = qobject_cast<QTabWidget*>(p))
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(controle))
                    abas->setCurrentIndex(i);
}

} // namespace

// One function object serves all instances of the dialog and is created at the first call. The
// reference is not const, so it can be assigned from outside; while it is empty, Configura keeps
// the print button off and BBImprimeClick stops after the menu.
TFCompDiplomaLegal::TGeradorDocumento& TFCompDiplomaLegal::GeradorDocumento()
{
    static TGeradorDocumento gerador;
    return gerador;
}

// Sources, pickers, timer and menu are Qt children of the dialog, while the data sets are plain
// members whose addresses the sources receive. The two kinds therefore end at different moments,
// which matters in the destructor.
TFCompDiplomaLegal::TFCompDiplomaLegal(TCompDipLegal& componente, const QSqlDatabase& database,
                                       QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFCompDiplomaLegal>()), MDDipLegal(database),
      MDTipoDipLegal(database), QueryListaTipoDipLegal(database),
      DSDipLegal(new ui::DataSource(&MDDipLegal, this)),
      DSTipoDipLegal(new ui::DataSource(&MDTipoDipLegal, this)),
      DSListaTipoDipLegal(new ui::DataSource(&QueryListaTipoDipLegal, this)),
      LocalizaOrgao(
          new localiza::TLocalizaBDDialog(database, DefinicaoLocalizaOrgaoEmissor(), this)),
      LocalizaDiploma(new localiza::TLocalizaBDDialog(database, DefinicaoLocalizaDiploma(), this)),
      LocalizaMascara(
          new localiza::TLocalizaBDDialog(database, DefinicaoLocalizaMascara(true), this)),
      m_comp(componente), m_db(database), TimerStatusBar(new QTimer(this)),
      PMenuImpressao(new QMenu(this))
{
    ui->setupUi(this);
    LocalizaOrgao->setObjectName(QStringLiteral("LocalizaOrgao"));
    LocalizaDiploma->setObjectName(QStringLiteral("LocalizaDiploma"));
    LocalizaMascara->setObjectName(QStringLiteral("LocalizaMascara"));
    TimerStatusBar->setObjectName(QStringLiteral("TimerStatusBar"));
    // One run of 7 seconds per message: AvisaUsuario starts it and its timeout hides PMsg. A
    // second message within that time starts the count again.
    TimerStatusBar->setInterval(7000);
    TimerStatusBar->setSingleShot(true);
    PMenuImpressao->setObjectName(QStringLiteral("PMenuImpressao"));
    const struct
    {
        const char* nome;
        const char* texto;
        int escolha;
    } itens[] = {{"MIImprime", "Imprime...", eiImprime},
                 {"MIVisualiza", "Visualiza impressão...", eiVisualiza},
                 {"MIGeraDocumento", "Gera Documento e o abre (word)...", eiGeraDocumento}};
    for (const auto& i : itens) {
        QAction* a = PMenuImpressao->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(QString::fromUtf8(i.nome));
        // Copied for each item, because the lambda outlives the loop and its local array. The
        // action only records the choice; BBImprimeClick acts on it after the menu has closed.
        const int escolha = i.escolha;
        connect(a, &QAction::triggered, this, [this, escolha] { m_escolha = escolha; });
    }
    // The template picker shows the template of its current row beside the list.
    LocalizaMascara->LarguraPanelVisualizacao = 240;
    // The preview panel belongs to the picker's form, so the frame can only be placed once that
    // form has been made. That is why the scroll handler tests m_quadroMascara before using it.
    LocalizaMascara->OnAfterCreateForm = [this] {
        QWidget* painel = LocalizaMascara->FormLocalizaBD().PVisualizacaoReg();
        auto* layout = new QVBoxLayout(painel);
        layout->setContentsMargins(0, 0, 0, 0);
        m_quadroMascara = new TFDadosDocumento(painel);
        m_quadroMascara->setObjectName(QStringLiteral("FDadosDocumento"));
        m_quadroMascara->setDatabase(m_db);
        layout->addWidget(m_quadroMascara);
    };
    // With no current row the frame receives -1 and empties itself. Otherwise a search without
    // results would leave the last template showing beside an empty list.
    LocalizaMascara->OnAfterScroll = [this](db::DataSet& q) {
        if (m_quadroMascara)
            m_quadroMascara->Carrega(
                q.isActive() && !q.isEmpty()
                    ? int(q.field(QStringLiteral("CodMascaraDiploma")).asInteger())
                    : -1);
    };
    // An edit is started by BBNovoClick or BBEditarClick, not by a keystroke in a bound control.
    DSDipLegal->setAutoEdit(false);
    QueryListaTipoDipLegal.setSql(QStringLiteral("SELECT * FROM ADMINI.TIPODIPLOMALEGAL"));
    // The order matters: the controls are bound by field name, so the fields are declared first.
    // The signal handlers are connected in LigaControles, so the opening of the data sets and the
    // first append in CriaCampos do not reach them.
    CriaCampos();
    LigaControles();
    ui->PMsg->hide();
    ui->pcDadosDipLeg->setTabVisible(ui->pcDadosDipLeg->indexOf(ui->tsLicencaPremio), false);
}

TFCompDiplomaLegal::~TFCompDiplomaLegal()
{
    ui::detachChildren(*this);
}

void TFCompDiplomaLegal::CriaCampos()
{
    using T = db::FieldType;
    for (const db::FieldDef& d :
         {campo(kIdentificacao, T::String, 25), campo(kOrgao, T::Integer),
          campo(kNomeOrgao, T::String, 72), campo(kEmissao, T::Date), campo(kPublicacao, T::Date),
          campo(kVigencia, T::Date), campo(kEfeito, T::Date), campo(kChave, T::String, 20),
          campo(kAssunto, T::String, 255), campo(kTipo, T::Integer),
          campo(kDenominacao, T::String, 72), campo(kDias, T::Integer), campo(kInicio, T::Date),
          campo(kFim, T::Date), campo(kAbono, T::Integer), campo(kTexto, T::String),
          campo(kLeitura, T::Integer)})
        MDDipLegal.addField(d);
    MDTipoDipLegal.addField(campo(kTipo, T::Integer));
    // MDDipLegal opens without a row, and the isEmpty tests in the other methods read that as no
    // record loaded.
    MDDipLegal.open();
    MDTipoDipLegal.open();
    MDTipoDipLegal.append(); // the kind chosen: one row, always in edit
}

void TFCompDiplomaLegal::LigaControles()
{
    // The combo works with two data sets: its rows come from the list query, while the chosen key
    // goes into the single row of MDTipoDipLegal. Picking a kind therefore does not write to the
    // record in MDDipLegal.
    ui->DBEditTipoDocumento->setDataSource(DSTipoDipLegal);
    ui->DBEditTipoDocumento->setDataField(kTipo);
    ui->DBEditTipoDocumento->setListSource(DSListaTipoDipLegal);
    ui->DBEditTipoDocumento->setKeyField(kTipo);
    ui->DBEditTipoDocumento->setListField(kDenominacao);
    const struct
    {
        ui::BoundControl* controle;
        const QString& campo;
    } ligacoes[] = {{ui->DBEditTipoDocumentoRegistro, kDenominacao},
                    {ui->DBEditDocumento, kIdentificacao},
                    {ui->DBEditOrgaoEmissor, kNomeOrgao},
                    {ui->DBEditDataEmissao, kEmissao},
                    {ui->DBEditDataPublicacao, kPublicacao},
                    {ui->DBEditDataVigencia, kVigencia},
                    {ui->DBEditDataEfeitoFinanceiro, kEfeito},
                    {ui->DBEditTexto, kAssunto},
                    {ui->DBMemo1, kTexto},
                    {ui->edLP_NrDiasAdquiridos, kDias},
                    {ui->edLP_NrDiasUsadosAbonoPermanencia, kAbono},
                    {ui->edLP_DataInicioAquisicao, kInicio},
                    {ui->edLP_DataFimAquisicao, kFim}};
    for (const auto& l : ligacoes) {
        l.controle->setDataSource(DSDipLegal);
        l.controle->setDataField(l.campo);
    }
    // The record's own kind is displayed, not typed: BBNovoClick and MostraLido write it.
    ui->DBEditTipoDocumentoRegistro->setEnabled(false);
    QPalette amarelo = ui->DBMemo1->palette();
    amarelo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE1));
    ui->DBMemo1->setPalette(amarelo);
    // Key presses in these two controls go through eventFilter first, which decides whether they
    // are swallowed, passed on or turned into a search.
    ui->DBEditOrgaoEmissor->installEventFilter(this);
    ui->DBEditDocumento->installEventFilter(this);

    connect(ui->BBLocaliza, &QPushButton::clicked, this, [this] { BBLocalizaClick(); });
    connect(ui->BBNovo, &QPushButton::clicked, this, [this] { BBNovoClick(); });
    // Click handlers without a reportErrors block of their own are wrapped in reporting here,
    // because an exception must not escape from a slot into Qt's event loop.
    connect(ui->BBEditar, &QPushButton::clicked, this, ui::reporting([this] { BBEditarClick(); }));
    connect(ui->BBCancela, &QPushButton::clicked, this,
            ui::reporting([this] { BBCancelaClick(); }));
    connect(ui->BBOk, &QPushButton::clicked, this, [this] { BBOkClick(); });
    connect(ui->BBImprime, &QPushButton::clicked, this, [this] { BBImprimeClick(); });
    connect(ui->BBDocumento, &QToolButton::clicked, this,
            ui::reporting([this] { BBDocumentoClick(); }));
    connect(ui->BBOrgaoEmissor, &QToolButton::clicked, this,
            [this] { AbreLocalizaOrgao(QString()); });
    // Qt sends activated only for a choice made by the user, so filling the combo from DefineTipos
    // does not run this. With no edit open, the current row goes back to the one that stood when
    // the dialog was shown.
    connect(ui->DBEditTipoDocumento, &QComboBox::activated, this, ui::reporting([this] {
                // Choosing another kind leaves the record being edited.
                if (Editando())
                    MDDipLegal.cancel();
                else if (m_registroAoMostrar.isValid())
                    MDDipLegal.gotoBookmark(m_registroAoMostrar);
                AtualizaAbaLicenca();
            }));
    connect(DSDipLegal, &ui::DataSource::stateChanged, this, [this] { EstadoMudou(); });
    // The signal carries a field position, so it is compared with that of the kind; the other
    // fields have no bearing on whether the licence tab is shown.
    connect(DSDipLegal, &ui::DataSource::fieldChanged, this, [this](int indice) {
        if (indice == MDDipLegal.fieldIndex(kTipo))
            AtualizaAbaLicenca();
    });
    connect(DSDipLegal, &ui::DataSource::recordChanged, this, [this] { AtualizaAbaLicenca(); });
    connect(TimerStatusBar, &QTimer::timeout, ui->PMsg, &QWidget::hide);
}

void TFCompDiplomaLegal::setDataBase(const QSqlDatabase& database)
{
    m_db = database;
    QueryListaTipoDipLegal.close();
    QueryListaTipoDipLegal.setDatabase(database);
    MDDipLegal.setDatabase(database);
    MDTipoDipLegal.setDatabase(database);
    // Each picker has its own query. If one kept the earlier connection, its search would list
    // rows from one database while LeDiplomaLegal reads the chosen key from another.
    for (localiza::TLocalizaBDDialog* l : {LocalizaOrgao, LocalizaDiploma, LocalizaMascara})
        l->Query()->setDatabase(database);
    try {
        QueryListaTipoDipLegal.open();
    } catch (const db::DbError&) {
        // An unreachable list is reopened on show.
    }
}

bool TFCompDiplomaLegal::Editando() const
{
    return DSDipLegal->isEditing();
}

// Gives the kind picked in the combo, which can differ from the kind of the record loaded in
// MDDipLegal. BBLocalizaClick and BBNovoClick take 0 as no choice and refuse to go on.
qlonglong TFCompDiplomaLegal::TipoSelecionado()
{
    return MDTipoDipLegal.isActive() ? MDTipoDipLegal.field(kTipo).asInteger() : 0;
}

void TFCompDiplomaLegal::DefineTipos(const QString& tipos)
{
    m_tipos = tipos;
    const QList<qlonglong> lista = codigos(tipos);
    QString sql = QStringLiteral("SELECT * FROM ADMINI.TIPODIPLOMALEGAL");
    // A blank list means no restriction. A list with text but no usable number has to match
    // nothing, and a comparison with NULL is never true: "3,x,7" gives in (3,7), while "x" gives
    // in (NULL) and an empty combo.
    if (!tipos.trimmed().isEmpty()) {
        QStringList numeros;
        for (qlonglong n : lista)
            numeros.append(QString::number(n));
        if (numeros.isEmpty())
            numeros.append(QStringLiteral("NULL"));
        sql += QStringLiteral(" WHERE TipoDiplomaLegal in (") + numeros.join(QLatin1Char(',')) +
               QLatin1Char(')');
    }
    QueryListaTipoDipLegal.close();
    QueryListaTipoDipLegal.setSql(sql + QStringLiteral(" ORDER BY TipoDiplomaLegal"));
    try {
        QueryListaTipoDipLegal.open();
    } catch (const db::DbError&) {
        // Reopened on show; the list stays empty meanwhile.
    }
    // The first number as the caller wrote it becomes the chosen kind, whatever the order of the
    // query: "7,3" selects 7 although 3 is listed first. A list without numbers leaves the earlier
    // choice. The combo is reloaded last, once both its rows and its value are in place.
    if (!lista.isEmpty())
        MDTipoDipLegal.field(kTipo).setValue(lista.first());
    ui->DBEditTipoDocumento->loadField();
}

void TFCompDiplomaLegal::Configura()
{
    // Printing needs the option flag, a supplier of merge data and the shared generator; if one of
    // them is missing, the button stays off.
    const bool imprime = (m_comp.Opcoes() & odPermitirGerarDocumentoWord) &&
                         m_comp.OnRequisitaDadosMesclagem && GeradorDocumento();
    ui->BBImprime->setEnabled(imprime);
    // Read, changed in one flag and written back, so the other options of the picker stay as they
    // were.
    localiza::TOpcoesLocaliza opcoes = LocalizaMascara->Opcoes();
    opcoes.setFlag(localiza::olCarregarAoAbrir, m_comp.LocalizaMascara_CarregarAoAbrir);
    LocalizaMascara->setOpcoes(opcoes);
    const bool botao = static_cast<bool>(m_comp.OnClickBotaoIdentificacaoDocumento());
    ui->BBDocumento->setVisible(botao);
    ui->BBDocumento->setFixedWidth(botao ? 21 : 0);
    setWindowTitle(m_comp.TxtTitulo());
    ui->DBEditDocumento->setDefaultMask(m_comp.MascaraIdentificacaoDocumento());
    DefineTipos(m_comp.TiposDiplomaLegal());

    const TCamposDipLegal ro = m_comp.CamposReadOnly();
    // Pairs each read-only flag with its control and with the palette role that supplies its
    // background while it is editable. A read-only control is painted grey instead, and calling
    // Configura again brings the normal colour back when the flag has been cleared.
    const struct
    {
        TCampoDipLegal campo;
        QWidget* controle;
        QPalette::ColorRole papel;
    } controles[] = {
        {cdSelecaoTipoDeDocumento, ui->DBEditTipoDocumento, QPalette::ToolTipBase},
        {cdDocumento, ui->DBEditDocumento, QPalette::ToolTipBase},
        {cdOrgaoEmissor, ui->DBEditOrgaoEmissor, QPalette::ToolTipBase},
        {cdDataEmissao, ui->DBEditDataEmissao, QPalette::Window},
        {cdDataPublicacao, ui->DBEditDataPublicacao, QPalette::Window},
        {cdDataVigencia, ui->DBEditDataVigencia, QPalette::Window},
        {cdDataEfeitoFinanceiro, ui->DBEditDataEfeitoFinanceiro, QPalette::Window},
        {cdTextoDoDocumento, ui->DBMemo1, QPalette::ToolTipBase},
        {cdAssuntoDoDocumento, ui->DBEditTexto, QPalette::ToolTipBase},
    };
    for (const auto& c : controles) {
        const bool somenteLeitura = ro.testFlag(c.campo);
        QPalette p = c.controle->palette();
        p.setColor(QPalette::Base, somenteLeitura ? QColor(0xC0, 0xC0, 0xC0)
                                                  : QApplication::palette().color(c.papel));
        c.controle->setPalette(p);
        // The issuing organ has a second reason to be disabled, the lock set by BBNovoClick for
        // the chamber. The background follows the read-only flag alone.
        c.controle->setEnabled(!somenteLeitura && !(c.campo == cdOrgaoEmissor && m_orgaoBloqueado));
    }
    ui->BBOrgaoEmissor->setEnabled(!ro.testFlag(cdOrgaoEmissor) && !m_orgaoBloqueado);
    // In consultation mode the buttons for searching, creating, editing and cancelling are all
    // switched off. AtualizaPainelSelecao tests two of them, so the panel for choosing a kind
    // disappears as well.
    const bool livre = !m_comp.SohConsultar();
    for (QPushButton* b : {ui->BBLocaliza, ui->BBNovo, ui->BBEditar, ui->BBCancela})
        b->setEnabled(livre);
}

// Choosing a kind makes sense only between two or more: with one row the panel stays hidden, with
// two it appears. A list that cannot be opened counts as zero rows. The method also reads the
// state of two buttons, so that state must be settled before the call.
void TFCompDiplomaLegal::AtualizaPainelSelecao()
{
    int tipos = 0;
    try {
        if (!QueryListaTipoDipLegal.isActive())
            QueryListaTipoDipLegal.open();
        tipos = QueryListaTipoDipLegal.recordCount();
    } catch (const db::DbError&) {
        tipos = 0;
    }
    ui->PSelecaoTipoDocumento->setVisible(tipos >= 2 && ui->BBLocaliza->isEnabled() &&
                                          ui->BBNovo->isEnabled());
}

// The data set must be open and hold a row before its kind is read; an empty one hides the tab.
void TFCompDiplomaLegal::AtualizaAbaLicenca()
{
    const bool licenca = MDDipLegal.isActive() && !MDDipLegal.isEmpty() &&
                         MDDipLegal.field(kTipo).asInteger() == kTipoLicencaPremio;
    ui->pcDadosDipLeg->setTabVisible(ui->pcDadosDipLeg->indexOf(ui->tsLicencaPremio), licenca);
}

void TFCompDiplomaLegal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AtualizaPainelSelecao();
    AtualizaAbaLicenca();
    // Marks the row to which cancelling, or picking another kind, goes back. Searches append their
    // result as a further row, so this one is still there to return to. With no record the
    // bookmark is invalid, and both places then skip the move.
    m_registroAoMostrar = MDDipLegal.isEmpty() ? db::Bookmark() : MDDipLegal.bookmark();
    ui->PMsg->hide();
    ui->pcDadosDipLeg->setCurrentWidget(ui->tsDadosGerais);
    // Called last, so the caller's handler finds the buttons, the message panel and the front page
    // already set and can still change them.
    if (m_comp.OnShow)
        m_comp.OnShow();
}

void TFCompDiplomaLegal::EstadoMudou()
{
    const auto editando = [](db::DataSetState s) {
        return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
    };
    const db::DataSetState estado = MDDipLegal.state();
    // Both states are needed to tell the start of an edit from a later change within it, and a
    // finished edit from mere browsing. The stored state is replaced before the early return
    // below, or the next call would compare with an outdated one.
    const db::DataSetState anterior = m_estadoAnterior;
    m_estadoAnterior = estado;
    if (editando(estado)) {
        // A search would append another row in the middle of the edit, so BBLocaliza goes off
        // together with PEdicao and printing until the record is posted or cancelled.
        ui->BBLocaliza->setEnabled(false);
        ui->PEdicao->setEnabled(false);
        ui->BBImprime->setEnabled(false);
        ui->BBOk->setEnabled(true);
        // What the record was called before this edit began.
        if (!editando(anterior))
            m_identificacaoAoEditar = MDDipLegal.field(kIdentificacao).asString();
        return;
    }
    ui->BBLocaliza->setEnabled(!m_comp.SohConsultar());
    ui->PEdicao->setEnabled(true);
    // The pressed look of these two buttons tells which operation is running, so both are released
    // once the state is no longer an edit, whether by post or by cancel.
    ui->BBEditar->setChecked(false);
    ui->BBNovo->setChecked(false);
    if (editando(anterior)) {
        ui->BBOk->setEnabled(true);
        // BBNovoClick and BBEditarClick hid the panel for choosing a kind. It can return now, but
        // only after the lines above, because its visibility depends on BBLocaliza being enabled.
        AtualizaPainelSelecao();
    }
}

// A handler supplied by the caller replaces everything else here, including the beep and the
// panel. Without one, the text appears in PMsg for every type, while errors and warnings also go
// to the message service; a note, such as a failed check in Verifica, stays in the panel.
void TFCompDiplomaLegal::AvisaUsuario(const QString& mensagem, int tipo)
{
    if (const TEventoMsgUsuario evento = m_comp.OnMsgUsuario()) {
        evento(this, mensagem, static_cast<TTiposMsgUsuario>(tipo));
        return;
    }
    QApplication::beep();
    TimerStatusBar->start();
    ui->LMsg->setText(mensagem.trimmed());
    ui->PMsg->setVisible(true);
    if (tipo == tmuErro)
        ui::MessageService::instance().error(mensagem);
    else if (tipo == tmuAviso)
        ui::MessageService::instance().warning(mensagem);
}

// The search is narrowed by three members read at the moment of the call, so they have to be set
// before the picker is opened.
QStringList TFCompDiplomaLegal::SQLLocalizaDiploma(qlonglong tipo) const
{
    return SQLPesquisaDiploma(tipo, TipoSistemaQorva, CodOrgaoEscopo, Default_OrgaoEmissor);
}

QStringList TFCompDiplomaLegal::SQLLocalizaOrgao(qlonglong tipo) const
{
    return SQLPesquisaOrgao(tipo);
}

void TFCompDiplomaLegal::BBLocalizaClick()
{
    const qlonglong tipo = TipoSelecionado();
    if (tipo == 0) {
        AvisaUsuario(QStringLiteral("Selecione um Tipo de Documento antes."), tmuAviso);
        return;
    }
    ui::reportErrors([&] {
        // The column and button of the picker take the label shown on this form, so both carry the
        // same wording. The lookup can come back null, in which case the picker's own titles
        // remain.
        if (localiza::TRegCampoConsulta* c =
                LocalizaDiploma->CamposDeConsulta.BuscaCampo(kIdentificacao)) {
            c->TituloColuna = ui->LIdentificacaoDocumento->text();
            c->TituloBotao = ui->LIdentificacaoDocumento->text();
        }
        LocalizaDiploma->TxtDicaFixa = QStringLiteral("Tipo de Documento: \"") +
                                       ui->DBEditTipoDocumento->currentText() + QLatin1Char('"');
        LocalizaDiploma->SQL = SQLLocalizaDiploma(tipo);
        LocalizaDiploma->Escolhe([&](db::DataSet& q) { CopiaDaPesquisa(q); });
    });
}

void TFCompDiplomaLegal::CopiaDaPesquisa(db::DataSet& q)
{
    // Read again by its key, to be kept as read for the save.
    const std::optional<TValoresDipLegalLicencaPremio> v =
        LeDiplomaLegal(m_db, q.field(kChave).asString());
    // With no record for the key, the working data set is left untouched and the one shown before
    // stays current.
    if (!v) {
        AvisaUsuario(QStringLiteral("Não foi possível abrir o Diploma Legal..."), tmuAviso);
        return;
    }
    MostraLido(*v);
}

// Appends a row and leaves earlier ones in place, which keeps the bookmark taken on show usable
// after a search. CarregaPorChave, which wants a single row, empties the data set before calling
// this. The closing post ends the insert, so the dialog is not left in an edit.
void TFCompDiplomaLegal::MostraLido(const TValoresDipLegalLicencaPremio& v)
{
    MDDipLegal.append();
    auto f = [&](const QString& nome) { return MDDipLegal.field(nome); };
    f(kChave).setValue(v.DiplomaLegal);
    f(kAssunto).setValue(v.AssuntoDiplomaLegal);
    f(kTexto).setValue(v.TextoEstendido);
    f(kOrgao).setValue(v.OrgaoEmissor);
    f(kNomeOrgao).setValue(v.NomeOrgao);
    f(kEmissao).setValue(comoData(v.DataEmissao));
    f(kPublicacao).setValue(comoData(v.DataPublicacao));
    f(kVigencia).setValue(comoData(v.DataVigencia));
    f(kEfeito).setValue(comoData(v.DataEfeitoFinanceiro));
    f(kIdentificacao).setValue(v.IdentificacaoDocumento);
    f(kTipo).setValue(v.TipoDiplomaLegal);
    f(kDenominacao).setValue(v.DenominacaoTipoDiplomaLegal);
    // A count of 0 is not written, so the field stays null and its control blank.
    if (v.LP_NrDiasAdquiridos != 0)
        f(kDias).setValue(v.LP_NrDiasAdquiridos);
    f(kInicio).setValue(comoData(v.LP_DataInicioAquisicao));
    f(kFim).setValue(comoData(v.LP_DataFimAquisicao));
    if (v.LP_NrDiasUsadosAbonoPermanencia != 0)
        f(kAbono).setValue(v.LP_NrDiasUsadosAbonoPermanencia);
    f(kLeitura).setValue(GuardaLido(v.Lido));
    MDDipLegal.post();
}

// Stores the read under a fresh number, which the row then carries in kLeitura. The counter goes
// up before each use, and ReabreRegistro empties the map without resetting it, so the number of a
// dropped row does not lead to a later read. An empty pointer takes no number and gives null.
QVariant TFCompDiplomaLegal::GuardaLido(std::shared_ptr<DiplomaLegalLido> lido)
{
    if (!lido)
        return {};
    m_lidos[++m_leituras] = std::move(lido);
    return m_leituras;
}

void TFCompDiplomaLegal::BBNovoClick()
{
    const qlonglong tipo = TipoSelecionado();
    if (tipo == 0) {
        AvisaUsuario(QStringLiteral("Selecione um Tipo de Documento antes."), tmuAviso);
        // The click has already toggled the button, so it is released again when no record was
        // started.
        ui->BBNovo->setChecked(false);
        return;
    }
    ui::reportErrors([&] {
        MDDipLegal.append();
        ui->BBNovo->setChecked(true);
        if (!Default_AssuntoDipLegal.trimmed().isEmpty())
            MDDipLegal.field(kAssunto).setValue(Default_AssuntoDipLegal);
        if (Default_OrgaoEmissor == kCamara) {
            MDDipLegal.field(kOrgao).setValue(kCamara);
            MDDipLegal.field(kNomeOrgao)
                .setValue(db::selectValue(
                    m_db, QStringLiteral("SELECT NomeOrgao FROM ADMINI.ORGAO WHERE CodOrgao = :C"),
                    {{QStringLiteral("C"), kCamara}}));
            // Only the start of the text is filled in; the focus moves to this control so that the
            // rest can follow.
            MDDipLegal.field(kIdentificacao).setValue(QStringLiteral("Parecer Nº "));
            ui->DBEditDocumento->setFocus();
            // The chamber issues its own opinions: the organ stays fixed.
            m_orgaoBloqueado = true;
            ui->DBEditOrgaoEmissor->setEnabled(false);
            ui->BBOrgaoEmissor->setEnabled(false);
        }
        // Writing the kind also reaches the fieldChanged handler, which shows or hides the licence
        // tab for the new record.
        MDDipLegal.field(kTipo).setValue(tipo);
        MDDipLegal.field(kDenominacao).setValue(DenominacaoTipo(m_db, tipo));
        ui->PSelecaoTipoDocumento->hide();
    });
}

void TFCompDiplomaLegal::BBEditarClick()
{
    // An edit needs a record with an issuing organ, and a second one cannot start inside the
    // first. On refusal the toggle made by the click is overwritten with the real state: pressed
    // during an edit, released otherwise.
    if (MDDipLegal.isEmpty() || MDDipLegal.field(kOrgao).asInteger() == 0 || Editando()) {
        ui->BBEditar->setChecked(Editando());
        return;
    }
    MDDipLegal.edit();
    ui->BBEditar->setChecked(true);
    ui->PSelecaoTipoDocumento->hide();
}

// Works in two steps. During an edit the first press only drops the changes and keeps the window
// open; with no edit, the press returns to the row that stood on show and closes the dialog as
// rejected.
void TFCompDiplomaLegal::BBCancelaClick()
{
    if (Editando()) {
        MDDipLegal.cancel();
        AtualizaAbaLicenca();
        return;
    }
    if (m_registroAoMostrar.isValid())
        MDDipLegal.gotoBookmark(m_registroAoMostrar);
    // The base method is named explicitly, since the override in this class calls BBCancelaClick
    // and the two would call each other without end.
    QDialog::reject();
}

void TFCompDiplomaLegal::reject()
{
    // Closing the window drops an edit in progress and leaves as cancelled.
    if (Editando())
        MDDipLegal.cancel();
    // Qt brings both the Esc key and the closing of the window to this method. The edit has been
    // dropped above, so this call takes the branch that closes; otherwise it would stop after
    // cancelling and leave the window open.
    BBCancelaClick();
}

bool TFCompDiplomaLegal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* tecla = static_cast<QKeyEvent*>(event);
    const QString texto = tecla->text();
    if (watched == ui->DBEditOrgaoEmissor) {
        // Nothing is typed into the organ: a letter or digit opens the picker.
        if (!texto.isEmpty() && texto.at(0).isLetterOrNumber()) {
            AbreLocalizaOrgao(texto);
            return true;
        }
        // Returning true swallows the key. Other keys that produce text are held back, as are
        // Delete and Backspace, which could alter the shown name without changing the organ's
        // code. Keys without text, such as the arrows, go on to the control.
        return !texto.isEmpty() || tecla->key() == Qt::Key_Delete ||
               tecla->key() == Qt::Key_Backspace;
    }
    // When the caller provides a handler for the button, the identification is changed through
    // BBDocumentoClick, so typing and deleting are blocked here. Without a handler the control
    // takes keys as usual.
    if (watched == ui->DBEditDocumento && m_comp.OnClickBotaoIdentificacaoDocumento())
        return !texto.isEmpty() || tecla->key() == Qt::Key_Delete ||
               tecla->key() == Qt::Key_Backspace;
    return QDialog::eventFilter(watched, event);
}

void TFCompDiplomaLegal::AbreLocalizaOrgao(const QString& textoInicial)
{
    // Both the button and a key press arrive here, so the conditions are tested in this one place:
    // an open edit, no chamber lock and no read-only flag.
    if (!Editando() || m_orgaoBloqueado || m_comp.CamposReadOnly().testFlag(cdOrgaoEmissor))
        return;
    const qlonglong tipo = TipoSelecionado();
    ui::reportErrors([&] {
        LocalizaOrgao->SQL = SQLLocalizaOrgao(tipo);
        // Set on every use: the kind-14 statement has no program to restrict.
        LocalizaOrgao->StrRestricaoParaClausulaWhere =
            tipo == kTipoParecer ? QString() : m_comp.ORGAOSQLRestricao();
        LocalizaOrgao->TxtDicaFixa = m_comp.ORGAODicaFixa();
        // The key that opened the picker becomes the start of its search text, so pressing "m"
        // already searches with "m". The button passes an empty string.
        LocalizaOrgao->TxtInicialDePesquisa = textoInicial;
        LocalizaOrgao->Escolhe([&](db::DataSet& q) {
            // Code and name are written together. Verifica tests the code while the control shows
            // the name, so changing one alone would show an organ other than the one recorded.
            MDDipLegal.field(kOrgao).setValue(q.field(QStringLiteral("CodOrgao")).value());
            MDDipLegal.field(kNomeOrgao).setValue(q.field(kNomeOrgao).value());
        });
    });
}

void TFCompDiplomaLegal::BBDocumentoClick()
{
    const TEventoOnClickBotaoIdentificacaoDocumento evento =
        m_comp.OnClickBotaoIdentificacaoDocumento();
    if (!evento)
        return;
    // The handler works on this local text. During an edit the result goes into the record;
    // outside one, consulta is true and a changed text is dropped.
    QString identificacao = ui->DBEditDocumento->text();
    const bool consulta = !Editando();
    evento(identificacao, consulta);
    if (!consulta)
        MDDipLegal.field(kIdentificacao).setValue(identificacao);
}

// Tells whether a row has exactly this identification, organ and kind; both callers trim the
// identification beforehand. The inner joins add a condition: an organ without a row in
// COMISSAOTRELMOSIS gives no match, even if the record itself exists.
bool TFCompDiplomaLegal::ExisteDuplicado(const QString& identificacao, qlonglong orgao,
                                         qlonglong tipo)
{
    return db::selectValue(
               m_db,
               QStringLiteral("SELECT D.IdentificacaoDocumento FROM ADMINI.DIPLOMALEGAL D "
                              "JOIN ADMINI.ORGAO OG ON (D.OrgaoEmissor = OG.CodOrgao) "
                              "JOIN COMISSAOTRELMOSIS CPG ON (CPG.CodOrgao = D.OrgaoEmissor) "
                              "WHERE D.IdentificacaoDocumento = :Identificacao "
                              "AND CPG.CodOrgao = :Orgao AND D.TipoDiplomaLegal = :Tipo"),
               {{QStringLiteral("Identificacao"), identificacao},
                {QStringLiteral("Orgao"), orgao},
                {QStringLiteral("Tipo"), tipo}})
        .isValid();
}

// Stops at the first rule that fails and hands back its message and the control to focus. The
// order therefore decides which message the user sees, and the caller's own check runs only for a
// record that has passed the built-in ones.
bool TFCompDiplomaLegal::Verifica(QString& mensagem, QWidget*& controle)
{
    auto f = [&](const QString& nome) { return MDDipLegal.field(nome); };
    const auto falha = [&](const char* texto, QWidget* c) {
        mensagem = QString::fromUtf8(texto);
        controle = c;
        return false;
    };
    const QString identificacao = f(kIdentificacao).asString().trimmed();
    const qlonglong tipo = f(kTipo).asInteger();
    if (tipo == 0)
        return falha("Deve-se informar o Tipo de Documento", ui->DBEditTipoDocumento);
    if (f(kEmissao).isNull())
        return falha("Deve-se informar a Data de Emissão", ui->DBEditDataEmissao);
    if (!m_comp.IdentificacaoDocumentoPodeSerEmBranco() && identificacao.isEmpty())
        return falha("Deve-se informar o Documento", ui->DBEditDocumento);
    if (f(kOrgao).asInteger() == 0)
        return falha("Deve-se informar o Órgão Emissor", ui->DBEditOrgaoEmissor);
    if (f(kAssunto).asString().trimmed().isEmpty())
        return falha("Deve-se informar o Assunto do Documento", ui->DBEditTexto);
    // The name is compared with the one EstadoMudou kept when the edit began. If it is unchanged,
    // apart from outer spaces, the lookup is skipped, because the stored record could match
    // itself: leaving "12/2020" passes directly, while changing it to "13/2020" is looked up.
    if (!identificacao.isEmpty() && identificacao != m_identificacaoAoEditar.trimmed() &&
        ExisteDuplicado(identificacao, CodOrgaoEscopo, tipo))
        return falha("Esse diploma já foi incluido. Localize-o e pressione OK!",
                     ui->DBEditDocumento);
    if (tipo == kTipoLicencaPremio) {
        if (f(kDias).asInteger() <= 0)
            return falha("Deve-se informar o Nº de Dias Adquiridos", ui->edLP_NrDiasAdquiridos);
        if (f(kInicio).isNull())
            return falha("Deve-se informar o Período de Aquisição", ui->edLP_DataInicioAquisicao);
        if (f(kFim).isNull())
            return falha("Deve-se informar o Período de Aquisição", ui->edLP_DataFimAquisicao);
        // Equal dates pass: a period from 5 May to 5 May is accepted, one from 6 May to 5 May is
        // refused.
        if (f(kInicio).asDate() > f(kFim).asDate())
            return falha("Data de Fim do período deve ser superior à de início",
                         ui->edLP_DataInicioAquisicao);
        if (f(kAbono).asInteger() < 0)
            return falha("Nº dias Usados para Abono Permanência informado está inválido",
                         ui->edLP_NrDiasUsadosAbonoPermanencia);
    }
    if (const TEventoConsistenciasSalvamento evento = m_comp.OnConsisteSalvamento()) {
        QString msg;
        // For the licence kind the handler receives the object with the LP_ values; for other
        // kinds it receives a plain TValoresDipLegal made from it. The last argument is true for a
        // record being inserted and false for one being changed.
        if (tipo == kTipoLicencaPremio) {
            const TValoresDipLegalLicencaPremio v = Valores();
            evento(msg, v, MDDipLegal.state() == db::DataSetState::Insert);
        } else {
            const TValoresDipLegal v = Valores();
            evento(msg, v, MDDipLegal.state() == db::DataSetState::Insert);
        }
        // Text left by the handler means refusal. It names no control, so the pointer is null and
        // BBOkClick shows the message without moving the focus.
        if (!msg.isEmpty()) {
            mensagem = msg;
            controle = nullptr;
            return false;
        }
    }
    return true;
}

void TFCompDiplomaLegal::BBOkClick()
{
    ui::reportErrors([&] {
        if (Editando()) {
            // What the controls hold must reach the record before it is checked, or Verifica would
            // judge older values. If that fails, the click ends with the edit still open.
            if (!DSDipLegal->updateRecord())
                return;
            QString mensagem;
            QWidget* controle = nullptr;
            if (!Verifica(mensagem, controle)) {
                AvisaUsuario(mensagem, tmuNota);
                if (controle) {
                    MostraControle(controle);
                    controle->setFocus();
                }
                return;
            }
        }
        // From here on the code also runs with no edit open, as when a found record is confirmed,
        // so an empty data set has to be allowed for before the field is read.
        const QString identificacao = MDDipLegal.isEmpty()
                                          ? QString()
                                          : MDDipLegal.field(kIdentificacao).asString().trimmed();
        if (!identificacao.isEmpty() && MDDipLegal.state() == db::DataSetState::Insert &&
            ExisteDuplicado(identificacao, MDDipLegal.field(kOrgao).asInteger(),
                            MDDipLegal.field(kTipo).asInteger())) {
            // This question is put only for a record being inserted, and the lookup uses the
            // record's own organ. Answering No leaves the dialog open with the insert unfinished.
            if (ui::MessageService::instance().show(
                    ui::MessageKind::Question,
                    QStringLiteral("Nome do Diploma Legal já existe!\nDeseja continuar?"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        // Verifica runs only during an edit, so this test covers the other case: OK pressed with
        // no record at all, or with a loaded one that lacks the date.
        if (MDDipLegal.isEmpty() || MDDipLegal.field(kEmissao).isNull()) {
            ui::MessageService::instance().plain(
                QStringLiteral("Deve-se informar a Data de Emissão"));
            return;
        }
        if (Editando()) {
            try {
                MDDipLegal.post();
            } catch (const std::exception&) {
                // The checks above already stand for the record.
            }
        }
        // A record that was only searched for is accepted as well, without any edit; Valores then
        // gives its current row.
        accept();
    });
}

void TFCompDiplomaLegal::BBImprimeClick()
{
    // A new record has no key until DefineChave writes one, so it is turned away here together
    // with an empty data set.
    if (MDDipLegal.isEmpty() || MDDipLegal.field(kChave).asString().trimmed().isEmpty()) {
        AvisaUsuario(QStringLiteral("Não há diploma legal carregado. Operação cancelada."),
                     tmuAviso);
        return;
    }
    // Cleared before each menu, because closing the menu without a choice leaves the member alone
    // and the previous choice would run again.
    m_escolha = eiNenhuma;
    PMenuImpressao->exec(QCursor::pos());
    if (m_escolha == eiNenhuma || !GeradorDocumento())
        return;
    ui::reportErrors([&] {
        // The templates are limited to the kind of the loaded record, not to the kind picked in
        // the combo, since the document is made from that record.
        localiza::TFiltro& filtro =
            LocalizaMascara->FiltroPorNome(QStringLiteral("FiltroTipoDiploma"));
        filtro.Parametros.ParametroPorNome(kTipo).ValorNumero(MDDipLegal.field(kTipo).asInteger());
        filtro.Active = true;
        LocalizaMascara->Escolhe([&](db::DataSet& q) {
            const ResultadoDocumento r = GeradorDocumento()(
                *this, q.field(QStringLiteral("CodMascaraDiploma")).asInteger(), m_escolha);
            // Only direct printing reports its outcome. Previewing, generating a document and an
            // interrupted print end without a message; of the remaining results, rdFeito gives a
            // note and the others an error.
            if (m_escolha != eiImprime || r == rdInterrompido)
                return;
            if (r == rdFeito)
                AvisaUsuario(QStringLiteral("Impressão efetuada com sucesso."), tmuNota);
            else
                AvisaUsuario(QStringLiteral("Impressão NÃO EFETUADA, ou cancelada!"), tmuErro);
        });
    });
}

void TFCompDiplomaLegal::ReabreRegistro()
{
    // Closing and reopening empties the working data set. The kept reads go with it, since their
    // numbers were held only in the rows just dropped.
    MDDipLegal.close();
    MDDipLegal.open();
    m_lidos.clear();
}

bool TFCompDiplomaLegal::CarregaPorChave(const QString& chave, bool mostraMensagem,
                                         bool esvaziaSeNaoAchar)
{
    // An edit in progress is dropped before the read, so its changes are lost even when the key is
    // not found.
    if (Editando())
        MDDipLegal.cancel();
    const std::optional<TValoresDipLegalLicencaPremio> v = LeDiplomaLegal(m_db, chave.trimmed());
    if (!v) {
        if (mostraMensagem)
            AvisaUsuario(QStringLiteral("Não foi possível abrir o Diploma Legal..."), tmuAviso);
        // The caller decides what a failed lookup leaves behind: no record at all, or the one that
        // was loaded before.
        if (esvaziaSeNaoAchar)
            ReabreRegistro();
        return false;
    }
    // The old rows are dropped only now that the new record is in hand; if the read throws, they
    // are still there. Afterwards the data set holds exactly the row appended by MostraLido.
    ReabreRegistro();
    MostraLido(*v);
    return true;
}

TValoresDipLegalLicencaPremio TFCompDiplomaLegal::Valores()
{
    TValoresDipLegalLicencaPremio v;
    // Without a current record the result is a default-constructed object rather than an error.
    if (!MDDipLegal.isActive() || MDDipLegal.isEmpty())
        return v;
    auto f = [&](const QString& nome) { return MDDipLegal.field(nome); };
    v.IdentificacaoDocumento = f(kIdentificacao).asString();
    v.OrgaoEmissor = f(kOrgao).asInteger();
    v.NomeOrgao = f(kNomeOrgao).asString();
    v.DataEmissao = dataHora(f(kEmissao));
    v.DataPublicacao = dataHora(f(kPublicacao));
    v.DataVigencia = dataHora(f(kVigencia));
    v.DataEfeitoFinanceiro = dataHora(f(kEfeito));
    v.DiplomaLegal = f(kChave).asString();
    v.AssuntoDiplomaLegal = f(kAssunto).asString();
    v.TextoEstendido = f(kTexto).asString();
    v.TipoDiplomaLegal = f(kTipo).asInteger();
    v.DenominacaoTipoDiplomaLegal = f(kDenominacao).asString();
    v.LP_NrDiasAdquiridos = f(kDias).asInteger();
    v.LP_DataInicioAquisicao = dataHora(f(kInicio));
    v.LP_DataFimAquisicao = dataHora(f(kFim));
    v.LP_NrDiasUsadosAbonoPermanencia = f(kAbono).asInteger();
    // The row's number leads back to what was read from the database. A new record has no such
    // number, so its Lido stays empty. The pointer is shared with m_lidos, so both refer to the
    // same object.
    if (const auto lido = m_lidos.find(f(kLeitura).asInteger()); lido != m_lidos.end())
        v.Lido = lido->second;
    return v;
}

// Writes the key into the current row and posts it. An edit or insert already open is used as it
// stands and ends with this post; otherwise a short edit is opened just for the key. Without a
// record the call does nothing.
void TFCompDiplomaLegal::DefineChave(const QString& chave)
{
    if (MDDipLegal.isEmpty())
        return;
    const bool editando = Editando();
    if (!editando)
        MDDipLegal.edit();
    MDDipLegal.field(kChave).setValue(chave);
    MDDipLegal.post();
}

// Gives the current row a new number for this read; the earlier one stays in m_lidos until
// ReabreRegistro clears the map. An empty pointer stores null, which unlinks the row from its
// former read. As in DefineChave, the post also ends an edit that was already open.
void TFCompDiplomaLegal::DefineLido(std::shared_ptr<DiplomaLegalLido> lido)
{
    if (MDDipLegal.isEmpty())
        return;
    const bool editando = Editando();
    if (!editando)
        MDDipLegal.edit();
    MDDipLegal.field(kLeitura).setValue(GuardaLido(std::move(lido)));
    MDDipLegal.post();
}

} // namespace diplomalegal
