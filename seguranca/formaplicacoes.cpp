/*
 * Lists this system's rows of ADMINI.aplicacao and edits their description, minimum version and
 * current version. The constructor describes the query, its fields, its updates and the new-row
 * hook, then binds the controls to them and last calls FormCreate. From then on AlteraEstadoForm
 * opens or locks the code as the form's state changes, and PassouConsistenciaAntesSalvamento
 * refuses a row whose versions are malformed or in the wrong order.
 */
#include "seguranca/formaplicacoes.h"

#include "frame/controles.h"
#include "frame/sessao.h"
#include "platform/db/dialect.h"
#include "platform/ui/binding.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "ui_formaplicacoes.h"

#include <QVBoxLayout>

namespace seguranca {

namespace {
const QString kTabela = QStringLiteral("ADMINI.aplicacao");
const QString kSistema = QStringLiteral("cd_sistema");
const QString kAplicacao = QStringLiteral("cd_aplicacao");
const QString kDescricao = QStringLiteral("ds_aplicacao");
const QString kMinima = QStringLiteral("nr_versao_minima");
const QString kAtual = QStringLiteral("nr_versao_atual");
} // namespace

TFormAplicacoes::TFormAplicacoes(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroSeguranca(contexto, parent), ui(std::make_unique<Ui::TFormAplicacoes>())
{
    setObjectName(QStringLiteral("FormAplicacoes"));
    setWindowTitle(QStringLiteral("Aplicações do Sistema"));
    auto* campos = new QWidget(Campos());
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(Campos());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    Query.setSql(QStringLiteral("SELECT cd_sistema, cd_aplicacao, ds_aplicacao, nr_versao_minima, "
                                "nr_versao_atual FROM ADMINI.aplicacao WHERE cd_sistema = :Sistema "
                                "ORDER BY cd_aplicacao"));
    Query.setParam(QStringLiteral("Sistema"), QLatin1String(util::kSystemCode));
    // Hidden in the grid, since the WHERE clause makes it the same in every row, but still needed
    // as half of the key.
    Query.addField(campo(kSistema, QStringLiteral("Sistema"), false));
    Query.addField(campo(kAplicacao, QStringLiteral("Código")));
    Query.addField(campo(kDescricao, QStringLiteral("Descrição")));
    Query.addField(campo(kMinima, QStringLiteral("Versão mínima")));
    Query.addField(campo(kAtual, QStringLiteral("Versão atual")));
    Query.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(Query.database()), kTabela,
                                                  {kSistema, kAplicacao},
                                                  {kDescricao, kMinima, kAtual}));
    Query.setKeyFields(kSistema + QLatin1Char(';') + kAplicacao);
    // A new row takes the system code the query filters on; with another one it would not match
    // the WHERE clause when the list is read again.
    Query.events().newRecord = [](db::DataSet& q) {
        q.field(kSistema).setValue(QLatin1String(util::kSystemCode));
    };

    ui::bindControls(*this);
    FormCreate();
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
TFormAplicacoes::~TFormAplicacoes() = default;

void TFormAplicacoes::FormCreate()
{
    TFormCadastroSeguranca::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0032"));
}

void TFormAplicacoes::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroSeguranca::AlteraEstadoForm(estado);
    // The code names the application everywhere: it is typed once, on insert.
    ui->DBEditAplicacao->setEnabled(estado != EstadoForm::Edicao);
    if (estado == EstadoForm::Inclusao)
        FocaControle(this, ui->DBEditAplicacao);
    else if (estado == EstadoForm::Edicao)
        FocaControle(this, ui->DBEditVersaoMinima);
}

bool TFormAplicacoes::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    const struct
    {
        ui::DBEdit* edit;
        const char* nome;
    } versoes[] = {{ui->DBEditVersaoMinima, "mínima"}, {ui->DBEditVersaoAtual, "atual"}};
    // A negative number marks text that is not a version. The field name comes from the edit
    // itself, so the value checked is the one that edit is bound to.
    for (const auto& v : versoes) {
        if (frame::numeroDaVersao(Query.field(v.edit->dataField()).asString().trimmed()) < 0) {
            controle = v.edit;
            mensagem = QStringLiteral("A versão %1 deve ter seis dígitos, sem ponto (ex.: %2).")
                           .arg(QString::fromUtf8(v.nome), QLatin1String(util::kVersion));
            return false;
        }
    }
    // Both numbers are valid by now and can be compared: a minimum of 010200 with a current
    // version of 010100 is refused, while equal ones pass. The message is shown here and mensagem
    // stays untouched, whereas the loop above hands its text back to the caller.
    if (frame::numeroDaVersao(Query.field(kAtual).asString().trimmed()) <
        frame::numeroDaVersao(Query.field(kMinima).asString().trimmed())) {
        controle = ui->DBEditVersaoAtual;
        ui::MessageService::instance().error(
            QStringLiteral("A versão atual não pode ser inferior à versão mínima"));
        return false;
    }
    return true;
}

} // namespace seguranca
