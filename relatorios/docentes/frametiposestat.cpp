/*
 * Lets the user compose a list of statistics, one panel each, and turns a panel into a chart
 * window. The frame holds the field catalogue and hands its display names to the panels. A panel
 * only reports what is on screen as a DefinicaoEstat; the frame checks it and passes it, with the
 * catalogue and the connection, to the free calculation functions. A panel is known by its
 * position in m_paineis, so removing one shifts those after it. The host must register the fields,
 * the statement callback and the connection before a chart can be drawn.
 */
#include "relatorios/docentes/frametiposestat.h"

#include "frame/controles.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"
#include "relatorios/docentes/visualizaestat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace reldocentes {

namespace {

// Empty or non-numeric text gives nullopt, while a typed 0 gives 0; ValidaEstatistica relies on
// that difference to tell a blank box from a number.
std::optional<int> numero(const QLineEdit* caixa)
{
    bool ok = false;
    const int n = caixa->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Each pair is the shown text and the stored code, so choosing "Maiores" makes currentData()
// return "+".
QComboBox* lista(QWidget* parent, const char* nome,
                 std::initializer_list<std::pair<const char*, const char*>> itens = {})
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(nome));
    for (const auto& [texto, valor] : itens)
        c->addItem(QString::fromUtf8(texto), QString::fromLatin1(valor));
    // Qt selects the first item added to an empty combo box. Clearing the selection leaves
    // currentData() without a value, which Definicao reads as an empty string and the validation
    // reports as a missing field.
    c->setCurrentIndex(-1);
    return c;
}

QLineEdit* numeroEdit(QWidget* parent, const char* nome)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(nome));
    e->setValidator(new QIntValidator(0, 999999, e));
    e->setMaximumWidth(60);
    return e;
}

// The info-background colour of the panels' edit controls.
void corDeFundo(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    w->setPalette(p);
}

// The window the frame sits on: the child window's widget, or the top level.
QWidget* formDono(QWidget* w)
{
    // Stops at the widget placed directly inside a QMdiSubWindow, because window() alone would
    // give the main window when the host is shown as a child window.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    return w->window();
}

} // namespace

QString SQLBasicoEstat::completo() const
{
    QString s = util::AdicionaCriterioSQL(sql, where, util::tcAnd, util::tcWhere);
    return util::AdicionaCriterioSQL(s, from, util::tcAnd, util::tcFrom);
}

