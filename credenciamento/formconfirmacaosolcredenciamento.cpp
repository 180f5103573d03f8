/*
 * Shows a credentialing request and asks the person to confirm it. SetDataSet copies the current
 * row into labels, so it must be called before the dialog is shown and again if the dataset moves.
 * OK and Cancel end the dialog as accepted or rejected, and nothing is written here.
 */
#include "credenciamento/formconfirmacaosolcredenciamento.h"

#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/widgets.h"
#include "ui_formconfirmacaosolcredenciamento.h"

#include <QPushButton>

namespace credenciamento {

namespace {

// Formats the day alone, so 2024-03-05 14:30 shows as 05/03/2024; an invalid date gives an empty
// label.
QString dia(db::DataSet& ds, const char* campo)
{
    const QDate dia = ds.field(QString::fromLatin1(campo)).asDateTime().date();
    return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TFormConfirmacaoSolCredenciamento::TFormConfirmacaoSolCredenciamento(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormConfirmacaoSolCredenciamento>())
{
    ui->setupUi(this);
    ui->OKBtn->setDefault(true);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TFormConfirmacaoSolCredenciamento::~TFormConfirmacaoSolCredenciamento()
{
    // Done in the body because ui, a member, is destroyed only after the body ends.
    ui::detachChildren(*this);
}

void TFormConfirmacaoSolCredenciamento::SetDataSet(db::DataSet& ds)
{
    ui->DBTextPrograma->setText(ds.field(QStringLiteral("NomeOrgao")).asString());
    ui->DBTextNome->setText(ds.field(QStringLiteral("NomePessoa")).asString());
    ui->DBTextDataSolicitacao->setText(dia(ds, "DataSolicitacao"));
    ui->DBTextInicio->setText(dia(ds, "DataInicio"));
    ui->DBTextFim->setText(dia(ds, "DataFim"));
    ui->DBTextAtoLegal->setText(ds.field(QStringLiteral("IdentificacaoDocumento")).asString());
    // The dataset's own connection is used, so the names come from the same database as the row.
    const QSqlDatabase base = ds.database();
    // The row is read only for the codes of scope and bond, and their names are looked up here; a
    // null result shows as empty text.
    ui->LabelEscopoNome->setText(
        db::selectValue(
            base,
            QStringLiteral("SELECT DenominacaEscopoCredenc FROM ESCOPOCREDENCIAMENTO "
                           "WHERE CodEscopoCredenc = :Codigo"),
            {{QStringLiteral("Codigo"), ds.field(QStringLiteral("EscopoCredenciamento")).value()}})
            .toString());
    ui->LabelVinculoNome->setText(
        db::selectValue(base,
                        QStringLiteral("SELECT DenominacaoVinculoCredenciado FROM "
                                       "TIPOVINCULOCREDENCIADO WHERE CodTipoVinculoCredenciado = "
                                       ":Codigo"),
                        {{QStringLiteral("Codigo"),
                          ds.field(QStringLiteral("CodTipoVinculoCredenciado")).value()}})
            .toString());
}

} // namespace credenciamento
