/*
 * Edits the rows of ADMINI.grupo_aplicacao, which say what a group may do in one application of
 * the current system. The constructor prepares the search dialogs, the query with its key and
 * defaults, and the widgets, and calls FormCreate last. Both search buttons go through escolhe,
 * which copies a picked row into the record being edited. AlteraEstadoForm decides which of the
 * two buttons is enabled in each state.
 */
#include "seguranca/formgrupoaplicacao.h"

#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "seguranca/localizaseguranca.h"
#include "seguranca/seguranca.h"
#include "ui_formgrupoaplicacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace seguranca {

using localiza::Campo;

namespace {
const QString kTabelaGrupoAplicacao = QStringLiteral("ADMINI.grupo_aplicacao");
// These names serve as query fields, as columns of the table and as targets of the search dialogs,
// so they must match the column names written out in the SELECT texts.
const QString kCampoSistema = QStringLiteral("cd_sistema");
const QString kCampoGrupo = QStringLiteral("cd_grupo");
const QString kCampoDsGrupo = QStringLiteral("ds_grupo");
const QString kCampoAplicacao = QStringLiteral("cd_aplicacao");
const QString kDsAplicacao = QStringLiteral("ds_aplicacao");
const QString kEntrada = QStringLiteral("in_entrada");
const QString kNovo = QStringLiteral("in_novo");
const QString kSalvar = QStringLiteral("in_salvar");
const QString kExcluir = QStringLiteral("in_excluir");

} // namespace

// The system appears as the placeholder {CD_SISTEMA}, not as a bound :Sistema like in the form's
// own query, so this text cannot run as it stands.
localiza::DefinicaoLocaliza DefinicaoLocalizaBDGrupo()
{
    localiza::DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT ds_grupo, cd_grupo"), QStringLiteral("FROM ADMINI.grupo"),
             QStringLiteral("WHERE cd_sistema = {CD_SISTEMA}"),
             QStringLiteral("ORDER BY ds_grupo")};
    // Only the description is marked visible and searchable. The number is still declared because
    // SpeedButtonGrupoClick copies both fields into the record.
    d.CamposDeConsulta = {
        Campo("ds_grupo", "Grupo").tipo("VARCHAR(35)").largura(300).visivel().consulta(),
        Campo("cd_grupo", "Código").tipo("INTEGER").largura(60),
    };
    return d;
}

localiza::DefinicaoLocaliza DefinicaoLocalizaBDAplicacao()
{
    localiza::DefinicaoLocaliza d;
    d.SQL = {QStringLiteral("SELECT cd_aplicacao, ds_aplicacao"),
             QStringLiteral("FROM ADMINI.aplicacao"),
             QStringLiteral("WHERE cd_sistema = {CD_SISTEMA}"),
             QStringLiteral("ORDER BY cd_aplicacao")};
    d.CamposDeConsulta = {
        Campo("cd_aplicacao", "Aplicação").tipo("VARCHAR(8)").largura(80).visivel().consulta(),
        Campo("ds_aplicacao", "Descrição").tipo("VARCHAR(35)").largura(300).visivel().consulta(),
    };
    return d;
}

