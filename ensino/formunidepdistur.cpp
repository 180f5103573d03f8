/*
 * Builds a tree of five levels, from teaching units down to class offerings, and hands the chosen
 * node to callbacks obtained from AberturaTurmaRegistrada. Expanding a node runs the query of its
 * level once; each node keeps its database code in its item data, and the deeper queries and the
 * buttons take their keys from the node and its parents. The level, counted from the ancestors,
 * decides which query runs and what a button does. Confirming hides the window so that it can come
 * back, while creating something new closes it. Clicks and expansions run their queries and
 * callbacks inside ui::reportErrors.
 */
#include "ensino/formunidepdistur.h"

#include "ensino/aberturaturma.h"
#include "frame/clausuladireitos.h"
#include "platform/db/sql.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formunidepdistur.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace ensino {

namespace {

// unit, department or activity code; class code; an offering's period code
constexpr int kCodigoRole = Qt::UserRole;
constexpr int kCarregadoRole = Qt::UserRole + 1;
constexpr int kSiglaRole = Qt::UserRole + 2; // a department's acronym

const QString kAplicacaoSelecaoTurma = QStringLiteral("pg0069");

// Counts the ancestors: a unit gives 0, and a class, which lies below unit, department and
// activity, gives 3. The result is compared with the Nivel values, so the enum's numbers and the
// depth of the tree must change together.
int nivel(const QTreeWidgetItem* item)
{
    int n = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++n;
    return n;
}

// The same count for the delegate, which is given an index and no item. The index is taken by
// value because the loop moves it upwards.
int nivel(QModelIndex indice)
{
    int n = 0;
    while (indice.parent().isValid()) {
        indice = indice.parent();
        ++n;
    }
    return n;
}

// A node whose children are read when it first expands; the caller adds it
// with its siblings at once (one insertion for the view, not one per row).
QTreeWidgetItem* novoNodo(const QString& texto, const QVariant& codigo)
{
    // Made without a parent, so the item belongs to nobody until the caller adds it to the tree or
    // to another item.
    auto* item = new QTreeWidgetItem(QStringList{texto});
    item->setData(0, kCodigoRole, codigo);
    // The node has no children yet, so the arrow must be forced on: without it the user could not
    // expand the node, and the expansion is what reads them. expande takes the arrow away again
    // when nothing was found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// The period as the offering lists show it: the year, "/" and the order in
// four characters.
QString textoPeriodoOferecimento(const QVariant& ano, const QVariant& ordem)
{
    // Year 2006 with order 1 gives "2006/1" and three spaces. An order longer than four characters
    // is not cut.
    return ano.toString() + QLatin1Char('/') + ordem.toString().leftJustified(4);
}

// A selected class is written in dark blue.
class PinturaSelecao : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // The blue that carregaTurmas gives a class applies to unselected rows only; a selected
        // row is drawn with HighlightedText. The change is made on this row's option, so the other
        // levels keep the black of the widget's palette.
        if ((opcao->state & QStyle::State_Selected) && nivel(indice) == TFormUniDepDisTur::Turma)
            opcao->palette.setColor(QPalette::HighlightedText, QColor(0, 0, 160));
    }
};

} // namespace

