#include "ensino/formselecionarelatividadesoferecidas.h"

#include "components/localiza/pesquisa.h"
#include "ensino/pesquisaconceitos.h"
#include "ensino/relatividadesoferecidas.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "ui_formselecionarelatividadesoferecidas.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

namespace ensino {

namespace {

const QString kAplicacao = QStringLiteral("pg0114");

void avisa(const QString& texto)
{
    ui::MessageService::instance().show(ui::MessageKind::Warning, texto, QMessageBox::Ok,
                                        QStringLiteral("Sistema Trelmo"));
}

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
    if (!escopoTotal)
        m_aplicacao = kAplicacao;
    LocalizaPrograma = PesquisaProgramaConceitos(m_db, this, escopoTotal, kAplicacao);
    LocalizaPeriodo = PesquisaPeriodoTurmas(m_db, this);
    LocalizaTurma = PesquisaTurmaConceitos(m_db, this, m_aplicacao, false);
    // A user bound to programs starts on the first of them.
    if (!escopoTotal) {
        const ProgramaEscolhido p = PrimeiroPrograma(m_db, kAplicacao);
        m_orgao = p.orgao;
        ui->EditPrograma->setText(p.nome);
    }

    const auto passo = [this](void (TFormSelecionaRelAtividadesOferecidas::*f)()) {
        return [this, f] { ui::reportErrors([this, f] { (this->*f)(); }); };
    };
    connect(ui->EditProgramaBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelAtividadesOferecidas::EditProgramaButtonClick));
    connect(ui->EditPeriodoBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelAtividadesOferecidas::EditPeriodoButtonClick));
    connect(ui->EditAtividadeBotao, &QToolButton::clicked, this,
            passo(&TFormSelecionaRelAtividadesOferecidas::EditAtividadeButtonClick));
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

TFormSelecionaRelAtividadesOferecidas::~TFormSelecionaRelAtividadesOferecidas() = default;

void TFormSelecionaRelAtividadesOferecidas::EditProgramaButtonClick()
{
    m_periodo = -1;
    ui->EditPeriodo->clear();
    LocalizaPrograma->Escolhe([this](db::DataSet& q) {
        ui->EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString().toUpper());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

void TFormSelecionaRelAtividadesOferecidas::EditPeriodoButtonClick()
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

void TFormSelecionaRelAtividadesOferecidas::EditAtividadeButtonClick()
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

void TFormSelecionaRelAtividadesOferecidas::Solicita(bool imprime)
{
    if (ui->EditPrograma->text().trimmed().isEmpty()) {
        avisa(QStringLiteral("Você deve selecionar um Programa!"));
        return;
    }
    if (ui->EditPeriodo->text().trimmed().isEmpty()) {
        avisa(QStringLiteral("Você deve selecionar um Periodo!"));
        return;
    }
    ConfigOferecidas c;
    c.orgao = m_orgao;
    c.periodo = m_periodo;
    // A blank activity box means every class of the period.
    if (!ui->EditAtividade->text().trimmed().isEmpty()) {
        c.atividade = m_atividade;
        c.turma = m_turma;
        c.nrSeqTurma = m_nrSeqTurma;
    }
    c.porCodigo = ui->RbCodigo->isChecked();
    const bool completo = ui->RbCompleto->isChecked();
    c.observacao = completo || ui->RbObservacao->isChecked();
    c.sumula = completo || ui->RbSumula->isChecked();
    c.bibliografia = completo || ui->RbBibliografia->isChecked();
    c.especial = ui->CBPeriodoEspecial->isChecked();
    c.quebraPagina = ui->RbQuebraSim->isChecked();
    auto relatorio = std::make_unique<TRelAtividadesOferecidas>(m_db);
    if (!relatorio->Configura(c)) {
        ui::MessageService::instance().plain(QStringLiteral("Não há dados para a consulta!"));
        return;
    }
    ExecutaRelatorio(std::move(relatorio), imprime, m_previews);
}

void TFormSelecionaRelAtividadesOferecidas::closeEvent(QCloseEvent* event)
{
    if (RecusaFecharComPreview(m_previews)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ensino
