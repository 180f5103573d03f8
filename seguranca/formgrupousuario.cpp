/*
 * Maintains the user groups of the current system in ADMINI.grupo. The constructor sets up the
 * query, the generated group number and the events that complete a new record, then binds the
 * widgets and calls FormCreate. AlteraEstadoForm switches between browsing with the grid and
 * locator and editing the fields, while showEvent and FormActivate adjust the window's size and
 * title.
 */
#include "seguranca/formgrupousuario.h"

#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/product.h"
#include "seguranca/seguranca.h"
#include "ui_formgrupousuario.h"

#include <QLineEdit>
#include <QMdiSubWindow>

namespace seguranca {

namespace {
const QString kCodigo = QStringLiteral("cd_grupo");
} // namespace

TFormGrupoUsuario::TFormGrupoUsuario(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroAncestral(contexto, parent), ui(std::make_unique<Ui::TFormGrupoUsuario>())
{
    setObjectName(QStringLiteral("FormGrupoUsuario"));
    setWindowTitle(QStringLiteral("Grupos de Usuários do Sistema"));
    ui->setupUi(PainelDeCampos(Campos()));

    // The locator finds a group by its number, the second field.
    Query.setSql(QStringLiteral("SELECT ds_grupo, cd_grupo, in_ativo, cd_sistema "
                                "FROM ADMINI.grupo WHERE cd_sistema = :Sistema ORDER BY ds_grupo"));
    Query.setParam(QStringLiteral("Sistema"), QLatin1String(util::kSystemCode));
    DeclaraCampos(Query, {{"ds_grupo", "Descrição"},
                          {"cd_grupo", "Código"},
                          {"in_ativo", "in_ativo"},
                          {"cd_sistema", "Sistema"}});
    // These are the only columns a change writes. An insert also writes the number and cd_sistema.
    const QStringList alteradas{QStringLiteral("ds_grupo"), QStringLiteral("in_ativo")};
    // A change leaves the number and the system as they are.
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), QStringLiteral("ADMINI.grupo"),
                                {kCodigo}, alteradas + QStringList{QStringLiteral("cd_sistema")})
            .writes(db::UpdateKind::Modify, alteradas));
    // Group numbers are unique across the systems that share the table.
    Query.addKeyGenerator({.field = kCodigo, .table = QStringLiteral("ADMINI.grupo")});
    Query.setKeyFields(kCodigo);
    Query.events().newRecord = [](db::DataSet& q) {
        // A new group starts as active: "S" is the value that the radio group below shows as Sim.
        q.field(QStringLiteral("in_ativo")).setValue(QStringLiteral("S"));
    };
    Query.events().beforePost = [](db::DataSet& q) {
        // beforePost also runs when an existing group is saved, so the state check limits the
        // system code to new records.
        if (q.state() == db::DataSetState::Insert)
            q.field(QStringLiteral("cd_sistema")).setValue(QLatin1String(util::kSystemCode));
    };

    // Each pair holds the text shown and the value stored in in_ativo.
    ui->DBRadioGroupAtivo->setItems({{QStringLiteral("Sim"), QStringLiteral("S")},
                                     {QStringLiteral("Não"), QStringLiteral("N")}},
                                    2);
    ui::bindControls(*this);
    FormCreate();
}

TFormGrupoUsuario::~TFormGrupoUsuario() = default;

void TFormGrupoUsuario::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0031"));
}

void TFormGrupoUsuario::showEvent(QShowEvent* event)
{
    TFormCadastroAncestral::showEvent(event);
    frame::MostraCamposInteiros(Campos());
    // The cast gives null when the form is not inside an MDI subwindow, and then nothing is
    // resized. The flag limits the fixed width to the first show, so a width the user sets later
    // survives hiding and showing again; the height is kept as it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !m_dimensionada) {
        m_dimensionada = true;
        sub->resize(374, sub->height());
    }
}

void TFormGrupoUsuario::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

// Novo, Alterar and Excluir follow the group's rights on the window, as in
// every record window.
void TFormGrupoUsuario::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    // The grid and the locator move between records, so they are locked while one is being edited.
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    ui->DBRadioGroupAtivo->setReadOnly(navegando);
    if (!navegando)
        FocaControle(this, ui->DBEditDescricao);
}

} // namespace seguranca
