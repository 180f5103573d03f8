/*
 * Gathers the choices for a report on the classes a program offers in a period and runs it. The
 * choice of program, period, activity and class is left to an EscolhaTurmaPrograma that works on
 * this window's boxes; a request reads the codes back from it and the report options from the
 * buttons.
 */
#include "ensino/formselecionarelatividadesoferecidas.h"

#include "ensino/pesquisaconceitos.h"
#include "ensino/relatividadesoferecidas.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formselecionarelatividadesoferecidas.h"

#include <QCloseEvent>

namespace ensino {

namespace {

const QString kAplicacaoRelAtividadesOferecidas = QStringLiteral("pg0114");

} // namespace

TFormSelecionaRelAtividadesOferecidas::TFormSelecionaRelAtividadesOferecidas(
    const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormSelecionaRelAtividadesOferecidas>()),
      m_db(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecionaRelAtividadesOferecidas"));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool escopoTotal = contexto.usuario && contexto.usuario->EscopoTotal;
    // The boxes are handed over as pointers, so setupUi must have created them before. From here
    // on m_escolha holds the chosen codes, and Solicita takes them from there.
    m_escolha = std::make_unique<EscolhaTurmaPrograma>(
        m_db, this, escopoTotal, kAplicacaoRelAtividadesOferecidas, false,
        EscolhaTurmaPrograma::Caixas{ui->EditPrograma, ui->EditProgramaBotao, ui->EditPeriodo,
                                     ui->EditPeriodoBotao, ui->EditAtividade,
                                     ui->EditAtividadeBotao, ui->EditTurma});
    // A user bound to programs starts on the first of them.
    if (!escopoTotal) {
        const ProgramaEscolhido p = PrimeiroPrograma(m_db, kAplicacaoRelAtividadesOferecidas);
        m_escolha->Programa(p.orgao, p.nome);
    }
    LigaBotoesRelatorio(this, ui->BImprimir, ui->BVisualizar, ui->BFechar,
                        [this](bool imprime) { Solicita(imprime); });
}

TFormSelecionaRelAtividadesOferecidas::~TFormSelecionaRelAtividadesOferecidas()
{
    // Runs while ui and m_escolha still exist, since members are destroyed after this body.
    ui::detachChildren(*this);
}

void TFormSelecionaRelAtividadesOferecidas::Solicita(bool imprime)
{
    if (ui->EditPrograma->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("Você deve selecionar um Programa!"));
        return;
    }
    if (ui->EditPeriodo->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("Você deve selecionar um Periodo!"));
        return;
    }
    ConfigOferecidas c;
    c.orgao = m_escolha->orgao();
    c.periodo = m_escolha->periodo();
    // A blank activity box means every class of the period.
    c.atividade = m_escolha->atividade();
    c.turma = m_escolha->turma();
    c.nrSeqTurma = m_escolha->nrSeqTurma();
    c.porCodigo = ui->RbCodigo->isChecked();
    const bool completo = ui->RbCompleto->isChecked();
    // The complete report turns on all three texts whatever the other buttons say. With RbCompleto
    // unchecked and RbSumula checked, only c.sumula is true.
    c.observacao = completo || ui->RbObservacao->isChecked();
    c.sumula = completo || ui->RbSumula->isChecked();
    c.bibliografia = completo || ui->RbBibliografia->isChecked();
    c.especial = ui->CBPeriodoEspecial->isChecked();
    c.quebraPagina = ui->RbQuebraSim->isChecked();
    auto relatorio = std::make_unique<TRelAtividadesOferecidas>(m_db);
    // Configura answers false when there is nothing to report. The report is then dropped here by
    // its unique_ptr and never reaches m_pedidos.
    if (!relatorio->Configura(c)) {
        ui::MessageService::instance().plain(QStringLiteral("Não há dados para a consulta!"));
        return;
    }
    m_pedidos.Executa(std::move(relatorio), imprime);
}

void TFormSelecionaRelAtividadesOferecidas::closeEvent(QCloseEvent* event)
{
    // A refused close keeps the window, and with it m_pedidos, alive; an accepted one deletes
    // both.
    if (m_pedidos.RecusaFechar()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ensino
