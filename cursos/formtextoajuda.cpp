/*
 * Edits the help texts of a single system, one record at a time, beside a grid with a locator. The
 * constructor describes the query, its fields, key and update statements, ties the edit controls
 * to the data source and ends by calling FormCreate. AlteraEstadoForm then switches between moving
 * through the grid and editing the fields. Before a record is posted, QueryBeforePost refuses an
 * empty or repeated identification by throwing db::Abort.
 */
#include "cursos/formtextoajuda.h"

#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formtextoajuda.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace cursos {

namespace {

const QString kSistema = QLatin1String(util::kSystemCode);
const QString kTituloSistema = QStringLiteral("Sistema Trelmo");
const QString kTabelaAjuda = QStringLiteral("ADMINI.TEXTOAJUDA");
// The window's designed size, its frame included.
constexpr QSize kTamanhoProjetado(640, 480);

// A column of the grid is headed by its own name.
void declaraCampo(db::DataSet& query, const char* nome, db::FieldType tipo, bool naGrade,
                  bool somenteLeitura = false)
{
    db::FieldDef f;
    f.name = QLatin1String(nome);
    f.type = tipo;
    f.visible = naGrade;
    f.displayLabel = f.name; // as written here, not as the engine folds it
    f.readOnly = somenteLeitura;
    // A read-only field cannot be typed in, so a new record gets its value from this default. The
    // default is the system's code whatever the field's name, which fits cd_sistema, the one field
    // declared so; another read-only field would receive the same code.
    if (somenteLeitura)
        f.defaultValue = kSistema;
    query.addField(f);
}

} // namespace

TFormTextoAjuda::TFormTextoAjuda(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroAncestral(contexto, parent), ui(std::make_unique<Ui::TFormTextoAjuda>())
{
    setObjectName(QStringLiteral("FormTextoAjuda"));
    setWindowTitle(QStringLiteral("Textos de Ajuda"));
    auto* campos = new QWidget(Campos());
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(Campos());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    // Looked up by name at run time, so a missing label is skipped rather than dereferenced;
    // AlteraEstadoForm does the same.
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("Label1")))
        rotulo->setText(QStringLiteral("&Localiza:"));
    // An identification of 20 characters shows whole, wide letters too: the
    // edit's width for its usual 17 letters made one for 20 wide ones, with
    // room for its frame.
    const QFontMetrics letras = ui->EditIdCampo->fontMetrics();
    // With an x of 8 pixels, twenty W of 260 in all, a hint of 150 and a frame of 1, the width is
    // 150 - 136 + 260 + 1 = 275. It is measured from the font in use, so it follows a change of
    // font.
    ui->EditIdCampo->setMinimumWidth(
        ui->EditIdCampo->sizeHint().width() - 17 * letras.horizontalAdvance(QLatin1Char('x')) +
        letras.horizontalAdvance(QString(20, QLatin1Char('W'))) +
        ui->EditIdCampo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    TamanhoInicial = kTamanhoProjetado;
    CentradaNaPrincipal = true;

    // Only this system's rows; the identification second, for the locator.
    Query.setSql(QStringLiteral("SELECT cd_sistema, IdCampo, CodAjuda, TextoCompacto, TextoExtenso "
                                "FROM ADMINI.TEXTOAJUDA WHERE cd_sistema = :Sistema "
                                "ORDER BY IdCampo"));
    // The same code filters the rows and is the default of cd_sistema, so a record inserted here
    // also belongs to the set the query reads.
    Query.setParam(QStringLiteral("Sistema"), kSistema);
    declaraCampo(Query, "cd_sistema", db::FieldType::String, false, true);
    declaraCampo(Query, "IdCampo", db::FieldType::String, true);
    declaraCampo(Query, "CodAjuda", db::FieldType::Integer, false);
    declaraCampo(Query, "TextoCompacto", db::FieldType::String, true);
    declaraCampo(Query, "TextoExtenso", db::FieldType::String, false);
    const QStringList textos{QStringLiteral("IdCampo"), QStringLiteral("TextoCompacto"),
                             QStringLiteral("TextoExtenso")};
    // A change writes the identification and the texts; the key stays.
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), kTabelaAjuda,
                                {QStringLiteral("cd_sistema"), QStringLiteral("CodAjuda")}, textos)
            .writes(db::UpdateKind::Modify, textos));
    // Numbered within the system: other systems' texts do not count.
    Query.addKeyGenerator({.field = QStringLiteral("CodAjuda"),
                           .table = kTabelaAjuda,
                           .scopeFields = {QStringLiteral("cd_sistema")}});
    Query.events().beforePost = [this](db::DataSet& q) { QueryBeforePost(q); };
    // The same pair as the key of the update statements above, with CodAjuda numbered inside
    // cd_sistema; a change of key has to reach all three places.
    Query.setKeyFields(QStringLiteral("cd_sistema;CodAjuda"));

    // The controls differ in type, so the table holds them by their common base and one loop ties
    // them all.
    const struct
    {
        ui::BoundControl* controle;
        const char* campo;
    } ligacoes[] = {
        {ui->EditIdCampo, "IdCampo"},
        {ui->EditTextoCompacto, "TextoCompacto"},
        {ui->MemoTextoExtenso, "TextoExtenso"},
        {ui->DBTextSistema, "cd_sistema"},
    };
    for (const auto& l : ligacoes) {
        l.controle->setDataSource(DataSource);
        l.controle->setDataField(QLatin1String(l.campo));
    }
    // Comes last, when the query, its fields and the controls are ready. Called from a
    // constructor, it runs this class's FormCreate even if a derived class overrides it.
    FormCreate();
}