TFormGrupoAplicacao::TFormGrupoAplicacao(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroSeguranca(contexto, parent), ui(std::make_unique<Ui::TFormGrupoAplicacao>()),
      LocalizaBDGrupo(Conexao(), DefinicaoLocalizaBDGrupo(), this),
      LocalizaBDAplicacao(Conexao(), DefinicaoLocalizaBDAplicacao(), this)
{
    setObjectName(QStringLiteral("FormGrupoAplicacao"));
    setWindowTitle(QStringLiteral("Relação de Aplicações por Grupos do Sistema"));
    LocalizaBDGrupo.setObjectName(QStringLiteral("LocalizaBDGrupo"));
    LocalizaBDAplicacao.setObjectName(QStringLiteral("LocalizaBDAplicacao"));
    auto* campos = new QWidget(Campos());
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(Campos());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // findChild returns null when the label is absent, and then the text is left alone. The
    // ampersand makes L the label's shortcut letter.
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("Label1")))
        rotulo->setText(QStringLiteral("&Localizador de grupo:"));

    // The inner joins leave out a right whose group or application row is missing. An application
    // is matched by system and code together, a group by its number alone.
    Query.setSql(QStringLiteral(
        "SELECT ga.cd_sistema, g.ds_grupo, a.ds_aplicacao, ga.cd_grupo, ga.cd_aplicacao, "
        "ga.in_entrada, ga.in_novo, ga.in_salvar, ga.in_excluir "
        "FROM ADMINI.grupo_aplicacao ga "
        "JOIN ADMINI.grupo g ON g.cd_grupo = ga.cd_grupo "
        "JOIN ADMINI.aplicacao a ON a.cd_sistema = ga.cd_sistema "
        "AND a.cd_aplicacao = ga.cd_aplicacao "
        "WHERE ga.cd_sistema = :Sistema ORDER BY g.ds_grupo, ga.cd_aplicacao"));
    Query.setParam(QStringLiteral("Sistema"), QLatin1String(util::kSystemCode));
    Query.addField(campo(kCampoSistema, QStringLiteral("Sistema"), false));
    Query.addField(campo(kCampoDsGrupo, QStringLiteral("Grupo"), true));
    Query.addField(campo(kDsAplicacao, QStringLiteral("Aplicação"), true));
    Query.addField(campo(kCampoGrupo, QStringLiteral("Código"), true));
    for (const QString& f : {kCampoAplicacao, kEntrada, kNovo, kSalvar, kExcluir})
        Query.addField(campo(f, f, false));
    // The first list identifies the row and the second holds the values written. ds_grupo and
    // ds_aplicacao come from the joined tables, so they are in neither.
    Query.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(Query.database()), kTabelaGrupoAplicacao,
        {kCampoSistema, kCampoGrupo, kCampoAplicacao}, {kEntrada, kNovo, kSalvar, kExcluir}));
    // The result is "cd_sistema;cd_grupo;cd_aplicacao", the same three columns that identify the
    // row in the update object.
    Query.setKeyFields(kCampoSistema + QLatin1Char(';') + kCampoGrupo + QLatin1Char(';') +
                       kCampoAplicacao);
    // A new right grants only the entry until the boxes are changed.
    Query.events().newRecord = [](db::DataSet& q) {
        // The system is part of the key and neither search dialog supplies it, so it is filled in
        // as soon as the record is created.
        q.field(kCampoSistema).setValue(QLatin1String(util::kSystemCode));
        q.field(kEntrada).setValue(QStringLiteral("S"));
        for (const QString& f : {kNovo, kSalvar, kExcluir})
            q.field(f).setValue(QStringLiteral("N"));
    };

    // Comes after setupUi and the field declarations, so that widgets and fields both exist when
    // they are linked.
    ui::bindControls(*this);
    // Qt does not support exceptions leaving a slot, so the handler runs inside ui::reportErrors.
    connect(ui->SpeedButtonGrupo, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { SpeedButtonGrupoClick(); }); });
    connect(ui->SpeedButtonAplicacao, &QToolButton::clicked, this,
            [this] { ui::reportErrors([this] { SpeedButtonAplicacaoClick(); }); });
    // A virtual call made in a constructor reaches this class's version, not one of a derived
    // class.
    FormCreate();
}

// Defined here because unique_ptr needs the complete Ui type to destroy it, and the header only
// declares that type.
TFormGrupoAplicacao::~TFormGrupoAplicacao() = default;

void TFormGrupoAplicacao::FormCreate()
{
    TFormCadastroSeguranca::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0033"));
}

// While browsing both buttons are off, in Inclusao both are on, and in any other state only the
// group button is on.
void TFormGrupoAplicacao::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroSeguranca::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    ui->SpeedButtonGrupo->setEnabled(!navegando);
    ui->SpeedButtonAplicacao->setEnabled(estado == EstadoForm::Inclusao);
    if (!navegando)
        FocaControle(this, ui->SpeedButtonGrupo);
}

void TFormGrupoAplicacao::escolhe(localiza::TLocalizaBDDialog& dialogo, const QStringList& campos)
{
    // The click methods are public and can run without the button, so a disabled button alone
    // would not keep a pick out of a record that is not being edited.
    if (!emEdicao(&Query))
        return;
    EscolheEmCampos(dialogo, Query, campos);
}

void TFormGrupoAplicacao::SpeedButtonGrupoClick()
{
    // The description is copied with the number so that the record shows the name of the group it
    // now points to; only the number is stored.
    escolhe(LocalizaBDGrupo, {kCampoGrupo, kCampoDsGrupo});
}

void TFormGrupoAplicacao::SpeedButtonAplicacaoClick()
{
    // The application of a saved right is part of what it grants: never replaced.
    if (Query.state() != db::DataSetState::Insert)
        return;
    escolhe(LocalizaBDAplicacao, {kCampoAplicacao, kDsAplicacao});
}

} // namespace seguranca
