#include "frame/formtipoalunotarvolo.h"

#include "frame/controles.h"
#include "platform/db/dialect.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formtipoalunotarvolo.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace frame {

namespace {
const QString kCodigo = QStringLiteral("CodTipoAluno");
const QString kNome = QStringLiteral("NomeTipoAluno");
const QString kTabela = QStringLiteral("TIPOALUNO");
} // namespace

TFormTipoAlunoTarvolo::TFormTipoAlunoTarvolo(QWidget* parent)
    : TFormCadastroAncestral(parent), ui(std::make_unique<Ui::TFormTipoAlunoTarvolo>())
{
    setObjectName(QStringLiteral("FormTipoAlunoTarvolo"));
    setWindowTitle(QStringLiteral("Manutenção em Tipo de Aluno"));
    auto* campos = new QWidget(Campos());
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(Campos());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    Query.setSql(QStringLiteral("SELECT CodTipoAluno, NomeTipoAluno FROM TIPOALUNO"));
    db::FieldDef codigo;
    codigo.name = kCodigo;
    codigo.type = db::FieldType::Integer;
    codigo.visible = false;
    Query.addField(codigo);
    db::FieldDef nome;
    nome.name = kNome;
    nome.displayLabel = QStringLiteral("Denominação");
    Query.addField(nome);
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), kTabela, {kCodigo}, {kNome}));
    Query.addKeyGenerator({.field = kCodigo, .table = kTabela});
    Query.events().beforePost = [this](db::DataSet& q) { QueryBeforePost(q); };
    Query.setKeyFields(kCodigo);

    ui->DBEditDenominacao->setDataSource(DataSource);
    ui->DBEditDenominacao->setDataField(kNome);
    FormCreate();
}

TFormTipoAlunoTarvolo::~TFormTipoAlunoTarvolo() = default;

void TFormTipoAlunoTarvolo::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0035"));
}

void TFormTipoAlunoTarvolo::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
    CorDoControle(ui->DBEditDenominacao, CorObrigatorio);
}

void TFormTipoAlunoTarvolo::AlteraEstadoForm(int estado)
{
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == 0;
    Grid()->setEnabled(navegando);
    EditLocalizador()->setEnabled(navegando);
    if (estado == 1 || estado == 2)
        FocaControle(this, ui->DBEditDenominacao);
}

void TFormTipoAlunoTarvolo::QueryBeforePost(db::DataSet& query)
{
    if (!query.field(kNome).asString().trimmed().isEmpty())
        return;
    FocaControle(this, ui->DBEditDenominacao);
    ui::MessageService::instance().information(
        QStringLiteral("É necessário preencher o campo Denominação"));
    throw db::Abort();
}

} // namespace frame