TFormUniDepDisTur::TFormUniDepDisTur(const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormUniDepDisTur>()), m_contexto(contexto)
{
    // Must be settled before MontaArvore runs below, which chooses by it both the rights join and
    // the full expansion.
    if (contexto.usuario)
        m_escopoTotal = contexto.usuario->EscopoTotal;
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormUniDepDisTur"));
    QTreeWidget* arvore = ui->TreeView;
    // The selected row on light yellow, its branch area too.
    QPalette cores = arvore->palette();
    cores.setColor(QPalette::Highlight, QColor(255, 255, 196));
    cores.setColor(QPalette::HighlightedText, Qt::black);
    arvore->setPalette(cores);
    arvore->setItemDelegate(new PinturaSelecao(arvore));
    arvore->installEventFilter(this);
    connect(arvore, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { expande(item); }); });
    connect(arvore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { mostraTipo(item); });
    // The handler works on the current item, which a double click has just set. Above the class
    // level it does nothing, so there a double click only expands or collapses.
    connect(arvore, &QTreeWidget::itemDoubleClicked, this, [this] { btConfirmaClick(); });
    connect(ui->btConfirma, &QPushButton::clicked, this, &TFormUniDepDisTur::btConfirmaClick);
    connect(ui->btNovo, &QPushButton::clicked, this, &TFormUniDepDisTur::btNovoClick);
    connect(ui->btCancela, &QPushButton::clicked, this, &TFormUniDepDisTur::Fecha);
    // Either choice rebuilds the tree from its units.
    auto* escolhas = new QButtonGroup(this);
    // The four buttons are two separate choices, name or acronym and active or not, grouped just
    // to share one signal. An exclusive group would let only one of the four be on.
    escolhas->setExclusive(false);
    for (QRadioButton* b : {ui->RadioNome, ui->RadioSigla, ui->RadioAtivas, ui->RadioNaoAtivas})
        escolhas->addButton(b);
    // Comes on clicks, not when code checks a button, and also when the button already chosen is
    // clicked again; each click therefore rereads the tree.
    connect(escolhas, &QButtonGroup::buttonClicked, this,
            [this] { ui::reportErrors([this] { MontaArvore(true); }); });
    ligaBotoes();
    MontaArvore();
}

TFormUniDepDisTur::~TFormUniDepDisTur()
{
    ui::detachChildren(*this);
}

// Searches by the type of the inner widget, so a tree that was hidden after a confirmation is
// found too.
TFormUniDepDisTur* TFormUniDepDisTur::Aberta(QMdiArea* area)
{
    if (area)
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* arvore = qobject_cast<TFormUniDepDisTur*>(sub->widget()))
                return arvore;
    return nullptr;
}

// Inside an MDI area the frame around the widget is what gets shown, hidden or closed; elsewhere
// the widget itself is. The parent is asked on each call because the widget may be put into an
// area after its construction.
QWidget* TFormUniDepDisTur::moldura()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return this;
}

void TFormUniDepDisTur::Mostra()
{
    QWidget* m = moldura();
    m->showNormal();
    // Showing the frame does not bring back a child that was hidden explicitly, so the widget is
    // shown as well.
    show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    m->raise();
}

void TFormUniDepDisTur::Fecha()
{
    moldura()->close();
}

void TFormUniDepDisTur::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Repeated on each show, as callbacks may have been registered since the constructor set the
    // buttons.
    ligaBotoes();
    desligaBarra();
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The frame is looked up here because the constructor may run before there is one. The tree is
    // hidden and shown many times, and without the flag each show would add one more connection.
    if (sub && sub->mdiArea() && !m_ligadaAoArea) {
        m_ligadaAoArea = true;
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                [this, sub](QMdiSubWindow* ativa) {
                    if (ativa == sub)
                        desligaBarra();
                });
    }
}

// Activating the tree leaves no record command on.
void TFormUniDepDisTur::desligaBarra()
{
    if (m_contexto.barra)
        m_contexto.barra->Estado_dos_Botoes({});
}

// btNovo is on as soon as one of its two callbacks exists. The selected level is checked only on
// the click, so on a unit, a department or an offering the button does nothing.
void TFormUniDepDisTur::ligaBotoes()
{
    const AberturaTurma& abertura = AberturaTurmaRegistrada();
    ui->btConfirma->setEnabled(bool(abertura.Oferecimento));
    ui->btNovo->setEnabled(abertura.NovaTurma || abertura.NovoOferecimento);
}

// Takes Return and the keypad's Enter before the tree does and confirms with them; returning true
// keeps the key from the tree itself.
bool TFormUniDepDisTur::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->TreeView && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btConfirmaClick();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Returns an SQL fragment and adds to params the parameter it names, so both must go into the same
// query. That query has to call its unit table O. With full scope the fragment is empty and params
// stays untouched.
QString TFormUniDepDisTur::juncaoDireitos(db::Params& params) const
{
    if (m_escopoTotal)
        return {};
    params.insert(QStringLiteral("Aplicacao"), kAplicacaoSelecaoTurma);
    // The leading space parts the join from the column name that stands right before %1 in both
    // queries.
    return QLatin1Char(' ') +
           frame::juncaoDireitoNoOrgao(QStringLiteral("O.CodOrgao"), QStringLiteral(":Aplicacao"));
}

