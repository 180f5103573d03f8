#include "frame/formcadastroancestral.h"

#include "frame/controles.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "ui_formcadastroancestral.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <algorithm>

namespace frame {

namespace {
constexpr int kLargura = 381;
constexpr int kAltura = 342;
constexpr int kLinhasVisiveis = 10; // grid rows a window opens with
} // namespace

TFormCadastroAncestral::TFormCadastroAncestral(QWidget* parent)
    : TFormAncestral(parent),
      Query(QSqlDatabase::database(QLatin1String(kConexaoPrincipal), false)),
      ui(std::make_unique<Ui::TFormCadastroAncestral>())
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
    connect(ui->EditLocalizador, &QLineEdit::textChanged, this,
            &TFormCadastroAncestral::EditLocalizadorChange);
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

void TFormCadastroAncestral::FormCreate()
{
    TFormAncestral::FormCreate();
    Query.open();
    resize(kLargura, kAltura);
}

void TFormCadastroAncestral::showEvent(QShowEvent* event)
{
    TFormAncestral::showEvent(event);
    // The child windows of this kind open at the area's top-left corner,
    // large enough for their fields whole and some rows of the grid.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !m_posicionada) {
        m_posicionada = true;
        MostraCamposInteiros(Campos());
        const QSize moldura = sub->sizeHint() - sizeHint(); // title bar and frame
        const QSize janela = TamanhoNecessario();
        sub->setGeometry(0, 0, std::max(kLargura, janela.width() + moldura.width()),
                         std::max(kAltura, janela.height() + moldura.height()));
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
    if (TFormPrincipal* p = FormPrincipal())
        p->ConfiguraBarra(DataSource);
    if (Query.state() == db::DataSetState::Edit)
        AlteraEstadoForm(2);
    else if (Query.state() == db::DataSetState::Insert)
        AlteraEstadoForm(1);
    else
        AlteraEstadoForm(0);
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
    TFormPrincipal* p = FormPrincipal();
    if (p && p->BuscaMdiChildCount() <= 1)
        p->Estado_dos_Botoes(0, 0, 0, 0, 0, 0, 0, 0);
}

} // namespace frame
