/*
 * Moves rows between two in-memory tables with the same two fields, one for the types still
 * available and one for those chosen. Loading fills the first from the query and empties the
 * second. Buttons, double clicks and arrow keys all end in MoveMarcados, which brings the marked
 * rows one at a time to MoveTipo and then refreshes the buttons. The choice exists only as the
 * rows of the second table, where CodigosSelecionados reads it. CarregaTiposAfastamento stores the
 * connection, so it has to come before any separate call of PreencheTiposDisponiveis.
 */
#include "components/tipoafastamento/frameselecaotipoafastamento.h"

#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/teclagrade.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace components {

namespace {

const QString kCodigo = QStringLiteral("CodRegistroAluno");
const QString kNome = QStringLiteral("NomeRegistroAluno");

// The code comes first and the name second. PreencheTiposDisponiveis builds its rows in this order
// and MoveTipo copies by position, so both tables must be declared alike.
void declaraTipos(db::MemoryDataSet& tipos, const ListasTiposRegistro& listas)
{
    db::FieldDef codigo;
    codigo.name = kCodigo;
    codigo.type = db::FieldType::Integer;
    codigo.visible = false;
    tipos.addField(codigo);
    db::FieldDef nome;
    nome.name = kNome;
    nome.displayLabel = listas.coluna;
    nome.size = listas.tamanhoNome;
    nome.displayWidth = 30;
    tipos.addField(nome);
    tipos.open();
}

} // namespace

TFrameSelecaoTipoDeAfastamento::TFrameSelecaoTipoDeAfastamento(QWidget* parent)
    : TFrameSelecaoTipoDeAfastamento(ListasTiposRegistro(), parent)
{
}

TFrameSelecaoTipoDeAfastamento::TFrameSelecaoTipoDeAfastamento(const ListasTiposRegistro& listas,
                                                               QWidget* parent)
    : QWidget(parent), m_listas(listas)
{
    setObjectName(QStringLiteral("FrameSelecaoTipoDeAfastamento"));
    declaraTipos(MDTiposDisponiveis, m_listas);
    declaraTipos(MDTiposSelecionados, m_listas);

    const auto lista = [this](const QString& titulo, const char* nomeGrade, const char* nomeFonte,
                              db::MemoryDataSet& tipos) {
        // The group box starts without a parent; the splitter becomes its owner when it is added
        // below.
        auto* grupo = new QGroupBox(titulo);
        auto* fonte = new ui::DataSource(&tipos, this);
        fonte->setObjectName(QLatin1String(nomeFonte));
        // The grids never put a list in edit.
        fonte->setAutoEdit(false);
        auto* grade = new ui::DBGrid(grupo);
        grade->setObjectName(QLatin1String(nomeGrade));
        grade->setDataSource(fonte);
        grade->setMultiSelect(true);
        grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade->setMinimumRows(4);
        auto* l = new QVBoxLayout(grupo);
        l->addWidget(grade);
        return std::pair{grupo, grade};
    };
    auto [disp, gradeDisp] =
        lista(m_listas.disponiveis, "GridDisp", "DSDisponiveis", MDTiposDisponiveis);
    auto [sel, gradeSel] =
        lista(m_listas.selecionados, "GridSel", "DSSelecionados", MDTiposSelecionados);
    GridDisp = gradeDisp;
    GridSel = gradeSel;

    auto* painel = new QWidget;
    painel->setObjectName(QStringLiteral("PanelBotoes"));
    const auto botao = [painel](const char* nome, const char* texto) {
        auto* b = new QToolButton(painel);
        b->setObjectName(QLatin1String(nome));
        b->setText(QLatin1String(texto));
        return b;
    };
    BBVaiTudo = botao(m_listas.vaiTudo, ">>");
    BBVai = botao(m_listas.vai, ">");
    BBVolta = botao(m_listas.volta, "<");
    BBVoltaTudo = botao(m_listas.voltaTudo, "<<");
    auto* botoes = new QVBoxLayout(painel);
    botoes->addWidget(BBVaiTudo);
    botoes->addWidget(BBVai);
    botoes->addStretch();
    botoes->addWidget(BBVolta);
    botoes->addWidget(BBVoltaTudo);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    divisor->setObjectName(QStringLiteral("Splitter1"));
    divisor->addWidget(disp);
    divisor->addWidget(painel);
    divisor->addWidget(sel);
    disp->setMinimumWidth(50);
    // Panes are addressed by position, so these calls have to follow the addWidget calls. Panes 0
    // and 2, the two lists, have equal stretch, while the button panel at 1 is given none.
    divisor->setCollapsible(0, false);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(2, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(divisor);

    ui::onClick(BBVai, this, &TFrameSelecaoTipoDeAfastamento::BBVaiClick);
    ui::onClick(BBVaiTudo, this, &TFrameSelecaoTipoDeAfastamento::BBVaiTudoClick);
    ui::onClick(BBVolta, this, &TFrameSelecaoTipoDeAfastamento::BBVoltaClick);
    ui::onClick(BBVoltaTudo, this, &TFrameSelecaoTipoDeAfastamento::BBVoltaTudoClick);
    connect(GridDisp, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVaiClick(); }));
    connect(GridSel, &QAbstractItemView::doubleClicked, this,
            ui::reporting([this] { BBVoltaClick(); }));
    if (m_listas.setas)
        LigaSetas();
    HabilitaBotoes();
}