void TFormUniDepDisTur::MontaArvore(bool decrescente)
{
    QTreeWidget* arvore = ui->TreeView;
    // Deletes the items together with their read marks, so the next expansion queries again. A
    // pointer to an item must not be kept across this call.
    arvore->clear();
    db::Params params;
    // A statement of its own because it also fills params: inside the select call, the order in
    // which the arguments are evaluated would not be fixed.
    const QString direitos = juncaoDireitos(params);
    // The superiors, of unit type 4 or 35, of the units the user may manage;
    // unit 1 is the university, never one of them.
    const db::RowSet rs = db::select(
        m_contexto.db,
        QStringLiteral("SELECT DISTINCT O.CodOrgaoHierarquicamSuperior, OS.NomeOrgao FROM "
                       "ADMINI.ORGAO O JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = "
                       "O.CodOrgaoHierarquicamSuperior JOIN ADMINI.ORGAO OS ON OS.CodOrgao = "
                       "O.CodOrgaoHierarquicamSuperior%1 WHERE OU.TipoOrgao IN (4, 35) AND "
                       "O.CodOrgao <> 1 ORDER BY OS.NomeOrgao%2")
            .arg(direitos, decrescente ? QStringLiteral(" DESC") : QString()),
        params);
    QList<QTreeWidgetItem*> unidades;
    for (int r = 0; r < rs.size(); ++r)
        unidades << novoNodo(rs.text(r, QStringLiteral("NomeOrgao")).trimmed(),
                             rs.integer(r, QStringLiteral("CodOrgaoHierarquicamSuperior")));
    arvore->addTopLevelItems(unidades);
    // A restricted user sees few units: the whole tree at once.
    if (!m_escopoTotal)
        for (int i = 0; i < arvore->topLevelItemCount(); ++i)
            expandeTudo(arvore->topLevelItem(i));
}

// Reads a node, then goes down into the children that the reading has just added; offerings have
// none and end the recursion. The cost is one query per node down to the classes: one unit with 2
// departments, 6 activities and 12 classes in all takes 1 + 2 + 6 + 12 = 21.
void TFormUniDepDisTur::expandeTudo(QTreeWidgetItem* item)
{
    item->setExpanded(true);
    expande(item); // a signal of an item already expanded does not come again
    for (int i = 0; i < item->childCount(); ++i)
        expandeTudo(item->child(i));
}

void TFormUniDepDisTur::expande(QTreeWidgetItem* item)
{
    if (!item || item->data(0, kCarregadoRole).toBool())
        return;
    const int n = nivel(item);
    if (n >= Oferecimento)
        return;
    // The signal, expandeTudo and btNovoClick may all ask for the same node. The mark keeps a
    // later call from adding the children twice, and also spares an empty node a second query.
    item->setData(0, kCarregadoRole, true);
    switch (n) {
    case Unidade:
        carregaDepartamentos(item);
        break;
    case Departamento:
        carregaAtividades(item);
        break;
    case Atividade:
        carregaTurmas(item);
        break;
    // Only a class gets here, since offerings have already returned above.
    default:
        carregaOferecimentos(item);
        break;
    }
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TFormUniDepDisTur::carregaDepartamentos(QTreeWidgetItem* item)
{
    db::Params params{{QStringLiteral("Unidade"), item->data(0, kCodigoRole)}};
    // The join is applied again at this level: a unit is listed as soon as one department below it
    // is within the user's rights, and its other departments must still be left out.
    const QString direitos = juncaoDireitos(params);
    const db::RowSet rs = db::select(
        m_contexto.db,
        QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao FROM ADMINI.ORGAO O "
                       "JOIN ADMINI.ORGAOQORVA OU ON OU.CodOrgao = O.CodOrgao%1 WHERE "
                       "OU.TipoOrgao = 11 AND O.CodOrgaoHierarquicamSuperior = :Unidade "
                       "ORDER BY O.NomeOrgao")
            .arg(direitos),
        params);
    QList<QTreeWidgetItem*> departamentos;
    for (int r = 0; r < rs.size(); ++r) {
        departamentos << novoNodo(rs.text(r, QStringLiteral("NomeOrgao")).trimmed(),
                                  rs.integer(r, QStringLiteral("CodOrgao")));
        // Kept on the node so that mostraTipo can show the acronym without a query.
        departamentos.last()->setData(0, kSiglaRole,
                                      rs.text(r, QStringLiteral("SiglaOrgao")).trimmed());
    }
    item->addChildren(departamentos);
}

