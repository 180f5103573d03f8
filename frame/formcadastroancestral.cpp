#include "frame/formcadastroancestral.h"

#include "frame/controles.h"
#include "frame/larguracolunas.h"
#include "frame/verificaerro.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formcadastroancestral.h"

#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace frame {

namespace {
constexpr int kLargura = 381;
constexpr int kAltura = 342;
constexpr int kLinhasVisiveis = 10; // grid rows a window opens with
} // namespace

TFormCadastroAncestral::TFormCadastroAncestral(const Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCadastroAncestral>()),
      Query(contexto.db)
{
    ui->setupUi(this);
    Query.setCachedUpdates(true);
    // The error is shown once, here; the change stays pending.
    Query.events().updateError = [](db::DataSet&, const db::DbError& erro, db::UpdateKind) {
        VerificaErro(erro);
        return db::UpdateAction::Abort;
    };
    Query.events().deleteError = [](db::DataSet&, const db::DbError& erro) {
        VerificaErro(erro);
        return db::UpdateAction::Abort;
    };
    DataSource = new ui::DataSource(&Query, this);
    DataSource->setObjectName(QStringLiteral("DataSource"));
    DataSource->setAutoEdit(false);
    ui->Grid->setDataSource(DataSource);
    // Headings start at their column's left edge: centred over a column wider
    // than the grid (a name of 72 characters) they would sit out of sight.
    ui->Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(ui->EditLocalizador, &QLineEdit::textChanged, this, [this](const QString& texto) {
        ui::reportErrors([&] { EditLocalizadorChange(texto); });
    });
}

TFormCadastroAncestral::~TFormCadastroAncestral() = default;

QWidget* TFormCadastroAncestral::Campos() const
{
    return ui->Campos;
}

QLineEdit* TFormCadastroAncestral::EditLocalizador() const
{
    return ui->EditLocalizador;
}

ui::DBGrid* TFormCadastroAncestral::Grid() const
{
    return ui->Grid;
}

QWidget* TFormCadastroAncestral::NovosCampos()
{
    auto* campos = new QWidget(ui->Campos);
    auto* layout = new QVBoxLayout(ui->Campos);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    return campos;
}

void TFormCadastroAncestral::CodigoENome(const QString& tabela, const QString& codigo,
                                         const QString& nome, const QString& rotulo)
{
    m_campoNome = nome;
    m_rotuloNome = rotulo;
    Query.setSql(QStringLiteral("SELECT %1, %2 FROM %3").arg(codigo, nome, tabela));
    db::FieldDef cod;
    cod.name = codigo;
    cod.type = db::FieldType::Integer;
    cod.visible = false;
    Query.addField(cod);
    db::FieldDef nom;
    nom.name = nome;
    nom.displayLabel = rotulo;
    Query.addField(nom);
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), tabela, {codigo}, {nome}));
    Query.addKeyGenerator({.field = codigo, .table = tabela});
    Query.setKeyFields(codigo);
    Query.events().beforePost = [this](db::DataSet& q) { exigeNome(q); };
}

