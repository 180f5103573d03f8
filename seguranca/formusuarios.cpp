/*
 * Keeps the profiles of this system's users, a person in a group, through a query over
 * ADMINI.perfil_pessoa joined to the names of both. AlteraEstadoForm switches the screen between
 * browsing, inserting and editing, and the two pickers fill the key while a row is open. Around a
 * save, the consistency check can refuse it, QueryBeforePost completes a new row,
 * BeforeDataSetAtivoApplyUpdates drops the scopes of a replaced key and
 * ProcedimentosAposSalvamento remembers the group for the next new profile. Exclusao deletes a
 * profile and its scopes in one save.
 */
#include "seguranca/formusuarios.h"

#include "components/localiza/localizabd.h"
#include "frame/controles.h"
#include "frame/verificaerro.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "seguranca/formopcoesimpressaousuarios.h"
#include "seguranca/localizaseguranca.h"
#include "seguranca/seguranca.h"
#include "ui_formusuarios.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace seguranca {

namespace {

const QString kPessoaUsuario = QStringLiteral("CodPessoa");
const QString kNomeUsuario = QStringLiteral("NomePessoa");
const QString kGrupoUsuario = QStringLiteral("cd_grupo");
const QString kDsGrupoUsuario = QStringLiteral("ds_grupo");
const QString kCodigoSistema = QLatin1String(util::kSystemCode);

using ui::msg;

} // namespace

TFormUsuarios::TFormUsuarios(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroChaveAlteravel(contexto, parent), ui(std::make_unique<Ui::TFormUsuarios>())
{
    setObjectName(QStringLiteral("FormUsuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários "));
    ui->setupUi(PainelDeCampos(Campos()));
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("Label1")))
        rotulo->setText(QStringLiteral("&Acha :"));

    // Profiles in active groups that hold rights in this system.
    Query.setSql(QStringLiteral(
        "SELECT PP.CodPessoa, P.NomePessoa, PP.cd_grupo, PP.dt_validade, PP.in_master, "
        "G.ds_grupo, G.in_ativo FROM ADMINI.perfil_pessoa PP "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = PP.CodPessoa "
        "JOIN ADMINI.grupo G ON G.cd_grupo = PP.cd_grupo "
        "WHERE G.in_ativo = 'S' AND EXISTS (SELECT 1 FROM ADMINI.grupo_aplicacao GA "
        "WHERE GA.cd_grupo = G.cd_grupo AND GA.cd_sistema = :Sistema) "
        "ORDER BY P.NomePessoa"));
    Query.setParam(QStringLiteral("Sistema"), kCodigoSistema);
    DeclaraCampos(Query, {{"CodPessoa", ""},
                          {"NomePessoa", "Usuário"},
                          {"cd_grupo", ""},
                          {"dt_validade", ""},
                          {"in_master", ""},
                          {"ds_grupo", "Grupo"},
                          {"in_ativo", ""}});
    // Writes go to perfil_pessoa alone, with the two key columns, dt_validade and in_master;
    // NomePessoa, ds_grupo and in_ativo come from the joined tables and are not written.
    Query.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(Query.database()), QStringLiteral("ADMINI.perfil_pessoa"),
        {kPessoaUsuario, kGrupoUsuario},
        {QStringLiteral("dt_validade"), QStringLiteral("in_master")}));
    Query.setKeyFields(kPessoaUsuario + QLatin1Char(';') + kGrupoUsuario);
    Query.events().beforePost = [this](db::DataSet& q) { QueryBeforePost(q); };
    // A refused delete is told once, by Exclusao.
    Query.events().deleteError = [](db::DataSet&, const db::DbError&) {
        return db::UpdateAction::Fail;
    };

    ui::bindControls(*this);

    const QSqlDatabase base = Query.database();
    LocalizaBDUsuario = CriaLocaliza(this, base, DefinicaoLocalizaBDUsuario(), "LocalizaBDUsuario");
    LigaTrocaDeLista(*LocalizaBDUsuario);
    LocalizaGrupo = CriaLocaliza(this, base, DefinicaoLocalizaGrupo(), "LocalizaGrupo");

    LigaBotao(ui->SpeedButtonUsuario, this, [this] { SpeedButtonUsuarioClick(); });
    LigaBotao(ui->SpeedButtonGrupo, this, [this] { SpeedButtonGrupoClick(); });
    ::ui::onClick(ui->BitBtnOpcoesImpressao, this, &TFormUsuarios::BitBtnOpcoesImpressaoClick);
    // Comes last, when the query, the pickers and the buttons are set up; inside a constructor the
    // call reaches this class's own FormCreate, not one of a derived class.
    FormCreate();
}