void TFormUniDepDisTur::carregaAtividades(QTreeWidgetItem* item)
{
    // An activity without an end period counts as active. This text and the order below are pieces
    // of SQL, which cannot be bound as parameters; both are picked from fixed literals, while the
    // department code is bound.
    const QString ativas =
        ui->RadioNaoAtivas->isChecked() ? QStringLiteral("IS NOT NULL") : QStringLiteral("IS NULL");
    const QString ordem = ui->RadioSigla->isChecked()
                              ? QStringLiteral("A.SiglaAtividadeEnsino")
                              : QStringLiteral("A.NomeAtividadeEnsino, A.SiglaAtividadeEnsino");
    const db::RowSet rs =
        db::select(m_contexto.db,
                   QStringLiteral("SELECT A.CodAtividadeEnsino, A.NomeAtividadeEnsino, "
                                  "A.SiglaAtividadeEnsino FROM ATIVIDADEENSINO A WHERE "
                                  "A.CodOrgao = :Orgao AND A.PeriodoLetivoFim %1 ORDER BY %2")
                       .arg(ativas, ordem),
                   {{QStringLiteral("Orgao"), item->data(0, kCodigoRole)}});
    // A department may hold hundreds: the columns by their place in the select.
    QList<QTreeWidgetItem*> filhos;
    filhos.reserve(rs.size());
    // Positions 0, 1 and 2 are code, name and acronym, so reordering the select would mix them up
    // without an error. A row 12, "Cálculo", "MA1" becomes "Cálculo (MA1)" with code 12.
    for (const QVariantList& linha : rs.rows())
        filhos << novoNodo(linha.at(1).toString().trimmed() + QStringLiteral(" (") +
                               linha.at(2).toString().trimmed() + QLatin1Char(')'),
                           linha.at(0).toLongLong());
    item->addChildren(filhos);
}

// The trimmed class code serves as both text and key. The ascending order matters beyond display:
// btNovoClick takes the last child as the highest code.
void TFormUniDepDisTur::carregaTurmas(QTreeWidgetItem* item)
{
    const db::RowSet rs =
        db::select(m_contexto.db,
                   QStringLiteral("SELECT DISTINCT CodTurma FROM TURMA WHERE CodAtividadeEnsino = "
                                  ":Atividade ORDER BY CodTurma"),
                   {{QStringLiteral("Atividade"), item->data(0, kCodigoRole)}});
    QList<QTreeWidgetItem*> turmas;
    for (int r = 0; r < rs.size(); ++r) {
        const QString codigo = rs.text(r, QStringLiteral("CodTurma")).trimmed();
        turmas << novoNodo(codigo, codigo);
        turmas.last()->setForeground(0, QColor(0, 0, 255));
    }
    item->addChildren(turmas);
}

