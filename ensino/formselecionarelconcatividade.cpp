#include "ensino/formselecionarelconcatividade.h"

#include "components/localiza/pesquisa.h"
#include "ensino/pesquisaconceitos.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "ui_formselecionarelconcatividade.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace ensino {

namespace {

const QString kAplicacao = QStringLiteral("pg0110");

} // namespace

TFormSelecionaRelConcAtividade::TFormSelecionaRelConcAtividade(const frame::Contexto& contexto,
                                                               QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormSelecionaRelConcAtividade>()), m_db(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecionaRelConcAtividade"));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool escopoTotal = contexto.usuario && contexto.usuario->EscopoTotal;
    LocalizaPrograma = PesquisaProgramaConceitos(m_db, this, escopoTotal, kAplicacao);
    LocalizaPeriodo = PesquisaPeriodoTurmas(m_db, this);
    LocalizaTurma = PesquisaTurmaConceitos(m_db, this, escopoTotal ? QString() : kAplicacao, true);

    const auto passo = [this](void (TFormSelecionaRelConcAtividade::*f)()) {
        return [this, f] { ui::reportErrors([this, f] { (this->*f)(); }); };
    };
    connect(ui->EditProgramaBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelConcAtividade::EditProgramaButtonClick));
    connect(ui->EditPeriodoBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelConcAtividade::EditPeriodoButtonClick));
    connect(ui->EditAtividadeBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelConcAtividade::EditAtividadeButtonClick));
    connect(ui->BVisualizar, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { Solicita(false); }); });
    connect(ui->BImprimir, &QPushButton::clicked, this,
            [this] { ui::reportErrors([this] { Solicita(true); }); });
    connect(ui->BFechar, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
    });
}

TFormSelecionaRelConcAtividade::~TFormSelecionaRelConcAtividade() = default;

void TFormSelecionaRelConcAtividade::EditProgramaButtonClick()
{
    m_periodo = -1;
    ui->EditPeriodo->clear();
    LocalizaPrograma->Escolhe([this](db::DataSet& q) {
        ui->EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString().toUpper());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormSelecionaRelConcAtividade::EditPeriodoButtonClick()
{
    if (m_orgao < 0) {
        ui::MessageService::instance().plain(QStringLiteral("É  preciso selecionar um  programa"));
        return;
    }
    localiza::ParametrosPesquisa(*LocalizaPeriodo, {{QStringLiteral("CodOrgao"), m_orgao}});
    LocalizaPeriodo->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditPeriodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString());
    });
}

void TFormSelecionaRelConcAtividade::EditAtividadeButtonClick()
{
    localiza::ParametrosPesquisa(*LocalizaTurma, {{QStringLiteral("CodOrgao"), m_orgao},
                                                  {QStringLiteral("Periodo"), m_periodo},
                                                  {QStringLiteral("Aplicacao"), kAplicacao}});
    LocalizaTurma->Escolhe([this](db::DataSet& q) {
        m_atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        ui->EditAtividade->setText(q.field(QStringLiteral("NomeAtividadeEnsino")).asString());
        m_turma = q.field(QStringLiteral("CodTurma")).asString();
        m_nrSeqTurma = q.field(QStringLiteral("NrSeqTurma")).asInteger();
        ui->EditTurma->setText(m_turma);
    });
}

void TFormSelecionaRelConcAtividade::Solicita(bool imprime)
{
    // Printing without a program would print an empty page of no program.
    if (ui->EditPrograma->text().trimmed().isEmpty()) {
        ui::MessageService::instance().show(ui::MessageKind::Warning,
                                            QStringLiteral("Você deve selecionar um Programa!"),
                                            QMessageBox::Ok, QStringLiteral("Sistema Trelmo"));
        return;
    }
    ConfigConceitos c;
    c.orgao = m_orgao;
    c.periodo = m_periodo;
    // A blank activity box means every class of the period.
    if (!ui->EditAtividade->text().trimmed().isEmpty()) {
        c.atividade = m_atividade;
        c.turma = m_turma;
        c.nrSeqTurma = m_nrSeqTurma;
    }
    c.ordemSigla = ui->RbOrdemSigla->isChecked();
    c.frequencia = !ui->RbFrequenciaNao->isChecked();
    c.professores = !ui->RbProfessorNao->isChecked();
    c.situacao = !ui->RbSituacaoNao->isChecked();
    ExecutaConceitos(m_db, c, imprime, m_previews);
}

void TFormSelecionaRelConcAtividade::closeEvent(QCloseEvent* event)
{
    if (RecusaFecharComPreview(m_previews)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ensino
