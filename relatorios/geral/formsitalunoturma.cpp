/*
 * Lets the user narrow a report step by step: a program, then a period with enrolments in that
 * program, then optionally one class. Each pick opens a search whose handler stores the codes in
 * members and shows the text in a read-only field, and the next search binds those codes as
 * parameters. A new program or period clears the class, because it was picked under the earlier
 * values. Solicita hands the members to a fresh report, where an activity of 0 means that no class
 * was chosen.
 */
#include "relatorios/geral/formsitalunoturma.h"

#include "components/localiza/pesquisa.h"
#include "frame/formprincipal.h"
#include "platform/ui/messages.h"
#include "relatorios/geral/pesquisaprogramas.h"
#include "relatorios/geral/relalunoturma.h"
#include "relatorios/geral/textos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace relgeral {

namespace {

using localiza::Campo;

} // namespace

TFormSitAlunoTurma::TFormSitAlunoTurma(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, QStringLiteral("pg0161"), true, parent)
{
    setObjectName(QStringLiteral("FormSitAlunoTurma"));
    setWindowTitle(u8("Situação Aluno Turma"));
    // Closing frees the window, so no code may keep a pointer to it past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grade = new QGridLayout(this);
    // Builds one row of the grid: label, read-only field over three columns and a "..." button,
    // and returns the field. The method pointer is captured by value because the click handler
    // runs after this call has ended. The button is named after the field, so ComboEdit2 gets
    // ComboEdit2Button.
    const auto linha = [this, grade](int i, const char* rotulo, const char* nome,
                                     void (TFormSitAlunoTurma::*clique)()) {
        grade->addWidget(new QLabel(u8(rotulo), this), i, 0);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        grade->addWidget(e, i, 1, 1, 3);
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome) + QStringLiteral("Button"));
        b->setText(QStringLiteral("..."));
        grade->addWidget(b, i, 4);
        connect(b, &QToolButton::clicked, this,
                ui::reporting([this, clique] { (this->*clique)(); }));
        return e;
    };
    ComboEdit2 = linha(0, "Programa:", "ComboEdit2", &TFormSitAlunoTurma::ComboEdit2ButtonClick);
    ComboEdit1 =
        linha(1, "Período Letivo:", "ComboEdit1", &TFormSitAlunoTurma::ComboEdit1ButtonClick);
    ComboEdit5 =
        linha(2, "Atividade de Ensino:", "ComboEdit5", &TFormSitAlunoTurma::ComboEdit5ButtonClick);
    grade->addWidget(new QLabel(QStringLiteral("Turma:"), this), 3, 0);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit2->setMaximumWidth(50);
    grade->addWidget(Edit2, 3, 1);
    auto* limpa = new QToolButton(this);
    limpa->setObjectName(QStringLiteral("BLimpaAtividade"));
    limpa->setText(QStringLiteral("X"));
    limpa->setToolTip(QStringLiteral("Limpar Atividade de Ensino"));
    grade->addWidget(limpa, 2, 5);
    connect(limpa, &QToolButton::clicked, this, [this] { LimpaAtividade(); });
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    visualizar->setObjectName(QStringLiteral("BVisualizar"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BitBtn1"));
    grade->addWidget(visualizar, 4, 2);
    grade->addWidget(imprimir, 4, 3, 1, 2);
    grade->setColumnStretch(1, 1);
    LigaBotoes(imprimir, visualizar);
    setFixedSize(500, 192);
}

// Returns the class choice to none. The three members go together, since activity, class code and
// sequence number describe one pick; leaving one behind would hand the report a mix of two.
// Program and period stay as they are.
void TFormSitAlunoTurma::LimpaAtividade()
{
    m_atividade = 0;
    m_seqTurma = 0;
    m_turma.clear();
    ComboEdit5->clear();
    Edit2->clear();
}

void TFormSitAlunoTurma::ComboEdit2ButtonClick()
{
    // The programs the user may manage for the student lists (pg0063); with
    // full scope the rights table is left out, so an empty one hides nothing.
    auto d =
        PesquisaProgramasMaiusculas(Conexao(), this, TabelaDireitos(),
                                    CondicaoDireitos(QStringLiteral("O.CodOrgao")), "Programa");
    // The rights parameters come first and Aplicacao is added to them, so this search runs under
    // pg0063 although the constructor gives pg0161 to the base class.
    db::Params p = ParametrosDireitos();
    p.insert(QStringLiteral("Aplicacao"), QStringLiteral("pg0063"));
    localiza::ParametrosPesquisa(*d, p);
    d->Escolhe([this](db::DataSet& q) {
        // The unit's code is kept and not CodPrograma, because the later searches compare it with
        // AE.CodOrgao.
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        ComboEdit2->setText(q.field(QStringLiteral("NomeOrgao")).asString());
        // setText leaves the cursor at the end, which would show only the tail of a long name.
        ComboEdit2->setCursorPosition(0);
        LimpaAtividade();
    });
}

// The join yields one row per enrolment and DISTINCT folds them, so a period with 300 enrolments
// is listed once. The highest period code comes first.
void TFormSitAlunoTurma::ComboEdit1ButtonClick()
{
    // The periods in which the program's activities have enrolments.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoLetivo", "Selecione",
        {QStringLiteral("SELECT DISTINCT ") + kPeriodoTexto +
             QStringLiteral(" AS Periodo, PL.AnoPeriodo, PL.OrdemPeriodo, PL.CodPeriodoLetivo, "
                            "PL.SiglaPeriodo"),
         QStringLiteral("FROM ATIVIDADEENSINO AE JOIN HISTORICOMATRICULATURMAPG H ON "
                        "H.CodAtividadeEnsino = AE.CodAtividadeEnsino JOIN PERIODOLETIVO PL ON "
                        "PL.CodPeriodoLetivo = H.PeriodoLetivoValidade"),
         QStringLiteral("WHERE AE.CodOrgao = :Orgao"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {Campo("Periodo", "Período")
             .tipo("VARCHAR(12)")
             .largura(100)
             .sql(kPeriodoTexto)
             .visivel()
             .consulta(),
         Campo("SiglaPeriodo", "Sigla")
             .tipo("VARCHAR(1)")
             .largura(50)
             .sql("PL.SiglaPeriodo")
             .visivel(),
         Campo("AnoPeriodo").tipo("INTEGER"), Campo("OrdemPeriodo").tipo("INTEGER"),
         Campo("CodPeriodoLetivo").tipo("INTEGER").sql("PL.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), m_orgao}});
    d->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ComboEdit1->setText(q.field(QStringLiteral("Periodo")).asString() + QStringLiteral(" - ") +
                            q.field(QStringLiteral("SiglaPeriodo")).asString());
        LimpaAtividade();
    });
}

// DISTINCT runs over activity, class code and sequence number: 30 enrolments in one class make one
// line, while two classes of one activity make two. The LEFT JOIN keeps classes whose period has
// no type; their Periodicidade is null.
void TFormSitAlunoTurma::ComboEdit5ButtonClick()
{
    // One line per activity and class with enrolments in the period.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAtividadeEnsino", "Selecione",
        {QStringLiteral("SELECT DISTINCT AE.SiglaAtividadeEnsino, AE.CodAtividadeEnsino, "
                        "AE.NomeAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
                        "TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM ATIVIDADEENSINO AE JOIN HISTORICOMATRICULATURMAPG H ON "
                        "H.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
                        "H.PeriodoLetivoValidade = :Periodo JOIN PERIODOLETIVO PL ON "
                        "PL.CodPeriodoLetivo = H.PeriodoLetivoValidade LEFT JOIN TIPOPERIODO TP "
                        "ON TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         QStringLiteral("WHERE AE.CodOrgao = :Orgao"),
         QStringLiteral("ORDER BY AE.NomeAtividadeEnsino")},
        {Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(250)
             .sql("AE.NomeAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("AE.SiglaAtividadeEnsino")
             .visivel(),
         Campo("CodTurma", "Turma").tipo("VARCHAR(2)").largura(50).sql("H.CodTurma").visivel(),
         Campo("DenominacaoTipoPeriodo", "Periodicidade")
             .tipo("VARCHAR(40)")
             .largura(100)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").sql("AE.CodAtividadeEnsino"),
         Campo("NrSeqTurma").tipo("INTEGER").sql("H.NrSeqTurma")});
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Orgao"), m_orgao}, {QStringLiteral("Periodo"), m_periodo}});
    d->Escolhe([this](db::DataSet& q) {
        m_atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        m_turma = q.field(QStringLiteral("CodTurma")).asString();
        // The sequence number is not a visible column but is selected for this step, as the report
        // takes it besides the class code.
        m_seqTurma = q.field(QStringLiteral("NrSeqTurma")).asInteger();
        ComboEdit5->setText(q.field(QStringLiteral("NomeAtividadeEnsino")).asString());
        ComboEdit5->setCursorPosition(0);
        Edit2->setText(m_turma);
    });
}

void TFormSitAlunoTurma::Solicita(bool imprime)
{
    // No checks: without a program or a period the report is empty.
    auto rel = std::make_unique<TRelAlunoTurma>(Conexao());
    // Four of these arguments share one type, so a swapped pair would still compile; the order is
    // activity, period, sequence number, unit.
    rel->PreparaRelAlunoTurma(m_atividade, m_periodo, m_seqTurma, m_orgao, m_turma);
    // The report is handed over here; rel is empty afterwards and must not be used.
    Executa(std::move(rel), imprime);
}

void RegistraSitAlunoTurma(frame::TFormPrincipal& principal)
{
    principal.LigaAcao(QStringLiteral("ActionSituacaoAlunoTurma"),
                       principal.AbreJanela<TFormSitAlunoTurma>());
}

} // namespace relgeral