TFormUsuarios::~TFormUsuarios() = default;

void TFormUsuarios::FormCreate()
{
    TFormCadastroChaveAlteravel::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0022"));
    TamanhoInicial = QSize(685, 343);
}

QString TFormUsuarios::CamposChave() const
{
    // The order matters: BeforeDataSetAtivoApplyUpdates reads value 0 of the key as the person and
    // value 1 as the group.
    return kPessoaUsuario + QLatin1Char(';') + kGrupoUsuario;
}

void TFormUsuarios::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroChaveAlteravel::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    // The group can be changed while inserting or editing and is locked while browsing, the
    // reverse of the grid and the search field.
    ui->SpeedButtonGrupo->setEnabled(!navegando);
    ui->DBEditGrupo->setEnabled(!navegando);
    CorDoControle(ui->DBEditNomeUsuario, frame::CorObrigatorio);
    CorDoControle(ui->DBEditGrupo, frame::CorObrigatorio);
    if (estado == EstadoForm::Inclusao)
        FocaControle(this, ui->DBEditGrupo);
    else if (estado == EstadoForm::Edicao)
        FocaControle(this, ui->DBEditNomeUsuario);
}

void TFormUsuarios::Inclusao()
{
    if (emEdicao(&Query))
        return;
    TFormCadastroChaveAlteravel::Inclusao();
    // m_grupoSalvo is valid after a first save in this window; the second test keeps the fields
    // from being written when the base call opened no new row.
    if (m_grupoSalvo.isValid() && emEdicao(&Query)) {
        Query.field(kGrupoUsuario).setValue(m_grupoSalvo);
        // Setting cd_grupo does not bring the joined name with it, so ds_grupo is read here for
        // the screen.
        Query.field(kDsGrupoUsuario)
            .setValue(db::selectValue(
                Query.database(),
                QStringLiteral("SELECT ds_grupo FROM ADMINI.grupo WHERE cd_grupo = :G"),
                {{QStringLiteral("G"), m_grupoSalvo}}));
    }
}

// Refuses a save with the group or the user empty, or with a configured validity before the
// database's current day. Dates are compared without the time, so a validity ending today still
// passes and one that ended yesterday does not.
bool TFormUsuarios::PassouConsistenciaAntesSalvamento(QWidget*& /*controle*/, QString& mensagem)
{
    if (!Preenchidos({{ui->DBEditGrupo, "Grupo"}, {ui->DBEditNomeUsuario, "Nome Usuário"}}))
        return false;
    // A profile valid until a past day would keep its person out at once.
    if (ValidadePerfis() < db::Clock::nowOn(Query.database()).date()) {
        mensagem = QStringLiteral("A validade dos perfis (%1) já passou. Corrija a chave "
                                  "[Seguranca] ValidadePerfis do arquivo de configuração.")
                       .arg(ValidadePerfis().toString(QStringLiteral("dd/MM/yyyy")));
        return false;
    }
    return true;
}

void TFormUsuarios::QueryBeforePost(db::DataSet& query)
{
    // An edited profile keeps the validity and in_master it already has; the two values below are
    // for a new row.
    if (query.state() != db::DataSetState::Insert)
        return;
    query.field(QStringLiteral("dt_validade")).setValue(QDateTime(ValidadePerfis(), QTime(0, 0)));
    query.field(QStringLiteral("in_master")).setValue(QStringLiteral("U"));
}