// Builds the rows of controls and wires the two check boxes. PSegNivel and PQtdLetras are widgets
// of their own so that one call hides a label together with its box.
TFrameTipoEstat::TFrameTipoEstat(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto* geral = new QHBoxLayout(this);
    CBMarcacao = new QCheckBox(this);
    CBMarcacao->setObjectName(QStringLiteral("CBMarcacao"));
    geral->addWidget(CBMarcacao, 0, Qt::AlignTop);
    auto* corpo = new QVBoxLayout();
    geral->addLayout(corpo, 1);

    auto* linha1 = new QHBoxLayout();
    linha1->addWidget(new QLabel(QStringLiteral("1º Nível:"), this));
    EditCampo1 = lista(this, "EditCampo1");
    linha1->addWidget(EditCampo1, 1);
    CBUsarSegNivel = new QCheckBox(QStringLiteral("Usar 2º Nível"), this);
    CBUsarSegNivel->setObjectName(QStringLiteral("CBUsarSegNivel"));
    linha1->addWidget(CBUsarSegNivel);
    BBVer = new QPushButton(QStringLiteral("Consultar..."), this);
    BBVer->setObjectName(QStringLiteral("BBVer"));
    linha1->addWidget(BBVer);
    corpo->addLayout(linha1);

    PSegNivel = new QWidget(this);
    PSegNivel->setObjectName(QStringLiteral("PSegNivel"));
    auto* seg = new QHBoxLayout(PSegNivel);
    seg->setContentsMargins(0, 0, 0, 0);
    seg->addWidget(new QLabel(QStringLiteral("2º Nível:"), PSegNivel));
    EditCampo2 = lista(PSegNivel, "EditCampo2");
    seg->addWidget(EditCampo2, 1);
    corpo->addWidget(PSegNivel);

    auto* linha2 = new QHBoxLayout();
    linha2->addWidget(new QLabel(QStringLiteral("Mostrar os "), this));
    EditNum = numeroEdit(this, "EditNum");
    linha2->addWidget(EditNum);
    EditOrdenacao = lista(this, "EditOrdenacao", {{"Maiores", "+"}, {"Menores", "-"}});
    linha2->addWidget(EditOrdenacao);
    linha2->addWidget(new QLabel(QStringLiteral("itens"), this));
    linha2->addSpacing(12);
    linha2->addWidget(new QLabel(QStringLiteral("Tipo:"), this));
    EditTipo = lista(this, "EditTipo", {{"Torta", "T"}, {"Barra", "B"}});
    linha2->addWidget(EditTipo);
    linha2->addStretch(1);
    corpo->addLayout(linha2);

    auto* linha3 = new QHBoxLayout();
    CBLimitarLetras = new QCheckBox(QStringLiteral("Limitar Tamanho dos Itens (em letras)"), this);
    CBLimitarLetras->setObjectName(QStringLiteral("CBLimitarLetras"));
    CBLimitarLetras->setChecked(true);
    linha3->addWidget(CBLimitarLetras);
    PQtdLetras = new QWidget(this);
    PQtdLetras->setObjectName(QStringLiteral("PQtdLetras"));
    auto* qtd = new QHBoxLayout(PQtdLetras);
    qtd->setContentsMargins(0, 0, 0, 0);
    qtd->addWidget(new QLabel(QStringLiteral("Qtd. Máxima de letras:"), PQtdLetras));
    EditQtdLetras = numeroEdit(PQtdLetras, "EditQtdLetras");
    EditQtdLetras->setText(QStringLiteral("50"));
    qtd->addWidget(EditQtdLetras);
    linha3->addWidget(PQtdLetras);
    linha3->addStretch(1);
    corpo->addLayout(linha3);

    for (QWidget* w : std::initializer_list<QWidget*>{EditCampo1, EditCampo2, EditNum,
                                                      EditOrdenacao, EditTipo, EditQtdLetras})
        corDeFundo(w);
    connect(CBUsarSegNivel, &QCheckBox::toggled, this, [this] { CBUsarSegNivelClick(); });
    connect(CBLimitarLetras, &QCheckBox::toggled, this, [this] { CBLimitarLetrasClick(); });
    // Called by hand because no toggled signal has fired yet: it hides the second level and
    // enables the button for the unticked state.
    CBUsarSegNivelClick();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TFrameTipoEstat::CBUsarSegNivelClick()
{
    PSegNivel->setVisible(CBUsarSegNivel->isChecked());
    // The chart shows one level; a two-level statistic is seen in the report.
    BBVer->setEnabled(!CBUsarSegNivel->isChecked());
}

void TFrameTipoEstat::CBLimitarLetrasClick()
{
    PQtdLetras->setVisible(CBLimitarLetras->isChecked());
    // Unticking replaces the typed limit by 0, and ticking again does not bring the old number
    // back.
    if (!CBLimitarLetras->isChecked())
        EditQtdLetras->setText(QStringLiteral("0"));
}

// Replaces the field names of both levels and keeps each selection by its text, since positions
// may change.
void TFrameTipoEstat::DefineCatalogo(const QStringList& nomes)
{
    for (QComboBox* c : {EditCampo1, EditCampo2}) {
        const QString atual = c->currentText();
        c->clear();
        c->addItems(nomes);
        // A name no longer listed, or no earlier choice, makes findText return -1, which clears
        // the first item that addItems selected on its own.
        c->setCurrentIndex(c->findText(atual));
    }
}

// Takes a snapshot of the controls without judging it: missing numbers come as nullopt and missing
// choices as empty strings. NomeCampo1 and NomeCampo2 carry display names, the same texts as
// NomeDisplay in the catalogue.
DefinicaoEstat TFrameTipoEstat::Definicao() const
{
    DefinicaoEstat d;
    d.NomeCampo1 = EditCampo1->currentText();
    d.NomeCampo2 = EditCampo2->currentText();
    d.UsarSegNivel = CBUsarSegNivel->isChecked();
    d.QtdItensAMostrar = numero(EditNum);
    d.TipoOrdenacao = EditOrdenacao->currentData().toString();
    d.TipoGrafico = EditTipo->currentData().toString();
    d.LimitarLetras = CBLimitarLetras->isChecked();
    d.QtdLetras = numero(EditQtdLetras);
    return d;
}

bool TFrameTipoEstat::Marcado() const
{
    return CBMarcacao->isChecked();
}

// Builds the scroll area with the panel list above the add and remove buttons, then adds the first
// panel. The catalogue is still empty at that point; AdicionaCampo fills the panel's lists
// afterwards.
TFrameTiposEstat::TFrameTiposEstat(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameTiposEstat"));
    auto* geral = new QVBoxLayout(this);
    geral->setContentsMargins(0, 0, 0, 0);
    SBLista = new QScrollArea(this);
    SBLista->setObjectName(QStringLiteral("SBLista"));
    SBLista->setWidgetResizable(true);
    auto* conteudo = new QWidget(SBLista);
    auto* colunas = new QVBoxLayout(conteudo);
    m_lista = new QVBoxLayout();
    colunas->addLayout(m_lista);
    auto* opcoes = new QWidget(conteudo);
    opcoes->setObjectName(QStringLiteral("POpcoes"));
    auto* botoes = new QHBoxLayout(opcoes);
    BBMais = new QPushButton(QStringLiteral("&Mais"), opcoes);
    BBMais->setObjectName(QStringLiteral("BBMais"));
    BBMenos = new QPushButton(QStringLiteral("&Remove"), opcoes);
    BBMenos->setObjectName(QStringLiteral("BBMenos"));
    BBMenos->setEnabled(false);
    botoes->addWidget(BBMais);
    botoes->addWidget(BBMenos);
    botoes->addStretch(1);
    colunas->addWidget(opcoes);
    colunas->addStretch(1);
    SBLista->setWidget(conteudo);
    geral->addWidget(SBLista);
    for (QPushButton* b : {BBMais, BBMenos})
        connect(b, &QPushButton::clicked, this,
                [this, b] { ui::reportErrors([this, b] { BBMaisMenosListaClick(b); }); });
    // Must come after setWidget, because the panel takes SBLista->widget() as its parent.
    AdicionaEstatistica();
}

TFrameTiposEstat::~TFrameTiposEstat() = default;

void TFrameTiposEstat::AdicionaCampo(const QString& nomeCampo, const QString& nomeDisplay,
                                     const QString& criterioFrom, const QString& criterioWhere,
                                     const QString& criterioGroupBy, const QString& areas,
                                     int nivelMinimo)
{
    // The display name goes first in the entry although it is the second argument.
    m_catalogo.append(CampoEstat{nomeDisplay, nomeCampo, criterioFrom, criterioWhere,
                                 criterioGroupBy, areas, nivelMinimo});
    QStringList nomes;
    for (const CampoEstat& c : m_catalogo)
        nomes << c.NomeDisplay;
    // Panels that already exist, such as the one made by the constructor, need the enlarged list
    // as well.
    for (TFrameTipoEstat* p : m_paineis)
        p->DefineCatalogo(nomes);
}

SQLBasicoEstat TFrameTiposEstat::PegaSQLBasico(QObject* sender, int nivel) const
{
    if (!m_pegaSQLBasico)
        throw db::Abort();
    return m_pegaSQLBasico(sender, nivel);
}

// Appends a panel and returns it; the widget tree owns it. The limit of kMaxEstatisticas is tested
// by the button's handler, not here.
TFrameTipoEstat* TFrameTiposEstat::AdicionaEstatistica()
{
    SBLista->setUpdatesEnabled(false);
    auto* painel = new TFrameTipoEstat(SBLista->widget());
    m_paineis.append(painel);
    painel->setObjectName(QStringLiteral("FrameTipoEstat%1").arg(m_paineis.size()));
    m_lista->addWidget(painel);
    QStringList nomes;
    for (const CampoEstat& c : m_catalogo)
        nomes << c.NomeDisplay;
    painel->DefineCatalogo(nomes);
    connect(painel->BBVer, &QPushButton::clicked, this, [this, painel] {
        ui::reportErrors([this, painel] { VisualizaEstatistica(painel->BBVer); });
    });
    SBLista->setUpdatesEnabled(true);
    AtualizaBotoesLista();
    return painel;
}

void TFrameTiposEstat::RemoveEstatisticasMarcadas()
{
    // Goes backwards because takeAt shifts later panels down. With panels 1 and 2 of 0 to 3
    // ticked, 2 goes first and 1 keeps its place until its turn. Deleting a panel also takes it
    // out of the layout; the buttons are left for the caller to refresh.
    for (qsizetype i = m_paineis.size() - 1; i >= 0; --i)
        if (m_paineis.at(i)->Marcado())
            delete m_paineis.takeAt(i);
}

void TFrameTiposEstat::AtualizaBotoesLista()
{
    BBMais->setEnabled(m_paineis.size() < kMaxEstatisticas);
    BBMenos->setEnabled(!m_paineis.isEmpty());
}

// Handles both buttons: a sender other than BBMais counts as a removal. The count is tested again
// here, independently of the buttons' enabled state.
void TFrameTiposEstat::BBMaisMenosListaClick(QObject* botao)
{
    if (botao == BBMais) {
        if (m_paineis.size() >= kMaxEstatisticas)
            return;
        AdicionaEstatistica();
    } else {
        if (m_paineis.isEmpty())
            return;
        RemoveEstatisticasMarcadas();
    }
    if (!m_paineis.isEmpty()) {
        TFrameTipoEstat* ultimo = m_paineis.last();
        ultimo->EditCampo1->setFocus();
        SBLista->ensureWidgetVisible(ultimo);
    }
    AtualizaBotoesLista();
}

TFrameTipoEstat* TFrameTiposEstat::Painel(int indice) const
{
    verificaIndice(indice);
    return m_paineis.at(indice);
}

// Finds the panel that is, or contains, the control. Null, a non-widget object or a control
// outside the panels gives -1.
int TFrameTiposEstat::IndiceDe(const QObject* controle) const
{
    for (qsizetype i = 0; i < m_paineis.size(); ++i)
        if (controle == m_paineis.at(i) ||
            m_paineis.at(i)->isAncestorOf(qobject_cast<const QWidget*>(controle)))
            return int(i);
    return -1;
}

DefinicaoEstat TFrameTiposEstat::Definicao(int indice) const
{
    return Painel(indice)->Definicao();
}

void TFrameTiposEstat::verificaIndice(int indice) const
{
    if (indice < 0 || indice >= m_paineis.size())
        throw util::ValidationError(QStringLiteral("Idx fora dos limites"));
}

// Reports the first failed check of one panel through mensagem and controle, which must not be
// null and stay untouched on success. The table's order is the order of reporting, and the
// second-level checks count only when UsarSegNivel is set. For example, a panel with a first level
// but no number and no chart kind answers with EditNum alone.
bool TFrameTiposEstat::ValidaEstatistica(int indice, QString* mensagem, QWidget** controle) const
{
    const TFrameTipoEstat* p = Painel(indice);
    const DefinicaoEstat d = p->Definicao();
    const QString obrigatorio = QStringLiteral("Campo obrigatório.");
    const std::pair<bool, std::pair<QString, QWidget*>> checagens[] = {
        {d.NomeCampo1.trimmed().isEmpty(), {QStringLiteral("Informe o 1o. Nível."), p->EditCampo1}},
        {!d.QtdItensAMostrar, {obrigatorio, p->EditNum}},
        {d.TipoOrdenacao.isEmpty(), {obrigatorio, p->EditOrdenacao}},
        {d.TipoGrafico.isEmpty(), {obrigatorio, p->EditTipo}},
        {d.LimitarLetras && !d.QtdLetras, {obrigatorio, p->EditQtdLetras}},
        {d.UsarSegNivel && d.NomeCampo2.trimmed().isEmpty(),
         {QStringLiteral("Informe o 2o. Nível."), p->EditCampo2}},
        {d.UsarSegNivel && d.NomeCampo2 == d.NomeCampo1,
         {QStringLiteral("Primeiro nível não pode ser igual ao segundo nível"), p->EditCampo2}}};
    for (const auto& [falha, resultado] : checagens)
        if (falha) {
            *mensagem = resultado.first;
            *controle = resultado.second;
            return false;
        }
    return true;
}

bool TFrameTiposEstat::ValidaEstatisticas(QString* mensagem, QWidget** controle) const
{
    // No panel means no control to point at, so the frame itself is given; const_cast is needed
    // because the output takes a non-const widget.
    if (m_paineis.isEmpty()) {
        *mensagem = QStringLiteral("Ao menos uma estatística deve ser especificada");
        *controle = const_cast<TFrameTiposEstat*>(this);
        return false;
    }
    for (int i = 0; i < m_paineis.size(); ++i)
        if (!ValidaEstatistica(i, mensagem, controle))
            return false;
    return true;
}

QString TFrameTiposEstat::MontaSQLEstatistica(int indice, const QString& sqlBasico, int niveis,
                                              bool restringeTodos) const
{
    // The qualified name reaches the free function; unqualified, the member of the same name would
    // be found and hide it.
    return reldocentes::MontaSQLEstatistica(m_catalogo, Definicao(indice), sqlBasico, niveis,
                                            restringeTodos);
}

std::unique_ptr<TListaDadosEstat>
TFrameTiposEstat::CalculaDadosEstatistica(int indice, const QString& sqlBasico,
                                          const ArgumentosEstat& args) const
{
    return reldocentes::CalculaDadosEstatistica(m_db, m_catalogo, Definicao(indice), sqlBasico,
                                                args);
}

void TFrameTiposEstat::PreencheDataSetEstatistica(db::MemoryDataSet& dataSet, int indice,
                                                  const QString& sqlBasico,
                                                  const ArgumentosEstat& args) const
{
    reldocentes::PreencheDataSetEstatistica(dataSet, m_db, m_catalogo, Definicao(indice), sqlBasico,
                                            args);
}

// Draws the chart of the panel that holds sender. Each step feeds the next: the definition gives
// the lowest level, the level goes to the host's callback, and only a valid panel gets a window.
// The statement is requested before the panel is validated, so a refusal by the host comes ahead
// of a missing field.
void TFrameTiposEstat::VisualizaEstatistica(QObject* sender)
{
    if (!m_pegaSQLBasico)
        return;
    const int indice = IndiceDe(sender);
    const DefinicaoEstat definicao = indice >= 0 ? Definicao(indice) : DefinicaoEstat{};
    const SQLBasicoEstat basico = PegaSQLBasico(this, definicao.NivelMinimo(m_catalogo));
    if (!basico.sql.contains(QLatin1String("num")))
        throw util::ValidationError(QStringLiteral("campo 'num' deve constar no SQLBasico"));
    const QString sql = basico.completo();
    // A sender outside the panels has used the default definition up to this point, so the
    // statement is asked for and checked, but no chart follows.
    if (indice < 0)
        return;
    QString mensagem;
    QWidget* controle = nullptr;
    if (!ValidaEstatistica(indice, &mensagem, &controle)) {
        ui::MessageService::instance().information(mensagem);
        frame::FocaControle(formDono(this), controle);
        throw db::Abort();
    }
    auto* janela = new TFormVisualizaEstat();
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->Prepara(definicao, basico);
    auto mostra = [this, janela] {
        if (m_mostra)
            m_mostra(janela);
        else
            janela->show();
    };
    // mostra runs once on either path: after the chart is filled, or before the error is passed
    // on.
    try {
        janela->PreencheGrafico(m_db, m_catalogo, definicao, sql);
    } catch (...) {
        // The window stays, with an empty chart, under the error's box.
        mostra();
        throw;
    }
    mostra();
}

} // namespace reldocentes