TFrameSelecaoTipoDeAfastamento::~TFrameSelecaoTipoDeAfastamento() = default;

// An arrow key moves the current row, as a mark and the button would.
void TFrameSelecaoTipoDeAfastamento::LigaSetas()
{
    ui::onKey(GridDisp, Qt::Key_Right, [this] {
        // The current row is marked in addition to the marks already set, so the key moves all of
        // them together. An empty list has no current row to mark.
        if (!MDTiposDisponiveis.isEmpty())
            MDTiposDisponiveis.setSelected(true);
        BBVaiClick();
    });
    ui::onKey(GridSel, Qt::Key_Left, [this] {
        if (!MDTiposSelecionados.isEmpty())
            MDTiposSelecionados.setSelected(true);
        BBVoltaClick();
    });
}

void TFrameSelecaoTipoDeAfastamento::CarregaTiposAfastamento(const QSqlDatabase& database)
{
    m_db = database;
    PreencheTiposDisponiveis();
}

void TFrameSelecaoTipoDeAfastamento::PreencheTiposDisponiveis()
{
    // The old choice is dropped because the reload lists every type as available; a type left here
    // would appear on both sides.
    MDTiposSelecionados.emptyDataSet();
    const db::RowSet tipos = db::select(m_db, m_listas.sql);
    std::vector<QVariantList> linhas;
    for (const QVariantList& t : tipos.rows())
        linhas.push_back({t.value(1).toLongLong(), t.value(0)});
    MDTiposDisponiveis.setRows(std::move(linhas));
    MDTiposDisponiveis.clearSelection();
    MDTiposDisponiveis.first();
    HabilitaBotoes();
}

void TFrameSelecaoTipoDeAfastamento::HabilitaBotoes()
{
    const bool disponiveis = !MDTiposDisponiveis.isEmpty();
    const bool selecionados = !MDTiposSelecionados.isEmpty();
    BBVai->setEnabled(disponiveis);
    BBVaiTudo->setEnabled(disponiveis);
    BBVolta->setEnabled(selecionados);
    BBVoltaTudo->setEnabled(selecionados);
}

void TFrameSelecaoTipoDeAfastamento::MoveTipo(db::MemoryDataSet& origem, db::MemoryDataSet& destino)
{
    if (origem.isEmpty())
        return;
    // Inserted where the destination stands, not in name order.
    destino.insert();
    // Fields are matched by index, which relies on the common layout from declaraTipos. The source
    // row is deleted only after the copy is posted, since its values are read from the current
    // record until then.
    for (int f = 0; f < origem.fieldCount(); ++f)
        destino.field(f).setValue(origem.field(f).value());
    destino.post();
    origem.deleteRecord();
}

void TFrameSelecaoTipoDeAfastamento::MoveMarcados(db::MemoryDataSet& origem,
                                                  db::MemoryDataSet& destino)
{
    // Rows are found by bookmark, not by number, because each move deletes a row and shifts those
    // after it. A bookmark that cannot be reached is skipped. Without marks the loop does nothing,
    // and the press only marks the current row below.
    for (const db::Bookmark& marca : origem.selectedBookmarks())
        if (origem.gotoBookmark(marca))
            MoveTipo(origem, destino);
    // The row now current is marked, so that a second press moves it.
    origem.clearSelection();
    destino.clearSelection();
    if (!origem.isEmpty())
        origem.setSelected(true);
    HabilitaBotoes();
}

void TFrameSelecaoTipoDeAfastamento::BBVaiClick()
{
    MoveMarcados(MDTiposDisponiveis, MDTiposSelecionados);
}

void TFrameSelecaoTipoDeAfastamento::BBVoltaClick()
{
    MoveMarcados(MDTiposSelecionados, MDTiposDisponiveis);
}

void TFrameSelecaoTipoDeAfastamento::BBVaiTudoClick()
{
    // All rows are marked first and moved afterwards. If rows were moved in this loop, taking row
    // 0 would turn the old row 1 into the new row 0, and r = 1 would pass over it.
    for (int r = 0; r < MDTiposDisponiveis.recordCount(); ++r)
        MDTiposDisponiveis.setSelectedAt(r, true);
    BBVaiClick();
}

void TFrameSelecaoTipoDeAfastamento::BBVoltaTudoClick()
{
    for (int r = 0; r < MDTiposSelecionados.recordCount(); ++r)
        MDTiposSelecionados.setSelectedAt(r, true);
    BBVoltaClick();
}

// The codes come in the order of the table's rows, which depends on where MoveTipo inserted each
// one and not on the query's sorting.
QList<qlonglong> TFrameSelecaoTipoDeAfastamento::CodigosSelecionados()
{
    QList<qlonglong> codigos;
    const int coluna = MDTiposSelecionados.fieldIndex(kCodigo);
    for (int r = 0; r < MDTiposSelecionados.recordCount(); ++r)
        codigos.append(MDTiposSelecionados.valueAt(r, coluna).toLongLong());
    return codigos;
}

} // namespace components