TFormTextoAjuda::~TFormTextoAjuda() = default;

void TFormTextoAjuda::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0100"));
}

void TFormTextoAjuda::AlteraEstadoForm(EstadoForm estado)
{
    // The base goes first, so the settings below have the last word on these controls.
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    // The grid and the locator are off outside navigation, so the user cannot move to another row
    // through them in the middle of an edit.
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("Label1")))
        rotulo->setEnabled(navegando);
    ui->EditIdCampo->setEnabled(!navegando);
    ui->EditTextoCompacto->setEnabled(!navegando);
    // Only after the edit is enabled, since a disabled widget does not take the focus.
    if (!navegando)
        frame::FocaControle(this, ui->EditIdCampo);
}

// Runs on inserts and changes alike. Each refusal warns first and then throws db::Abort, so the
// post does not go on.
void TFormTextoAjuda::QueryBeforePost(db::DataSet& query)
{
    // Blanks are an identification too: only an empty one is refused.
    const QString id = ui->EditIdCampo->text();
    if (id.isEmpty()) {
        ui::MessageService::instance().warning(
            QStringLiteral("Campo de identificação precisa ser preenchido!"), kTituloSistema);
        throw db::Abort();
    }
    // Asks the database rather than the rows already loaded, so an identification saved meanwhile
    // from elsewhere is found too. The search stays within the record's own system; the same
    // identification in another system is no clash.
    const db::RowSet outros =
        db::select(query.database(),
                   QStringLiteral("SELECT CodAjuda, IdCampo FROM ADMINI.TEXTOAJUDA "
                                  "WHERE cd_sistema = :Sistema AND IdCampo = :IdCampo"),
                   {{QStringLiteral("Sistema"), query.field(QStringLiteral("cd_sistema")).value()},
                    {QStringLiteral("IdCampo"), id}});
    const bool novo = query.state() == db::DataSetState::Insert;
    // A changed record finds itself when its identification stays: record 12 finds 12 and passes.
    // Given the identification of record 7, it finds 7, which differs from 12, and is refused. For
    // a new record a single row found is enough, with no comparison of codes.
    if (outros.size() > 0 &&
        (novo || outros.value(0, 0).toLongLong() !=
                     query.field(QStringLiteral("CodAjuda")).value().toLongLong())) {
        ui::MessageService::instance().warning(QStringLiteral("Campo já cadastrado!"),
                                               kTituloSistema);
        throw db::Abort();
    }
}

} // namespace cursos
