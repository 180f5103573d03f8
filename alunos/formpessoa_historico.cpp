// The student window's history tab: its three sub-tabs and the course-link
// save's hooks they fill.
#include "alunos/abahistorico.h"
#include "alunos/abaingresso.h"
#include "alunos/comum.h"
#include "alunos/formpessoa.h"
#include "platform/db/sql.h"
#include "ui_formpessoa.h"

#include <QTabWidget>

namespace alunos {

// Builds the three history pages, tells which one is on view, rereads it after a save and refuses
// a second enrolment in the same class. Two of the pages call back into the window through the
// functions set in one JanelaHistorico, and all three are entered in m_abasVinculo under their
// page widget, among the tabs that follow the current link. m_ingresso must exist before
// montaHistorico runs, since two of its hooks are set here for the course-link save to call.
void TFormPessoa::montaHistorico()
{
    JanelaHistorico janela;
    janela.Cancela = [this] { Cancelamento(); };
    janela.EventoNotas = [this](qlonglong periodo, qlonglong orgao) {
        return EventoAcademico(periodo, orgao);
    };
    janela.RestauraBotoes = [this] { AlteraEstadoForm(EstadoForm::Navegando); };
    m_historicoTurma = new TAbaHistoricoTurma(contexto(), janela);
    m_historicoTurma->setObjectName(QStringLiteral("Abapg0080"));
    m_atividadeAcademica = new TAbaAtividadeAcademica(contexto(), janela, m_codOrgaoDireitos);
    m_atividadeAcademica->setObjectName(QStringLiteral("Abapg0078"));
    m_creditoExterno = new TAbaCreditoExterno(contexto());
    m_creditoExterno->setObjectName(QStringLiteral("Abapg0079"));
    const std::pair<QWidget*, TAbaVinculoAluno*> abas[] = {{ui->pg0080, m_historicoTurma},
                                                           {ui->pg0078, m_atividadeAcademica},
                                                           {ui->pg0079, m_creditoExterno}};
    for (const auto& [pagina, aba] : abas) {
        pagina->layout()->addWidget(aba);
        m_abasVinculo[pagina] = aba;
    }
    // Captured by value below: copies of a QSqlDatabase refer to the same connection, so the
    // credit check needs nothing from the window.
    const QSqlDatabase base = Conexao();
    m_ingresso->TestaAproveitamento = [base](qlonglong codCurso, int creditos) {
        return alunos::TestaAproveitamento(base, codCurso, creditos);
    };
    m_ingresso->RecuperacaoProficiencia = [this](qlonglong codPessoa, qlonglong nrSeq) {
        alunos::RecuperacaoProficiencia(contexto(), codPessoa, nrSeq);
    };
}

// The inner tab control keeps a current page while another outer tab is shown, so the outer tab is
// tested first.
QWidget* TFormPessoa::abaHistorico() const
{
    return abaAtual() == AbaHistorico ? ui->PageControlHistorico->currentWidget() : nullptr;
}

void TFormPessoa::ReabreHistorico()
{
    // Read again in place: the saved row keeps the cursor and shows its names.
    QWidget* historico = abaHistorico();
    if (historico == ui->pg0080)
        m_historicoTurma->Abre();
    else if (historico == ui->pg0078)
        m_atividadeAcademica->Abre();
    else if (historico == ui->pg0079)
        m_creditoExterno->Abre();
    AlteraEstadoForm(EstadoForm::Navegando);
}

// True lets the save go on; controle and mensagem are filled only when it returns false.
bool TFormPessoa::MatriculaRepetida(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = m_historicoTurma->QueryHistoricoTurma;
    // An edited row is already stored and would be counted as its own repeat, so only an insert is
    // checked.
    if (q.state() != db::DataSetState::Insert)
        return true;
    // All six columns must match: the same class in another PeriodoLetivoValidade counts 0 and
    // passes. A null value equals nothing in SQL, so it also gives 0.
    const qlonglong n =
        db::selectValue(
            Conexao(),
            QStringLiteral("select count(*) from HISTORICOMATRICULATURMAPG where CodPessoa = :P "
                           "and NrSeqAlunoCursoPG = :N and CodAtividadeEnsino = :A and "
                           "PeriodoLetivoValidade = :Per and CodTurma = :T and NrSeqTurma = :S"),
            {{QStringLiteral("P"), q.field(QStringLiteral("CodPessoa")).value()},
             {QStringLiteral("N"), q.field(QStringLiteral("NrSeqAlunoCursoPG")).value()},
             {QStringLiteral("A"), q.field(QStringLiteral("CodAtividadeEnsino")).value()},
             {QStringLiteral("Per"), q.field(QStringLiteral("PeriodoLetivoValidade")).value()},
             {QStringLiteral("T"), q.field(QStringLiteral("CodTurma")).value()},
             {QStringLiteral("S"), q.field(QStringLiteral("NrSeqTurma")).value()}})
            .toLongLong();
    if (n == 0)
        return true;
    controle = findChild<QWidget*>(QStringLiteral("BotaoRxDBComboEdit1"));
    mensagem = u8("O aluno já possui matrícula nesta atividade.");
    return false;
}

} // namespace alunos
