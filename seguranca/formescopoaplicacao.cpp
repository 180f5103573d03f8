/*
 * Edits the rows of ADMINI.escopo_usuario_especial for this system: four flags and a scope for
 * each user, application and organ. The constructor prepares the query, binds the controls,
 * creates three lookup dialogs and ties one button to each, then calls FormCreate. On a new row
 * the buttons open the dialogs, which fill the key and its display names in Query.
 * AlteraEstadoForm decides which controls are open in each state, and the consistency check asks
 * for the key and the scope before a save.
 */
#include "seguranca/formescopoaplicacao.h"

#include "components/localiza/localizabd.h"
#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/util/product.h"
#include "seguranca/localizaseguranca.h"
#include "seguranca/seguranca.h"
#include "ui_formescopoaplicacao.h"

#include <QLineEdit>

namespace seguranca {

namespace {
// These columns are handled as a group: the constructor adds them to the updatable columns and the
// new-row hook gives them their first value. A flag added here must also be in the SELECT and the
// field list.
const char* const kFlags[] = {"in_entrada", "in_novo", "in_salvar", "in_excluir"};
} // namespace

TFormEscopoUsuarioEspecial::TFormEscopoUsuarioEspecial(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormCadastroAncestral(contexto, parent),
      ui(std::make_unique<Ui::TFormEscopoUsuarioEspecial>())
{
    setObjectName(QStringLiteral("FormEscopoUsuarioEspecial"));
    setWindowTitle(QStringLiteral("Escopo de Usuário Especial"));
    setMinimumSize(496, 436);
    ui->setupUi(PainelDeCampos(Campos()));

    // The locator finds a row by the user's name, the second field; the grid
    // shows user, application and system in that order.
    Query.setSql(QStringLiteral(
        "SELECT EUE.CodPessoa, P.NomePessoa, EUE.cd_aplicacao, EUE.cd_sistema, EUE.CodOrgao, "
        "EUE.in_entrada, EUE.in_novo, EUE.in_salvar, EUE.in_excluir, EUE.EscopoOrgao, "
        "O.NomeOrgao FROM ADMINI.escopo_usuario_especial EUE "
        "JOIN ADMINI.v_PESSOA P ON P.CodPessoa = EUE.CodPessoa "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = EUE.CodOrgao WHERE EUE.cd_sistema = :Sistema"));
    // The joins to the person and the organ are inner joins, so a row whose person or organ is not
    // found there is not listed.
    Query.setParam(QStringLiteral("Sistema"), QLatin1String(util::kSystemCode));
    // Fields with an empty label stay out of the grid but are still needed by the key, the bound
    // controls or the update.
    DeclaraCampos(Query, {{"CodPessoa", ""},
                          {"NomePessoa", "Usuário"},
                          {"cd_aplicacao", "Aplicação"},
                          {"cd_sistema", "Sistema"},
                          {"CodOrgao", ""},
                          {"in_entrada", ""},
                          {"in_novo", ""},
                          {"in_salvar", ""},
                          {"in_excluir", ""},
                          {"EscopoOrgao", ""},
                          {"NomeOrgao", ""}});
    QStringList escopo;
    for (const char* flag : kFlags)
        escopo << QLatin1String(flag);
    escopo << QStringLiteral("EscopoOrgao");
    // The update writes the rights and the scope only: the key stays.
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()),
                                QStringLiteral("ADMINI.escopo_usuario_especial"),
                                {QStringLiteral("CodPessoa"), QStringLiteral("cd_sistema"),
                                 QStringLiteral("cd_aplicacao"), QStringLiteral("CodOrgao")},
                                escopo)
            .writes(db::UpdateKind::Modify, escopo));
    Query.setKeyFields(QStringLiteral("CodPessoa;cd_sistema;cd_aplicacao;CodOrgao"));
    // Fills the system, which the user does not choose, and sets all four flags to N so that none
    // is left null in a new row.
    Query.events().newRecord = [](db::DataSet& q) {
        q.field(QStringLiteral("cd_sistema")).setValue(QLatin1String(util::kSystemCode));
        for (const char* flag : kFlags)
            q.field(QLatin1String(flag)).setValue(QStringLiteral("N"));
    };

    // Each pair is the text shown and the value stored, so the column holds E or H.
    ui->DBRadioGroupEscopo->setItems({{QStringLiteral("Exclusivo"), QStringLiteral("E")},
                                      {QStringLiteral("Hierarquico"), QStringLiteral("H")}},
                                     2);
    ui::bindControls(*this);

    // The three dialogs search on the same connection as the query.
    const QSqlDatabase base = Query.database();
    LocalizaBDUsuario =
        CriaLocaliza(this, base, DefinicaoLocalizaUsuarioSistema(), "LocalizaBDUsuario");
    LocalizaBDAplicacao =
        CriaLocaliza(this, base, DefinicaoLocalizaAplicacao(), "LocalizaBDAplicacao");
    LocalizaBDOrgao =
        CriaLocaliza(this, base, DefinicaoLocalizaBDOrgaoSeguranca(), "LocalizaBDOrgao");
    LigaBotao(ui->SpeedButtonUsuario, this, [this] { SpeedButtonUsuarioClick(); });
    LigaBotao(ui->SpeedButtonAplicacao, this, [this] { SpeedButtonAplicacaoClick(); });
    LigaBotao(ui->SpeedButtonOrgao, this, [this] { SpeedButtonOrgaoClick(); });
    FormCreate();
}

TFormEscopoUsuarioEspecial::~TFormEscopoUsuarioEspecial() = default;

void TFormEscopoUsuarioEspecial::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0006"));
    // Widens or heightens the window only where it is too small: 400 by 500 becomes 496 by 500.
    resize(qMax(width(), 496), qMax(height(), 436));
}