// When an edit changes the key, deletes the scopes stored under the old one, so that they do not
// stay behind without a profile. Moving person 10 from group 3 to group 5 compares (10, 5) with
// (10, 3), and the scopes of 10 in 3 go; an edit with the same key returns early.
void TFormUsuarios::BeforeDataSetAtivoApplyUpdates(QObject* /*sender*/, int tipo)
{
    // The scopes belong to the replaced profile (its person in its group);
    // a save that keeps both keeps them.
    if (tipo != 0 || !Alterando() || ChaveAtual() == ChaveAnterior())
        return;
    // Written without the check: details of a compared delete: the scopes of
    // the profile whose key the update object's compared write replaces.
    db::exec(Query.database(),
             QStringLiteral("DELETE FROM ADMINI.escopo_usuario WHERE CodPessoa = :P AND "
                            "cd_grupo = :G"),
             {{QStringLiteral("P"), ChaveAnterior().value(0)},
              {QStringLiteral("G"), ChaveAnterior().value(1)}});
}

void TFormUsuarios::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    // Read after the save, so the group that Inclusao presets for the next profile is one that was
    // stored.
    m_grupoSalvo = Query.field(kGrupoUsuario).value();
}

void TFormUsuarios::Exclusao()
{
    if (Query.isEmpty() || emEdicao(&Query))
        return;
    if (msg().show(ui::MessageKind::Question, QStringLiteral("Confirma Exclusão?"),
                   QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Taken before deleteRecord, after which the query no longer stands on this profile.
    const db::Params chave{{QStringLiteral("P"), Query.field(kPessoaUsuario).value()},
                           {QStringLiteral("G"), Query.field(kGrupoUsuario).value()},
                           {QStringLiteral("S"), kCodigoSistema}};
    const QSqlDatabase base = Query.database();
    try {
        Query.deleteRecord();
        // The scopes go before applyUpdates deletes the profile, in one save. As the profile is
        // still in the table at that point, the second delete leaves its group out with <> :G. For
        // a person in groups 3 and 5 of this system, deleting the profile in 3 keeps the special
        // scopes, and deleting the one in 5 afterwards removes them.
        frame::SalvaPeloAto(base, db::UpdateKind::Delete, [&] {
            // Written without the check: details of a compared delete: the
            // profile's scopes, which go with the profile (Query's compared
            // delete, in the same save).
            db::exec(base,
                     QStringLiteral("DELETE FROM ADMINI.escopo_usuario WHERE CodPessoa = :P AND "
                                    "cd_grupo = :G"),
                     chave);
            // Written without the check: a rule's effect inside the save: the
            // special scopes are the person's, not the profile's, and go when
            // the save finds no other profile of this system left to the
            // person; the profile's own delete, in the same save, is compared.
            db::exec(base,
                     QStringLiteral(
                         "DELETE FROM ADMINI.escopo_usuario_especial WHERE CodPessoa = :P AND "
                         "cd_sistema = :S AND NOT EXISTS (SELECT 1 FROM ADMINI.perfil_pessoa PP "
                         "JOIN ADMINI.grupo G ON G.cd_grupo = PP.cd_grupo WHERE PP.CodPessoa = :P "
                         "AND PP.cd_grupo <> :G AND G.cd_sistema = :S)"),
                     chave);
            Query.applyUpdates();
        });
    } catch (...) {
        // Brings back the row that deleteRecord took out of the query, so the list matches the
        // database again.
        Query.cancelUpdates();
        AlteraEstadoForm(EstadoForm::Navegando);
        msg().error(QStringLiteral("Não foi possivel efetuar Exclusão"));
        throw db::Abort();
    }
    // Reached once the save has succeeded; the delete is then no longer pending in the query.
    Query.commitUpdates();
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormUsuarios::SpeedButtonUsuarioClick()
{
    if (!emEdicao(&Query)) {
        msg().information(
            QStringLiteral("Para selecionar um usuário, você deve estar incluindo ou alterando."));
        return;
    }
    EscolheEmCampos(*LocalizaBDUsuario, Query, {kPessoaUsuario, kNomeUsuario});
}

void TFormUsuarios::SpeedButtonGrupoClick()
{
    // Silent, unlike the user button: AlteraEstadoForm disables this one while browsing.
    if (!emEdicao(&Query))
        return;
    EscolheEmCampos(*LocalizaGrupo, Query, {kGrupoUsuario, kDsGrupoUsuario});
}

void TFormUsuarios::BitBtnOpcoesImpressaoClick()
{
    AbreOpcoesImpressaoUsuarios(contexto());
}

} // namespace seguranca
