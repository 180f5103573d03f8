/*
 * Fills a read-only card from one row of ADMINI.ORGAO and shortens the window by each panel the
 * row leaves empty. The constructor only builds the layout; the data comes with AbreInstituicao,
 * which can be called again on the same window because it starts over from both panels and the
 * full height. Activation sets the browsing state, and the state change leaves the search as the
 * toolbar's one command. That search goes back through the toolbar's own action instead of being
 * run here.
 */
#include "pessoas/forminstituicao.h"

#include "platform/db/rowset.h"
#include "platform/db/sql.h"
#include "ui_forminstituicao.h"

#include <QTimer>
#include <QVBoxLayout>

namespace pessoas {

namespace {

// Street, number (at most four characters) and complement, as far as given.
QString endereco(const db::RowSet& r)
{
    // Reads row 0, so the caller must have checked that there is one. Street "Rua A" with number
    // 12345 and complement "Sala 2" gives "Rua A, 1234/Sala 2"; without a number only the street
    // is returned, even when a complement exists.
    const QString rua = r.text(0, QStringLiteral("Logradouro")).trimmed();
    const QVariant nr = r.value(0, QStringLiteral("NrLogradouro"));
    const QString numero = nr.isNull() ? QString() : nr.toString().left(4);
    const QString complemento = r.text(0, QStringLiteral("ComplementoLogradouro")).trimmed();
    if (numero.isEmpty())
        return rua;
    if (!complemento.isEmpty())
        return rua + QStringLiteral(", ") + numero + QLatin1Char('/') + complemento;
    return rua + QStringLiteral(", ") + numero;
}

} // namespace

TFormInstituicao::TFormInstituicao(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormInstituicao>())
{
    setObjectName(QStringLiteral("FormInstituicao"));
    setWindowTitle(QStringLiteral("Instituição"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    setMinimumWidth(560);
    setFixedHeight(kAltura);
    LocalizaHabilitado = true;
    FormCreate();
}

TFormInstituicao::~TFormInstituicao() = default;

void TFormInstituicao::FormActivate()
{
    TFormAncestral::FormActivate();
    SetIDENTIFICACAO(QStringLiteral("pg0215"));
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFormInstituicao::AlteraEstadoForm(EstadoForm estado)
{
    // The base goes first, so the button states set below are the last ones applied.
    TFormAncestral::AlteraEstadoForm(estado);
    // A card is only read: the search is the one record command.
    if (frame::BarraRegistro* barra = contexto().barra)
        barra->Estado_dos_Botoes({.localizar = Botao::Liga});
}

void TFormInstituicao::AbreInstituicao(qlonglong codOrgao)
{
    // Kept even when the select finds no row; the card is then blank but CodOrgao() still answers
    // with the code asked for.
    m_codOrgao = codOrgao;
    int altura = kAltura;
    // An earlier call may have hidden either panel, so both come back before the new row is
    // judged.
    ui->PanelEndereco->show();
    ui->PanelContato->show();
    const db::RowSet r =
        db::select(Conexao(),
                   QStringLiteral("SELECT O.NomeOrgao, O.SiglaOrgao, P.NomePais, O.Logradouro, "
                                  "O.NrLogradouro, O.ComplementoLogradouro, O.Bairro, O.CEP, O.UF, "
                                  "O.Telefone, O.Fax, O.EMail, O.URLWeb FROM ADMINI.ORGAO O "
                                  "LEFT JOIN ADMINI.PAIS P ON (P.CodPais = O.CodPais) "
                                  "WHERE O.CodOrgao = :CodOrgao"),
                   {{QStringLiteral("CodOrgao"), codOrgao}});
    auto texto = [&r](const char* coluna) {
        // With no row every field becomes empty, and both panels are hidden further down.
        return r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(coluna)).trimmed();
    };
    const QString sigla = texto("SiglaOrgao");
    ui->EditNome->setText(sigla.isEmpty() ? texto("NomeOrgao")
                                          : texto("NomeOrgao") + QStringLiteral(" - ") + sigla);
    ui->EditPais->setText(texto("NomePais"));
    const QString rua = r.isEmpty() ? QString() : endereco(r);
    ui->EditEndereco->setText(rua);
    ui->EditBairro->setText(texto("Bairro"));
    const QString cep = texto("CEP");
    // Puts back leading zeros: 1310100 is shown as 01310100. An empty CEP stays empty, as padding
    // it would show eight zeros.
    ui->EditCEP->setText(cep.isEmpty() ? cep : cep.rightJustified(8, QLatin1Char('0')));
    ui->EditUF->setText(texto("UF"));
    ui->LabelUF->setVisible(!texto("UF").isEmpty());
    ui->EditUF->setVisible(!texto("UF").isEmpty());
    ui->EditTelefone->setText(texto("Telefone"));
    ui->EditFax->setText(texto("Fax"));
    ui->EditEMail->setText(texto("EMail"));
    ui->EditURL->setText(texto("URLWeb"));
    if (rua.isEmpty()) {
        // The contact panel moves up into its place.
        ui->PanelEndereco->hide();
        // The panel's maximum height counts as the space it takes, so both panels need a bounded
        // maximum in the form. Qt's default of 16777215 would make altura negative.
        altura -= ui->PanelEndereco->maximumHeight();
    }
    if (texto("Telefone").isEmpty() && texto("Fax").isEmpty() && texto("EMail").isEmpty() &&
        texto("URLWeb").isEmpty()) {
        ui->PanelContato->hide();
        altura -= ui->PanelContato->maximumHeight();
    }
    setFixedHeight(altura);
}

// The zero timer starts the action only after this call has returned to the event loop. With the
// card as context object, the pending call is dropped if the card is destroyed first.
void TFormInstituicao::Localiza()
{
    // The action asks for another institution and shows it here.
    if (frame::BarraRegistro* barra = contexto().barra)
        QTimer::singleShot(0, this,
                           [barra] { barra->Aciona(QStringLiteral("ActionInstituicao")); });
}

} // namespace pessoas
