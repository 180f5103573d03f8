/*
 * Assigns users to a group and an organ, with a scope, in ADMINI.escopo_usuario. Choosing a user
 * also brings the group, and only then does a new row open the organ button; choosing the organ in
 * turn sets the scope. Each check that passes before a save remembers the group and scope, and the
 * next Inclusao starts from them, which speeds up entering several users in a row. Query holds the
 * row being edited and is shared by all these steps.
 */
#include "seguranca/formescopousuario.h"

#include "components/localiza/localizabd.h"
#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "seguranca/localizaseguranca.h"
#include "seguranca/seguranca.h"
#include "ui_formescopousuario.h"

#include <QLabel>
#include <QLineEdit>

namespace seguranca {

namespace {
const QString kPessoa = QStringLiteral("CodPessoa");
const QString kNome = QStringLiteral("NomePessoa");
const QString kGrupo = QStringLiteral("cd_grupo");
const QString kDsGrupo = QStringLiteral("ds_grupo");
const QString kOrgao = QStringLiteral("CodOrgao");
const QString kNomeOrgao = QStringLiteral("NomeOrgao");
const QString kEscopo = QStringLiteral("EscopoOrgao");
} // namespace

TFormEscopoUsuario::TFormEscopoUsuario(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroChaveAlteravel(contexto, parent), ui(std::make_unique<Ui::TFormEscopoUsuario>())
{
    setObjectName(QStringLiteral("FormEscopoUsuario"));
    setWindowTitle(QStringLiteral("Escopo dos Usuários"));
    ui->setupUi(PainelDeCampos(Campos()));
    // The label is not created here, so it is looked up by name, and a missing one is simply
    // skipped.
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("Label1")))
        rotulo->setText(QStringLiteral("Acha :"));

    // The locator finds a row by the user's name, the second field.
    Query.setSql(QStringLiteral(
        "SELECT EU.CodPessoa, P.NomePessoa, EU.cd_grupo, EU.CodOrgao, EU.EscopoOrgao, "
        "G.ds_grupo, O.NomeOrgao FROM ADMINI.escopo_usuario EU "
        "JOIN ADMINI.grupo G ON G.cd_grupo = EU.cd_grupo "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = EU.CodPessoa "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = EU.CodOrgao "
        "WHERE G.cd_sistema = :Sistema ORDER BY P.NomeConsulta"));
    // The system is tested on the joined group, so a row belongs to this system through its group.
    Query.setParam(QStringLiteral("Sistema"), QLatin1String(util::kSystemCode));
    DeclaraCampos(Query, {{"CodPessoa", ""},
                          {"NomePessoa", "Usuário"},
                          {"cd_grupo", ""},
                          {"CodOrgao", "Cód. Órgão"},
                          {"EscopoOrgao", ""},
                          {"ds_grupo", ""},
                          {"NomeOrgao", "Órgão"}});
    // A change writes the scope only: the key stays.
    Query.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(Query.database()),
                                                  QStringLiteral("ADMINI.escopo_usuario"),
                                                  {kPessoa, kGrupo, kOrgao}, {kEscopo})
                              .writes(db::UpdateKind::Modify, {kEscopo}));
    Query.setKeyFields(CamposChave());

    ui->DBRadioGroupEscopo->setItems({{QStringLiteral("Exclusivo"), QStringLiteral("E")},
                                      {QStringLiteral("Hierarquia"), QStringLiteral("H")}},
                                     2);
    // The user never picks the scope directly: it follows from the organ in SpeedButtonOrgaoClick
    // or is carried over by Inclusao.
    ui->DBRadioGroupEscopo->setReadOnly(true);
    ui::bindControls(*this);

    const QSqlDatabase base = Query.database();
    LocalizaBDUsuario = CriaLocaliza(this, base, DefinicaoLocalizaPerfil(), "LocalizaBDUsuario");
    LocalizaBDOrgao =
        CriaLocaliza(this, base, DefinicaoLocalizaBDOrgaoSeguranca(), "LocalizaBDOrgao");
    LigaBotao(ui->SpeedButtonUsuario, this, [this] { SpeedButtonUsuarioClick(); });
    LigaBotao(ui->SpeedButtonOrgao, this, [this] { SpeedButtonOrgaoClick(); });
    FormCreate();
}

