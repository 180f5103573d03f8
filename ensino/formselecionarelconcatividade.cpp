/*
 * Gathers the choices for the grades report of a program's classes and runs it. An
 * EscolhaTurmaPrograma keeps the chosen program, period, activity and class behind this window's
 * boxes, and a request joins those codes with the options of the buttons.
 */
#include "ensino/formselecionarelconcatividade.h"

#include "ensino/pesquisaconceitos.h"
#include "platform/ui/widgets.h"
#include "ui_formselecionarelconcatividade.h"

#include <QCloseEvent>

namespace ensino {

namespace {

const QString kAplicacaoRelConceitos = QStringLiteral("pg0110");

} // namespace

TFormSelecionaRelConcAtividade::TFormSelecionaRelConcAtividade(const frame::Contexto& contexto,
                                                               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormSelecionaRelConcAtividade>()), m_db(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecionaRelConcAtividade"));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool escopoTotal = contexto.usuario && contexto.usuario->EscopoTotal;
    // It receives pointers to the boxes, so it can be made only after setupUi.
    m_escolha = std::make_unique<EscolhaTurmaPrograma>(
        m_db, this, escopoTotal, kAplicacaoRelConceitos, true,
        EscolhaTurmaPrograma::Caixas{ui->EditPrograma, ui->EditProgramaBotao, ui->EditPeriodo,
                                     ui->EditPeriodoBotao, ui->EditAtividade,
                                     ui->EditAtividadeBotao, ui->EditTurma});
    LigaBotoesRelatorio(this, ui->BImprimir, ui->BVisualizar, ui->BFechar,
                        [this](bool imprime) { Solicita(imprime); });
}

TFormSelecionaRelConcAtividade::~TFormSelecionaRelConcAtividade()
{
    // Runs before the members are destroyed, while the child widgets and m_escolha still exist.
    ui::detachChildren(*this);
}

// Only the program is demanded here; the period goes to the report as m_escolha holds it.
void TFormSelecionaRelConcAtividade::Solicita(bool imprime)
{
    // Printing without a program would print an empty page of no program.
    if (ui->EditPrograma->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("Você deve selecionar um Programa!"));
        return;
    }
    ConfigConceitos c;
    c.orgao = m_escolha->orgao();
    c.periodo = m_escolha->periodo();
    // A blank activity box means every class of the period.
    c.atividade = m_escolha->atividade();
    c.turma = m_escolha->turma();
    c.nrSeqTurma = m_escolha->nrSeqTurma();
    c.ordemSigla = ui->RbOrdemSigla->isChecked();
    // Each of these details is left out only when its "Nao" button is checked, so it is included
    // when no button of the group is.
    c.frequencia = !ui->RbFrequenciaNao->isChecked();
    c.professores = !ui->RbProfessorNao->isChecked();
    c.situacao = !ui->RbSituacaoNao->isChecked();
    ExecutaConceitos(m_db, c, imprime, m_pedidos);
}

void TFormSelecionaRelConcAtividade::closeEvent(QCloseEvent* event)
{
    // An ignored event keeps the window open, so m_pedidos is not destroyed along with it.
    if (m_pedidos.RecusaFechar()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ensino