// Different activities may use the same class code, so the query also binds the activity code held
// by the parent node.
void TFormUniDepDisTur::carregaOferecimentos(QTreeWidgetItem* item)
{
    const db::RowSet rs = db::select(
        m_contexto.db,
        QStringLiteral("SELECT DISTINCT PL.AnoPeriodo, PL.OrdemPeriodo, HT.SubTitulo, "
                       "HT.PeriodoLetivoValidade FROM HISTORICOTURMA HT JOIN PERIODOLETIVO PL ON "
                       "PL.CodPeriodoLetivo = HT.PeriodoLetivoValidade WHERE "
                       "HT.CodAtividadeEnsino = :Atividade AND HT.CodTurma = :Turma "
                       "ORDER BY HT.PeriodoLetivoValidade"),
        {{QStringLiteral("Atividade"), item->parent()->data(0, kCodigoRole)},
         {QStringLiteral("Turma"), item->data(0, kCodigoRole)}});
    QList<QTreeWidgetItem*> ofertas;
    for (int r = 0; r < rs.size(); ++r) {
        QString texto = textoPeriodoOferecimento(rs.value(r, QStringLiteral("AnoPeriodo")),
                                                 rs.value(r, QStringLiteral("OrdemPeriodo")));
        const QString subtitulo = rs.text(r, QStringLiteral("SubTitulo")).trimmed();
        if (!subtitulo.isEmpty())
            texto += QStringLiteral(" - ") + subtitulo;
        // A plain item instead of novoNodo, because an offering has no children and must not show
        // an arrow.
        ofertas << new QTreeWidgetItem(QStringList{texto});
        // The class window finds the offering by its period's code: the text
        // does not tell 2006/1 from 2006/10 at a glance.
        ofertas.last()->setData(0, kCodigoRole,
                                rs.value(r, QStringLiteral("PeriodoLetivoValidade")));
    }
    item->addChildren(ofertas);
}

void TFormUniDepDisTur::mostraTipo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    switch (nivel(item)) {
    case Unidade:
        ui->PainelTipo->setText(QStringLiteral("Unidade de Ensino Universitária"));
        break;
    case Departamento:
        ui->PainelSigla->setText(item->data(0, kSiglaRole).toString());
        ui->PainelTipo->setText(QStringLiteral("Departamento de Ensino"));
        break;
    case Atividade:
        ui->PainelSigla->setText(QString());
        ui->PainelTipo->setText(QStringLiteral("Disciplina"));
        break;
    default:
        break;
    }
}

// Serves the button, the double click and Enter, and ignores nodes above a class. For class "A" of
// activity 120 the callback gets 120, "A" and 0; for its offering of period 310 it gets 120, "A"
// and 310.
void TFormUniDepDisTur::btConfirmaClick()
{
    QTreeWidgetItem* item = ui->TreeView->currentItem();
    const auto& abre = AberturaTurmaRegistrada().Oferecimento;
    if (!item || !abre)
        return;
    const int n = nivel(item);
    if (n != Turma && n != Oferecimento)
        return;
    QTreeWidgetItem* turma = n == Turma ? item : item->parent();
    const qlonglong oferecimento = n == Oferecimento ? item->data(0, kCodigoRole).toLongLong() : 0;
    ui::reportErrors([&] {
        // Hiding comes after the call, so a callback that throws leaves the tree on screen.
        abre(turma->parent()->data(0, kCodigoRole).toLongLong(),
             turma->data(0, kCodigoRole).toString(), oferecimento);
        // The tree stays open for the class window's search.
        moldura()->hide();
    });
}

void TFormUniDepDisTur::btNovoClick()
{
    QTreeWidgetItem* item = ui->TreeView->currentItem();
    if (!item)
        return;
    const AberturaTurma& abertura = AberturaTurmaRegistrada();
    const int n = nivel(item);
    ui::reportErrors([&] {
        if (n == Atividade && abertura.NovaTurma) {
            expande(item); // the classes, when they were not read yet
            // With classes A, B and C the callback receives "C"; an activity that has no class yet
            // passes "A".
            const QString ultima = item->childCount() > 0
                                       ? item->child(item->childCount() - 1)->text(0)
                                       : QStringLiteral("A");
            abertura.NovaTurma(item->data(0, kCodigoRole).toLongLong(), ultima);
        } else if (n == Turma && abertura.NovoOferecimento) {
            abertura.NovoOferecimento(item->parent()->data(0, kCodigoRole).toLongLong(),
                                      item->data(0, kCodigoRole).toString());
        } else {
            // Nothing was opened for this node, so the return skips Fecha and the tree stays.
            return;
        }
        Fecha();
    });
}

} // namespace ensino
