/*
 * Shows the knowledge areas as a tree and gives back the code and name of the one picked. The
 * first show loads the great areas; opening a node reads its children, with the depth limit and
 * extra condition set by Inicializa, which therefore has to be called before the nodes are opened.
 * Each node carries its code in the user role of column 0, used both to query its children and as
 * the result. The two result strings are filled only when OK is accepted with a selection.
 */
#include "frame/formlocareaconhec.h"

#include "frame/sessao.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formlocareaconhec.h"

#include <QPushButton>
#include <QTreeWidget>

namespace frame {

namespace {

// The column that names a node's parent and the level letter of its children,
// by the node's level.
struct NivelFilhos
{
    const char* colunaPai;
    const char* letra;
};
// Indexed by the level of the node being opened: opening an area (level 1) reads rows whose
// CodArea is its code and whose level letter is S. There is no entry for level 3, the last one.
constexpr NivelFilhos kFilhos[] = {{"CodGrandeArea", "A"}, {"CodArea", "S"}, {"CodSubArea", "E"}};

// Counts the ancestors, so a great area is 0 and a speciality is 3.
int nivel(const QTreeWidgetItem* item)
{
    int n = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++n;
    return n;
}

} // namespace

// Without a valid database the main connection is used; the false argument keeps Qt from opening
// it here.
TFormLocAreaConhec::TFormLocAreaConhec(QWidget* parent, QSqlDatabase database)
    : QDialog(parent), ui(std::make_unique<Ui::TFormLocAreaConhec>()),
      m_db(database.isValid() ? database
                              : QSqlDatabase::database(QLatin1String(kConexaoPrincipal), false))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormLocAreaConhec"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ui->tvAreas->sortByColumn(0, Qt::AscendingOrder);
    connect(ui->tvAreas, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ui::reportErrors([&] { expande(item); }); });
    connect(ui->tvAreas, &QTreeWidget::currentItemChanged, this, [this] { atualizaOk(); });
    connect(ui->tvAreas, &QTreeWidget::itemSelectionChanged, this, [this] { atualizaOk(); });
    connect(ui->BitBtnOk, &QPushButton::clicked, this, &TFormLocAreaConhec::BitBtnOkClick);
    connect(ui->BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    atualizaOk();
}

TFormLocAreaConhec::~TFormLocAreaConhec()
{
    ui::detachChildren(*this);
}

void TFormLocAreaConhec::Inicializa(int numeroNiveis, const QString& filtroAdicional,
                                    const db::Params& parametros)
{
    m_numeroNiveis = numeroNiveis;
    m_filtro = filtroAdicional;
    m_parametros = parametros;
}

void TFormLocAreaConhec::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_carregado)
        return;
    // Set before the load, so a later show neither adds the roots twice nor repeats a load that
    // failed.
    m_carregado = true;
    resize(540, 375);
    ui::reportErrors([this] { carregaRaizes(); });
}

void TFormLocAreaConhec::carregaRaizes()
{
    // The additional condition never hides great areas.
    const db::RowSet rs =
        db::select(m_db, QStringLiteral("SELECT CodAreaConhecimento, NomeAreaConhecimento FROM "
                                        "AREACONHECIMENTO WHERE NivelHierarquico = 'G' ORDER BY "
                                        "NomeAreaConhecimento"));
    for (int r = 0; r < rs.size(); ++r) {
        auto* item =
            new QTreeWidgetItem(ui->tvAreas, {rs.text(r, QStringLiteral("NomeAreaConhecimento"))});
        item->setData(0, Qt::UserRole, rs.text(r, QStringLiteral("CodAreaConhecimento")).trimmed());
        // The node has no children yet; without the forced mark the user could not open it, and
        // opening it is what makes expande read them.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    atualizaOk();
}

void TFormLocAreaConhec::expande(QTreeWidgetItem* item)
{
    // With two levels allowed, a great area (0 + 1 < 2) opens and an area (1 + 1 = 2) does not.
    // The test for n above 2 also keeps the index inside kFilhos, and the child count keeps a
    // reopened node from being filled twice.
    const int n = nivel(item);
    // A level that may not be opened keeps its mark and adds nothing.
    if (item->childCount() > 0 || n + 1 >= m_numeroNiveis || n > 2)
        return;
    db::Params params = m_parametros;
    params.insert(QStringLiteral("CodigoPai"), item->data(0, Qt::UserRole).toString());
    // The three texts are put in by a single arg call, so a percent sign followed by a digit
    // inside the filter is not taken for another marker.
    const db::RowSet rs = db::select(
        m_db,
        QStringLiteral("SELECT CodAreaConhecimento, NomeAreaConhecimento FROM AREACONHECIMENTO "
                       "WHERE (%1 = :CodigoPai) AND NivelHierarquico = '%2' %3 "
                       "ORDER BY NomeAreaConhecimento")
            .arg(QLatin1String(kFilhos[n].colunaPai), QLatin1String(kFilhos[n].letra), m_filtro),
        params);
    for (int r = 0; r < rs.size(); ++r) {
        auto* filho =
            new QTreeWidgetItem(item, {rs.text(r, QStringLiteral("NomeAreaConhecimento"))});
        filho->setData(0, Qt::UserRole,
                       rs.text(r, QStringLiteral("CodAreaConhecimento")).trimmed());
        filho->setChildIndicatorPolicy(n == 2 ? QTreeWidgetItem::DontShowIndicator
                                              : QTreeWidgetItem::ShowIndicator);
    }
    // Nothing came back, so the forced mark is removed and the node shows as a leaf.
    if (rs.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TFormLocAreaConhec::atualizaOk()
{
    // The selection decides, not the current item, since BitBtnOkClick takes its result from the
    // selection.
    ui->BitBtnOk->setEnabled(!ui->tvAreas->selectedItems().isEmpty());
}

void TFormLocAreaConhec::BitBtnOkClick()
{
    const QList<QTreeWidgetItem*> escolhidos = ui->tvAreas->selectedItems();
    if (escolhidos.isEmpty())
        return;
    CodAreaEscolhida = escolhidos.first()->data(0, Qt::UserRole).toString();
    NomeAreaEscolhida = escolhidos.first()->text(0);
    accept();
}

} // namespace frame
