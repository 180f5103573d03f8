/*
 * Collects the choices for a report on a program's teaching activities and hands the configured
 * report to m_pedidos. The choices form a chain of program, period, activity and responsible
 * person: opening one search clears the choices after it, and the later searches are filtered by
 * the codes found earlier. A choice is kept twice, as a code in a member and as text in its box,
 * and the report request goes by the box to decide whether the choice was made. The radio buttons
 * for the situation shape the SQL of the activity and responsible searches, so a click on one of
 * them empties the chain from the program on.
 */
#include "ensino/formselecionarelatividadesensino.h"

#include "components/localiza/pesquisa.h"
#include "ensino/pesquisaconceitos.h"
#include "ensino/relatividadesoferecidas.h"
#include "platform/db/dataset.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "ui_formselecionarelatividadesensino.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QIntValidator>
#include <QRadioButton>
#include <QToolButton>

namespace ensino {

using localiza::Campo;

namespace {

// The same code goes to the program search and to PrimeiroPrograma, so the program preset for a
// restricted user is looked up under the same application as the ones offered in the search.
const QString kAplicacaoRelAtividadesEnsino = QStringLiteral("pg0116");

// Makes a condition ready to be appended to a WHERE clause that already has one: "X = 1" becomes "
// AND X = 1". An empty condition gives an empty string, because a dangling AND would break the
// statement.
QString emConjunto(const QString& condicao)
{
    return condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao;
}

// The first three choices of a group are 1, 2 and 3; "Todos" or none is 0.
int escolha(std::initializer_list<const QRadioButton*> opcoes)
{
    // Counting starts at 1 so that 0 stays free for no match. With the second of three buttons
    // checked, i goes from 1 to 2 and 2 is returned, so the order of the list passed in decides
    // the number.
    int i = 1;
    for (const QRadioButton* b : opcoes) {
        if (b->isChecked())
            return i;
        ++i;
    }
    return 0;
}

} // namespace

// The program and period searches are built once here, because their SQL does not change while the
// window lives. The activity and responsible searches depend on the situation and on the other
// boxes, so their click handlers build them.
TFormSelecionaRelAtividadesEnsino::TFormSelecionaRelAtividadesEnsino(
    const frame::Contexto& contexto, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFormSelecionaRelAtividadesEnsino>()),
      m_db(contexto.db)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormSelecionaRelAtividadesEnsino"));
    // Qt deletes the window once a close is accepted, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // With no user in the context the scope counts as restricted, not total.
    const bool escopoTotal = contexto.usuario && contexto.usuario->EscopoTotal;
    LocalizaPrograma =
        PesquisaProgramaConceitos(m_db, this, escopoTotal, kAplicacaoRelAtividadesEnsino);
    // The periods of the program's kind from its first one on.
    LocalizaPeriodo = localiza::CriaPesquisa(
        m_db, this, "LocalizaPeriodo", "Selecione Período Letivo",
        {QStringLiteral("SELECT PL.CodPeriodoLetivo, PL.AnoPeriodo, PL.OrdemPeriodo, ") +
             ColunaPeriodoLetivo() + QStringLiteral(" AS PeriodoLetivo, TP.DenominacaoTipoPeriodo"),
         QStringLiteral("FROM PERIODOLETIVO PL JOIN PROGRAMAPG PP ON PP.CodOrgao = :CodOrgao"),
         QStringLiteral("JOIN PERIODOLETIVO B ON B.CodPeriodoLetivo = PP.PeriodoLetivoPrograma"),
         QStringLiteral("LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo"),
         QStringLiteral("WHERE PL.SiglaPeriodo = B.SiglaPeriodo AND PL.CodPeriodoLetivo >= "
                        "B.CodPeriodoLetivo"),
         QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")},
        {CampoPeriodoLetivo(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(30)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
         Campo("AnoPeriodo").tipo("INTEGER").largura(10).sql("PL.AnoPeriodo"),
         Campo("OrdemPeriodo").tipo("INTEGER").largura(10).sql("PL.OrdemPeriodo")});
    // A restricted user starts with a program already filled in. With total scope m_orgao stays -1
    // and the box stays blank until a program is searched for.
    if (!escopoTotal) {
        const ProgramaEscolhido p = PrimeiroPrograma(m_db, kAplicacaoRelAtividadesEnsino);
        m_orgao = p.orgao;
        ui->EditPrograma->setText(p.nome);
    }
    // The box is the validator's parent, so Qt deletes both together. The validator still lets the
    // box be left blank, which Solicita turns into 0.
    ui->EditCreditos->setValidator(new QIntValidator(0, 99, ui->EditCreditos));

    using Janela = TFormSelecionaRelAtividadesEnsino;
    ui::onClick(ui->EditProgramaBotao, this, &Janela::EditProgramaButtonClick);
    ui::onClick(ui->EditPeriodoBotao, this, &Janela::EditPeriodoButtonClick);
    ui::onClick(ui->EditAtividadeBotao, this, &Janela::EditAtividadeButtonClick);
    ui::onClick(ui->EditResponsavelBotao, this, &Janela::EditResponsavelButtonClick);
    for (QRadioButton* b : {ui->RbAtivas, ui->RbNaoAtivas, ui->RbTodas})
        ui::onClick(b, this, &Janela::RGAtividadesEnsinoClick);
    // Printing and viewing share Solicita and its checks; the flag is passed through to m_pedidos
    // unchanged.
    LigaBotoesRelatorio(this, ui->BImprimir, ui->BVisualizar, ui->BFechar,
                        [this](bool imprime) { Solicita(imprime); });
}

TFormSelecionaRelAtividadesEnsino::~TFormSelecionaRelAtividadesEnsino()
{
    // Members are destroyed only after this body has run, so ui and the search dialogs still exist
    // at this point.
    ui::detachChildren(*this);
}

// Ativas is the fallback: it is the answer whenever neither of the two buttons tested is checked.
SituacaoAtividades TFormSelecionaRelAtividadesEnsino::situacao() const
{
    if (ui->RbNaoAtivas->isChecked())
        return SituacaoAtividades::NaoAtivas;
    if (ui->RbTodas->isChecked())
        return SituacaoAtividades::Todas;
    return SituacaoAtividades::Ativas;
}

// The responsible person goes together with the activity, because that search is narrowed by the
// chosen activity and its result may not fit another one. In both codes 0 means none chosen.
void TFormSelecionaRelAtividadesEnsino::limpaAtividade()
{
    m_atividade = 0;
    ui->EditAtividade->clear();
    m_responsavel = 0;
    ui->EditResponsavel->clear();
}

// Goes back to -1, the starting value, and takes the activity and the responsible person along,
// since both of their searches bind the period.
void TFormSelecionaRelAtividadesEnsino::limpaPeriodo()
{
    m_periodo = -1;
    ui->EditPeriodo->clear();
    limpaAtividade();
}

// The period and all that follows it are cleared before the search opens, so they are gone even
// when no row is picked. The program's own code and name change only in the callback.
void TFormSelecionaRelAtividadesEnsino::EditProgramaButtonClick()
{
    limpaPeriodo();
    LocalizaPrograma->Escolhe([this](db::DataSet& q) {
        ui->EditPrograma->setText(q.field(QStringLiteral("NomeOrgao")).asString().toUpper());
        m_orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
    });
}

// The period already in the box stays until the callback replaces it, while the activity and the
// responsible person are cleared at once.
void TFormSelecionaRelAtividadesEnsino::EditPeriodoButtonClick()
{
    limpaAtividade();
    // Code and text are both tested because the period search binds m_orgao. After a click on a
    // situation button the code is -1 and the box is blank, and the search is refused here.
    if (m_orgao < 0 || ui->EditPrograma->text().trimmed().isEmpty()) {
        ui::MessageService::instance().plain(QStringLiteral("É  preciso selecionar um  programa"));
        return;
    }
    // The dialog was built in the constructor, so the program is bound again at each click to
    // follow the current choice.
    localiza::ParametrosPesquisa(*LocalizaPeriodo, {{QStringLiteral("CodOrgao"), m_orgao}});
    LocalizaPeriodo->Escolhe([this](db::DataSet& q) {
        m_periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditPeriodo->setText(q.field(QStringLiteral("PeriodoLetivo")).asString() +
                                 QLatin1Char(' ') +
                                 q.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
    });
}

void TFormSelecionaRelAtividadesEnsino::EditAtividadeButtonClick()
{
    // Only the responsible person is dropped here; the activity in the box stays until another is
    // picked.
    m_responsavel = 0;
    ui->EditResponsavel->clear();
    if (ui->EditPeriodo->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("É preciso selecionar um Periodo!"));
        return;
    }
    // The choice of activities narrows the list, so it is built each time.
    LocalizaAtividade = localiza::CriaPesquisa(
        m_db, this, "LocalizaAtividade", "Selecione Atividade de Ensino",
        {QStringLiteral("SELECT AE.CodAtividadeEnsino AS Cod, COALESCE(DT.NomeDisciplina, "
                        "AE.NomeAtividadeEnsino) AS Nome, COALESCE(DT.CodSemanticoDisciplina, "
                        "AE.SiglaAtividadeEnsino) AS Codigo"),
         QStringLiteral("FROM ATIVIDADEENSINO AE LEFT JOIN DISCIPLINATEMPORAL DT ON "
                        "DT.CodAtividadeEnsino = AE.CodAtividadeEnsino AND "
                        "DT.PeriodoLetivoInicio <= :Periodo AND (DT.PeriodoLetivoFim IS NULL OR "
                        "DT.PeriodoLetivoFim >= :Periodo)"),
         QStringLiteral("WHERE AE.CodOrgao = :CodOrgao AND AE.CodNivelCurso = 2") +
             emConjunto(CondicaoSituacao(situacao())),
         QStringLiteral("ORDER BY Nome")},
        {Campo("Nome", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("COALESCE(DT.NomeDisciplina, AE.NomeAtividadeEnsino)")
             .visivel()
             .consulta(),
         Campo("Codigo", "Código")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("COALESCE(DT.CodSemanticoDisciplina, AE.SiglaAtividadeEnsino)")
             .visivel(),
         Campo("Cod").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino")});
    // The period picks the version of a discipline in force: one running from 10 to 20 matches
    // period 15 but not 21, and one with no end matches any period from 10 on. An activity without
    // a matching version keeps its row through the LEFT JOIN and shows its own name and code
    // through COALESCE.
    localiza::ParametrosPesquisa(*LocalizaAtividade, {{QStringLiteral("CodOrgao"), m_orgao},
                                                      {QStringLiteral("Periodo"), m_periodo}});
    LocalizaAtividade->Escolhe([this](db::DataSet& q) {
        m_atividade = q.field(QStringLiteral("Cod")).asInteger();
        ui->EditAtividade->setText(q.field(QStringLiteral("Nome")).asString());
    });
}

// Builds the list of people as the union of two queries, one for activities of type 'S' and one
// for the other types, both limited to the program, the situation and, when given, the activity.
// UNION drops repeated codes.
void TFormSelecionaRelAtividadesEnsino::EditResponsavelButtonClick()
{
    if (ui->EditPeriodo->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("É preciso selecionar um Periodo!"));
        return;
    }
    // A seminar answers for itself; a discipline through its version.
    const SituacaoAtividades s = situacao();
    QString seminarios = QStringLiteral(
        "SELECT AE.CodPessoa FROM ATIVIDADEENSINO AE WHERE AE.CodOrgao = :CodOrgao AND "
        "AE.CodNivelCurso = 2 AND AE.CodTipoAtivEnsino = 'S'");
    // An active seminar has begun by the period and has not ended before it. For period 15 the
    // ranges 10 to 15 and 10 with no end match, and 16 to 20 does not. Todas adds no period test
    // at all.
    if (s == SituacaoAtividades::Ativas)
        seminarios += QStringLiteral(" AND AE.PeriodoLetivoInicio <= :Periodo AND "
                                     "(AE.PeriodoLetivoFim IS NULL OR AE.PeriodoLetivoFim >= "
                                     ":Periodo)");
    else if (s == SituacaoAtividades::NaoAtivas)
        seminarios += QStringLiteral(" AND AE.PeriodoLetivoFim <= :Periodo");
    QString disciplinas = QStringLiteral(
        "SELECT DT.CodPessoaResponsavel FROM DISCIPLINATEMPORAL DT JOIN ATIVIDADEENSINO AE ON "
        "AE.CodAtividadeEnsino = DT.CodAtividadeEnsino WHERE AE.CodOrgao = :CodOrgao AND "
        "AE.CodNivelCurso = 2 AND AE.CodTipoAtivEnsino <> 'S'");
    if (s == SituacaoAtividades::Ativas)
        disciplinas += QStringLiteral(" AND DT.PeriodoLetivoInicio <= :Periodo AND "
                                      "(DT.PeriodoLetivoFim IS NULL OR DT.PeriodoLetivoFim >= "
                                      ":Periodo)");
    else if (s == SituacaoAtividades::NaoAtivas)
        disciplinas += QStringLiteral(" AND DT.PeriodoLetivoFim <= :Periodo") +
                       emConjunto(CondicaoSituacao(s));
    // The box decides whether the condition is added, not m_atividade, so a blank box leaves the
    // list open to the whole program.
    const bool comAtividade = !ui->EditAtividade->text().trimmed().isEmpty();
    if (comAtividade) {
        seminarios += QStringLiteral(" AND AE.CodAtividadeEnsino = :Atividade");
        disciplinas += QStringLiteral(" AND AE.CodAtividadeEnsino = :Atividade");
    }
    LocalizaResponsavel = localiza::CriaPesquisa(
        m_db, this, "LocalizaResponsavel", "Selecione Responsável",
        {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa FROM ADMINI.v_PESSOA P"),
         QStringLiteral("WHERE P.CodPessoa IN (") + seminarios + QStringLiteral(" UNION ") +
             disciplinas + QStringLiteral(")"),
         QStringLiteral("ORDER BY P.NomePessoa")},
        {Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta(),
         Campo("CodPessoa", "Código").tipo("INTEGER").largura(70).sql("P.CodPessoa").visivel()});
    // Both halves of the union use the same parameter names, so one value for each name serves the
    // two.
    localiza::ParametrosPesquisa(*LocalizaResponsavel,
                                 {{QStringLiteral("CodOrgao"), m_orgao},
                                  {QStringLiteral("Periodo"), m_periodo},
                                  {QStringLiteral("Atividade"), m_atividade}});
    LocalizaResponsavel->Escolhe([this](db::DataSet& q) {
        m_responsavel = q.field(QStringLiteral("CodPessoa")).asInteger();
        ui->EditResponsavel->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TFormSelecionaRelAtividadesEnsino::RGAtividadesEnsinoClick()
{
    // What was chosen may not exist under the new choice.
    ui->EditPrograma->clear();
    // With -1 EditPeriodoButtonClick refuses to search until a program is chosen again. The
    // program preset for a restricted user is not restored here, so that user has to choose one
    // too.
    m_orgao = -1;
    limpaPeriodo();
}

// Requires a program and a period, copies the window's state into a configuration and runs the
// report with it. The other choices are optional.
void TFormSelecionaRelAtividadesEnsino::Solicita(bool imprime)
{
    if (ui->EditPrograma->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("É preciso selecionar um Programa!"));
        return;
    }
    if (ui->EditPeriodo->text().trimmed().isEmpty()) {
        AvisoRelatorio(QStringLiteral("É preciso selecionar um Periodo!"));
        return;
    }
    ConfigAtividadesEnsino c;
    c.orgao = m_orgao;
    c.periodo = m_periodo;
    c.programa = ui->EditPrograma->text();
    c.periodoTexto = ui->EditPeriodo->text();
    // The activity and the responsible person are copied only when their boxes show something;
    // otherwise the configuration keeps its own default.
    if (!ui->EditAtividade->text().trimmed().isEmpty())
        c.atividade = m_atividade;
    if (!ui->EditResponsavel->text().trimmed().isEmpty())
        c.responsavel = m_responsavel;
    // toInt gives 0 for a blank box, so no credits typed and 0 typed reach the report as the same
    // value.
    c.creditos = ui->EditCreditos->text().trimmed().toInt();
    // The order of the buttons is part of what the report receives: RbSeminario gives 2 and
    // RbSemiPresencial gives 3. Reordering the lists would change the meaning of the numbers.
    c.tipo = escolha({ui->RbDisciplina, ui->RbSeminario, ui->RbTopicos});
    c.modalidade = escolha({ui->RbPresencial, ui->RbDistancia, ui->RbSemiPresencial});
    c.situacao = situacao();
    c.completo = ui->RbCompleto->isChecked();
    auto relatorio = std::make_unique<TRelAtividadesEnsino>(m_db);
    relatorio->Configura(c);
    // Ownership of the report moves to m_pedidos, and relatorio is empty afterwards.
    m_pedidos.Executa(std::move(relatorio), imprime);
}

void TFormSelecionaRelAtividadesEnsino::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open and so also alive. m_pedidos is a member and would
    // be destroyed with the window that Qt deletes after an accepted close.
    if (m_pedidos.RecusaFechar()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace ensino