void TFormEscopoUsuarioEspecial::showEvent(QShowEvent* event)
{
    TFormCadastroAncestral::showEvent(event);
    frame::MostraCamposInteiros(Campos());
}

void TFormEscopoUsuarioEspecial::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(windowTitle());
}

void TFormEscopoUsuarioEspecial::AlteraEstadoForm(EstadoForm estado)
{
    // The ancestor goes first, so the settings below are the ones that stand.
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    // The key of an existing row is locked: only a new row chooses it.
    const bool chaveLivre = estado == EstadoForm::Inclusao;
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    // Inclusao opens both the key and the rights, Edicao the rights alone, and Navegando neither.
    // The buttons are locked along with their edits, as they write the same key fields.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->DBEditUsuario, ui->SpeedButtonUsuario,
                                                      ui->DBEditAplicacao, ui->SpeedButtonAplicacao,
                                                      ui->DBEditOrgao, ui->SpeedButtonOrgao})
        w->setEnabled(chaveLivre);
    ui->DBRadioGroupEscopo->setReadOnly(navegando);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->DBCheckBoxConsulta, ui->DBCheckBoxInclusao,
                                         ui->DBCheckBoxAlteracao, ui->DBCheckBoxExclusao})
        w->setEnabled(!navegando);
}

void TFormEscopoUsuarioEspecial::SpeedButtonUsuarioClick()
{
    // Tests the dataset's own state as well as relying on the locked button, because this is a
    // public slot: called on an existing row it must leave the key alone.
    if (Query.state() == db::DataSetState::Insert)
        EscolheEmCampos(*LocalizaBDUsuario, Query,
                        {QStringLiteral("CodPessoa"), QStringLiteral("NomePessoa")});
}

void TFormEscopoUsuarioEspecial::SpeedButtonAplicacaoClick()
{
    if (Query.state() == db::DataSetState::Insert)
        EscolheEmCampos(*LocalizaBDAplicacao, Query, {QStringLiteral("cd_aplicacao")});
}

void TFormEscopoUsuarioEspecial::SpeedButtonOrgaoClick()
{
    if (Query.state() == db::DataSetState::Insert)
        EscolheEmCampos(*LocalizaBDOrgao, Query,
                        {QStringLiteral("CodOrgao"), QStringLiteral("NomeOrgao")});
}

// Neither output parameter is set: on an empty control the method just returns false after
// Preenchidos has judged the list.
bool TFormEscopoUsuarioEspecial::PassouConsistenciaAntesSalvamento(QWidget*& /*controle*/,
                                                                   QString& /*mensagem*/)
{
    if (!Preenchidos({{ui->DBEditUsuario, "Usuário"},
                      {ui->DBEditAplicacao, "Aplicação"},
                      {ui->DBEditOrgao, "Órgão"},
                      {ui->DBRadioGroupEscopo, "Escopo"}}))
        return false;
    // The system is part of the key but has no entry in the list above, so it is set here rather
    // than asked for.
    Query.field(QStringLiteral("cd_sistema")).setValue(QLatin1String(util::kSystemCode));
    return true;
}

} // namespace seguranca
