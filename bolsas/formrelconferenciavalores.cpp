/*
 * Asks for an optional funding program and period, then runs TQRConferenciaValores with them.
 * Choosing a funding program also stores its unit in m_gestor, which is used only for the logo.
 * Solicita turns the user's rights into one condition over two columns, the responsible unit and
 * the managing unit.
 */
#include "bolsas/formrelconferenciavalores.h"

#include "bolsas/dadosbolsas.h"
#include "platform/ui/messages.h"
#include "ui_formrelconferenciavalores.h"

namespace bolsas {

TFormRelConferenciaValores::TFormRelConferenciaValores(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0253"), false, parent),
      ui(std::make_unique<Ui::TFormRelConferenciaValores>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormRelConferenciaValores"));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->EditProgramaFomentoBotao, &QAbstractButton::clicked, this,
            [this] { ui::reportErrors([this] { EditProgramaFomentoButtonClick(); }); });
    // Both codes are cleared with the text: m_fomento would go on narrowing the report, and
    // m_gestor would go on selecting a logo.
    connect(ui->BitBtn3, &QAbstractButton::clicked, this, [this] {
        ui->EditProgramaFomento->clear();
        m_fomento = m_gestor = 0;
    });
    // "Imprimir" prints what "Visualizar" shows.
    LigaBotoes(ui->BImprimir, ui->BVisualizar);
}

TFormRelConferenciaValores::~TFormRelConferenciaValores() = default;

// Returns without opening the dialog if RestringeDialogo refuses. Otherwise the chosen row
// supplies program, unit and name in one step, so they always belong together.
void TFormRelConferenciaValores::EditProgramaFomentoButtonClick()
{
    UsoPesquisa d = DadosBolsas()->LocalizaBolsasProgramaFomento(this);
    if (!RestringeDialogo(*d, QStringLiteral("PF.CodOrgaoGestor")))
        return;
    d->Escolhe([this](db::DataSet& q) {
        m_fomento = q.field(QStringLiteral("CodProgramaFomento")).asInteger();
        m_gestor = q.field(QStringLiteral("CodOrgao")).asInteger();
        ui->EditProgramaFomento->setText(q.field(QStringLiteral("NomeProgramaFomento")).asString());
    });
}

void TFormRelConferenciaValores::Solicita(bool imprime)
{
    OpcoesConferencia o;
    // A restricted user sees the scholarships his units are responsible for
    // or manage; one without units gets nothing.
    QString responsavel, gestor;
    // Both clauses must be obtained; if the first call fails the second is not made.
    if (!ClausulaDireitos(QStringLiteral("B.CodOrgaoResponsavel"), &responsavel) ||
        !ClausulaDireitos(QStringLiteral("PF.CodOrgaoGestor"), &gestor))
        return;
    // An empty clause means no restriction, and o.direitos then stays empty. Otherwise either
    // right is enough, and the outer brackets keep the "or" together when the report combines it
    // with other conditions.
    if (!responsavel.isEmpty())
        o.direitos = QStringLiteral("((%1) or (%2))").arg(responsavel, gestor);
    o.fomento = m_fomento;
    // The two dates are independent: either may be missing.
    o.inicio = DataDaCaixa(ui->DateEdit1);
    o.fim = DataDaCaixa(ui->DateEdit2);
    auto relatorio = std::make_unique<TQRConferenciaValores>(Conexao());
    // Combines the user's answer on showing a logo with the managing unit, which is 0 when no
    // funding program was chosen.
    relatorio->CarregaLogotipoOrgao(Logotipo(ui->RbLogoSim->isChecked(), int(m_gestor)));
    const bool temDados = relatorio->InicializaRelatorio(o);
    ExecutaComDados(std::move(relatorio), temDados, imprime,
                    QStringLiteral("Não há dados para consulta!"));
}

} // namespace bolsas