QWidget* TFormCadastroAncestral::controleDoNome() const
{
    for (QWidget* w : ui->Campos->findChildren<QWidget*>())
        if (w->property("dataField").toString().compare(m_campoNome, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void TFormCadastroAncestral::exigeNome(db::DataSet& query)
{
    if (!query.field(m_campoNome).asString().trimmed().isEmpty())
        return;
    if (QWidget* controle = controleDoNome())
        FocaControle(this, controle);
    ui::msg().information(QStringLiteral("É necessário preencher o campo ") + m_rotuloNome);
    throw db::Abort();
}

void TFormCadastroAncestral::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    if (m_campoNome.isEmpty())
        return;
    const bool navegando = estado == EstadoForm::Navegando;
    ui->Grid->setEnabled(navegando);
    ui->EditLocalizador->setEnabled(navegando);
    if (!navegando)
        if (QWidget* controle = controleDoNome())
            FocaControle(this, controle);
}

void TFormCadastroAncestral::FormCreate()
{
    TFormAncestral::FormCreate();
    Query.open();
    resize(kLargura, kAltura);
}

void TFormCadastroAncestral::showEvent(QShowEvent* event)
{
    TFormAncestral::showEvent(event);
    // The child windows of this kind open at the area's top-left corner (or
    // centred on the main window), large enough for their fields whole and
    // some rows of the grid, and never beyond the area: the grid gives up
    // rows first, so that its scroll bars stay in reach.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || m_posicionada)
        return;
    m_posicionada = true;
    MostraCamposInteiros(Campos());
    const QSize moldura = sub->sizeHint() - sizeHint(); // title bar and frame
    const QSize janela = TamanhoNecessario();
    QSize tamanho = QSize(std::max(kLargura, janela.width() + moldura.width()),
                          std::max(kAltura, janela.height() + moldura.height()))
                        .expandedTo(TamanhoInicial);
    QMdiArea* area = sub->mdiArea();
    const QSize livre = area ? area->viewport()->size() : tamanho;
    if (area)
        tamanho = tamanho.boundedTo(livre).expandedTo(minimumSizeHint() + moldura);
    sub->setGeometry(QRect(QPoint(0, 0), tamanho));
    ColunasAVista(livre.width());
    if (area && CentradaNaPrincipal) {
        const QWidget* principal = area->window();
        const QPoint centro = area->viewport()->mapFrom(principal, principal->rect().center());
        sub->move(
            std::clamp(centro.x() - sub->width() / 2, 0, std::max(0, livre.width() - sub->width())),
            std::clamp(centro.y() - sub->height() / 2, 0,
                       std::max(0, livre.height() - sub->height())));
    }
}

void TFormCadastroAncestral::ColunasAVista(int larguraLivre)
{
    ui::DBGrid* grade = ui->Grid;
    const db::DataSetModel* modelo = grade->dataSetModel();
    if (!modelo || !Query.isActive())
        return;
    if (QLayout* l = layout())
        l->activate();
    // The room of the rows, a vertical scroll bar counted: more rows may come.
    auto vistaDaGrade = [grade] {
        return grade->width() - 2 * grade->frameWidth() -
               (grade->verticalHeader()->isVisible() ? grade->verticalHeader()->width() : 0) -
               grade->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grade);
    };
    int vista = vistaDaGrade();
    QHeaderView* cabecalho = grade->horizontalHeader();
    // As the grid measures a column: characters of the field, two more,
    // never narrower than its heading. A short field's texts may be wider
    // than its characters measure (capitals: "APERF"): its column takes the
    // width of the widest text read.
    const int caractere = grade->fontMetrics().averageCharWidth();
    using Coluna = LarguraColuna;
    QList<Coluna> colunas;
    int total = 0;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (cabecalho->isSectionHidden(c))
            continue;
        const int titulo = std::max(
            cabecalho->sectionSizeHint(c),
            int(Query.fieldDef(modelo->fieldIndexOfColumn(c)).label().size() + 2) * caractere);
        const int medida = grade->columnWidth(c);
        grade->resizeColumnToContents(c);
        const int largura = std::max(medida, grade->columnWidth(c));
        grade->setColumnWidth(c, medida);
        colunas.append({c, largura, titulo});
        total += largura;
    }
    // Kept in characters by the field, so that the grid keeps it when the
    // rows are read again: rounded up where the column holds its texts whole,
    // down where it gives up width.
    auto poe = [&](const Coluna& c, int largura, bool inteira) {
        const int arredonda = inteira ? caractere - 1 : 0;
        const int caracteres = std::max(1, (largura + arredonda) / caractere - 2);
        Query.field(modelo->fieldIndexOfColumn(c.coluna)).setDisplayWidth(caracteres);
        grade->setColumnWidth(
            c.coluna, std::max((caracteres + 2) * caractere, cabecalho->sectionSizeHint(c.coluna)));
    };
    if (total <= vista) {
        for (const Coluna& c : colunas)
            if (c.largura > grade->columnWidth(c.coluna))
                poe(c, c.largura, true);
        return;
    }
    // Headings that do not fit even at their least widen the window, as far
    // as the area goes.
    int titulos = 0;
    for (const Coluna& c : colunas)
        titulos += c.titulo;
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (titulos > vista && sub) {
        const int mais = std::min(titulos - vista, larguraLivre - sub->x() - sub->width());
        if (mais > 0) {
            sub->resize(sub->width() + mais, sub->height());
            if (QLayout* l = layout())
                l->activate();
            vista = vistaDaGrade();
        }
    }
    // The largest width every column may keep: the widest share what is
    // left after the others, none narrower than its heading.
    const int baixo = TetoDasColunas(colunas, vista);
    // The widest give up width; the others keep their texts whole.
    for (const Coluna& c : colunas) {
        if (c.largura > baixo)
            poe(c, std::max(baixo, c.titulo), false);
        else if (c.largura > grade->columnWidth(c.coluna))
            poe(c, c.largura, true);
    }
}

QSize TFormCadastroAncestral::TamanhoNecessario() const
{
    const ui::DBGrid* grade = ui->Grid;
    const QSize minimo = minimumSizeHint();
    return {minimo.width(), minimo.height() - grade->minimumSizeHint().height() +
                                grade->heightForRows(kLinhasVisiveis)};
}

void TFormCadastroAncestral::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&Query);
    if (contexto().barra)
        contexto().barra->ConfiguraBarra(DataSource);
    if (Query.state() == db::DataSetState::Edit)
        AlteraEstadoForm(EstadoForm::Edicao);
    else if (Query.state() == db::DataSetState::Insert)
        AlteraEstadoForm(EstadoForm::Inclusao);
    else
        AlteraEstadoForm(EstadoForm::Navegando);
    if (!m_campoNome.isEmpty()) {
        Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
        if (QWidget* controle = controleDoNome())
            CorDoControle(controle, CorObrigatorio);
    }
}

void TFormCadastroAncestral::EditLocalizadorChange(const QString& texto)
{
    if (texto.isEmpty() || !Query.isActive() || Query.fieldCount() < 2)
        return;
    Query.locate(Query.fieldDef(1).name, texto,
                 db::LocateOption::CaseInsensitive | db::LocateOption::PartialKey);
}

void TFormCadastroAncestral::FormClose()
{
    TFormAncestral::FormClose();
    if (contexto().barra && contexto().barra->BuscaMdiChildCount() <= 1)
        Estado_dos_Botoes({});
}

} // namespace frame
