/*
 * Shows a person's contact data, bonds and library debt on a read-only card. The caller sets
 * CodPessoaVinculo and then calls Carrega, which reopens QueryPessoa for that code, ties the bonds
 * frame to it through DataSourcePessoa and asks the library last. A search does not reuse the
 * card: Localiza closes it and leaves the rest to the toolbar's action.
 */
#include "pessoas/formvinculoqorva.h"

#include "frame/biblioteca.h"
#include "frame/formprincipal.h"
#include "frame/sessao.h"
#include "frame/verificaerro.h"
#include "pessoas/framevinculos.h"
#include "platform/ui/datasource.h"
#include "platform/ui/messages.h"
#include "ui_formvinculoqorva.h"

#include <QAction>
#include <QTimer>
#include <QVBoxLayout>

namespace pessoas {

TFormVinculoQorva::TFormVinculoQorva(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormVinculoQorva>()),
      QueryPessoa(contexto.db)
{
    setObjectName(QStringLiteral("FormVinculoQorva"));
    m_tituloBase = QStringLiteral("Vínculo Qorva");
    setWindowTitle(m_tituloBase);
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    setMinimumSize(520, 420);

    QueryPessoa.setSql(QStringLiteral("SELECT NomePessoa, CodPessoa, Telefone, EMail "
                                      "FROM ADMINI.v_PESSOA WHERE CodPessoa = :CodPessoa"));
    DataSourcePessoa = new ui::DataSource(&QueryPessoa, this);
    DataSourcePessoa->setObjectName(QStringLiteral("DataSourcePessoa"));
    // Without automatic editing, a control bound to this source does not put the query into edit
    // mode by itself.
    DataSourcePessoa->setAutoEdit(false);
    FrameVinculos = new TFrameVinculosPessoa;
    // The scroll area takes ownership of the frame, which is why it is created without a parent.
    ui->ScrollVinculos->setWidget(FrameVinculos);
    // Called from the constructor, this reaches the FormCreate of this class; an override in a
    // derived class would not run here.
    FormCreate();
}

TFormVinculoQorva::~TFormVinculoQorva() = default;

void TFormVinculoQorva::FormCreate()
{
    TFormAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0188"));
    LocalizaHabilitado = true;
}

void TFormVinculoQorva::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryPessoa);
    SetIDENTIFICACAO(QStringLiteral("pg0188"));
    AlteraEstadoForm(frame::EstadoForm::Navegando);
}

void TFormVinculoQorva::AlteraEstadoForm(frame::EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // A card is only read: the search is the one record command.
    if (frame::BarraRegistro* barra = contexto().barra)
        barra->Estado_dos_Botoes({.localizar = frame::Botao::Liga});
}

void TFormVinculoQorva::Carrega()
{
    // The query is closed before its parameter changes, so the open that follows reads the new
    // person.
    QueryPessoa.close();
    QueryPessoa.setParam(QStringLiteral("CodPessoa"), CodPessoaVinculo);
    QueryPessoa.open();
    FrameVinculos->SetDataSource(DataSourcePessoa);
    FrameVinculos->SetDataField(QStringLiteral("CodPessoa"));
    const QString nome = QueryPessoa.field(QStringLiteral("NomePessoa")).asString();
    ui->EditNome->setText(nome);
    ui->EditTelefone->setText(QueryPessoa.field(QStringLiteral("Telefone")).asString());
    ui->EditEMail->setText(QueryPessoa.field(QStringLiteral("EMail")).asString());
    // The name goes in last, so a percent sign in it is not taken for a placeholder. Person 123
    // named Ana gives "Vínculo Qorva: 123 - Ana".
    setWindowTitle(QStringLiteral("%1: %2 - %3").arg(m_tituloBase).arg(CodPessoaVinculo).arg(nome));
    ui->PageControl->setCurrentWidget(ui->TabSheetVinculo);
    // The library is asked once everything else is filled in, so a failed connection costs only
    // the debt answer.
    mostraDebito();
}

void TFormVinculoQorva::mostraDebito()
{
    QLabel* r = ui->LabelDebitoResposta;
    bool debito = false;
    try {
        // Only a connection error is turned into an answer on the label; another exception leaves
        // this method and Carrega.
        debito = frame::LibraryDebtCheck(CodPessoaVinculo, frame::ModoConsulta::Desprotegido);
    } catch (const net::TcpError& e) {
        // Unknown is not "no debt".
        r->setText(QStringLiteral("Indisponível"));
        r->setStyleSheet(QString());
        frame::VerificaErro(e);
        return;
    }
    r->setText(debito ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // The empty style also clears the red left by an earlier person with a debt.
    r->setStyleSheet(debito ? QStringLiteral("color: red; font-weight: bold") : QString());
}

void TFormVinculoQorva::Localiza()
{
    // The toolbar pointer is copied before close(), and nothing of the card is touched afterwards.
    // The timer has no context object, so the action still runs if closing destroyed the card; the
    // toolbar itself must still exist by then.
    frame::BarraRegistro* barra = contexto().barra;
    close();
    // The action asks for another person and opens a new card.
    if (barra)
        QTimer::singleShot(0, [barra] { barra->Aciona(QStringLiteral("ActionVinculoQorva")); });
}

} // namespace pessoas