TFormEscopoUsuario::~TFormEscopoUsuario() = default;

void TFormEscopoUsuario::FormCreate()
{
    TFormCadastroChaveAlteravel::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0023"));
    TamanhoInicial = QSize(640, 342);
}

QString TFormEscopoUsuario::CamposChave() const
{
    // Gives CodPessoa;cd_grupo;CodOrgao, the same three columns the update uses as its key.
    return kPessoa + QLatin1Char(';') + kGrupo + QLatin1Char(';') + kOrgao;
}

void TFormEscopoUsuario::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroChaveAlteravel::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    // The organ is chosen once the user (and so the group) is known.
    ui->SpeedButtonOrgao->setEnabled(estado == EstadoForm::Edicao ||
                                     (estado == EstadoForm::Inclusao &&
                                      Query.state() == db::DataSetState::Insert &&
                                      !Query.field(kPessoa).isNull()));
    if (!navegando)
        FocaControle(this, ui->DBEditUsuario);
}

void TFormEscopoUsuario::Inclusao()
{
    // A row already being edited is left as it is, so a second call cannot overwrite its fields
    // with the remembered values.
    if (emEdicao(&Query))
        return;
    TFormCadastroChaveAlteravel::Inclusao();
    // The state is tested again because the values may be written only if the ancestor really
    // opened a row. The user and the organ are not carried over and must be chosen each time.
    if (m_grupoSalvo.isValid() && emEdicao(&Query)) {
        Query.field(kGrupo).setValue(m_grupoSalvo);
        Query.field(kDsGrupo).setValue(m_dsGrupoSalvo);
        Query.field(kEscopo).setValue(m_escopoSalvo);
    }
}

void TFormEscopoUsuario::SpeedButtonUsuarioClick()
{
    if (!emEdicao(&Query)) {
        ui::MessageService::instance().information(
            QStringLiteral("Para selecionar um usuário, você deve estar incluindo ou alterando."));
        return;
    }
    // One choice fills both user and group, replacing a group carried over by Inclusao. If nothing
    // is chosen, the organ button keeps its state.
    if (EscolheEmCampos(*LocalizaBDUsuario, Query, {kPessoa, kNome, kGrupo, kDsGrupo}))
        ui->SpeedButtonOrgao->setEnabled(true);
}

void TFormEscopoUsuario::SpeedButtonOrgaoClick()
{
    // The order matters: outside an edit the first test ends the call and the dialog is not
    // opened.
    if (!emEdicao(&Query) || !EscolheEmCampos(*LocalizaBDOrgao, Query, {kOrgao, kNomeOrgao}))
        return;
    // Organ 1 gets H and another organ gets E, so code 1 stores H and code 25 stores E. This
    // replaces the scope carried over from the row before.
    Query.field(kEscopo).setValue(Query.field(kOrgao).asInteger() == 1 ? QStringLiteral("H")
                                                                       : QStringLiteral("E"));
}

bool TFormEscopoUsuario::PassouConsistenciaAntesSalvamento(QWidget*& /*controle*/,
                                                           QString& /*mensagem*/)
{
    if (!Preenchidos({{ui->DBEditUsuario, "Usuário"},
                      {ui->DBEditOrgao, "Órgão"},
                      {ui->DBRadioGroupEscopo, "Escopo"}}))
        return false;
    // Taken only after the required controls are filled, so an incomplete row does not change what
    // the next Inclusao starts from.
    m_grupoSalvo = Query.field(kGrupo).value();
    m_dsGrupoSalvo = Query.field(kDsGrupo).value();
    m_escopoSalvo = Query.field(kEscopo).value();
    return true;
}

} // namespace seguranca
