/*
 * Gathers the filters of the teaching-internship report and starts it. Each search button opens a
 * dialog whose pick writes a code into m_opcoes and a readable text into the matching box; the
 * radio buttons decide what the first box searches for. The texts show whether something was
 * picked, and consiste demands only the scope and the period, leaving the other filters optional.
 * Solicita copies m_opcoes, adds the scope and rights of the moment, fills the report and passes
 * it on with a flag telling whether it found data.
 */
#include "relatorios/alunos/formestagiodocencia.h"

#include "components/localiza/pesquisa.h"
#include "platform/ui/messages.h"
#include "relatorios/alunos/criteriosrelatorio.h"
#include "relatorios/alunos/pesquisasrelatorio.h"
#include "ui_formestagiodocencia.h"

#include <QComboBox>

namespace relalunos {

namespace {

using localiza::Campo;
using Escopo = OpcoesEstagio::Escopo;

const QString kAplicacao = QStringLiteral("pg0152");

} // namespace

// Connects the widgets once setupUi has made them. The scope buttons lead to MudaEscopo, the
// search buttons to their methods, and the grade box writes straight into m_opcoes.
TFormEstagioDocencia::TFormEstagioDocencia(const frame::Contexto& contexto, QWidget* parent)
    : TFormSelecaoRelatorio(contexto, kAplicacao, true, parent),
      ui(std::make_unique<Ui::TFormEstagioDocencia>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FormEstagioDocencia"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A change of choice toggles two buttons, the one going off and the one coming on. Only the
    // latter acts, so MudaEscopo runs once per change and already sees the new scope.
    for (QRadioButton* r : {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3, ui->RadioButton4})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                MudaEscopo();
        });
    // Pairs each search button with its method, so a new filter needs just one more row to be
    // connected and have its errors reported.
    const std::pair<QAbstractButton*, void (TFormEstagioDocencia::*)()> botoes[] = {
        {ui->ComboEdit1Botao, &TFormEstagioDocencia::ComboEdit1ButtonClick},
        {ui->cePeriodoLetivoBotao, &TFormEstagioDocencia::cePeriodoLetivoButtonClick},
        {ui->ceSituacaoBotao, &TFormEstagioDocencia::ceSituacaoButtonClick},
        {ui->ceOrientadorBotao, &TFormEstagioDocencia::ceOrientadorButtonClick},
        {ui->ceAtividadeEnsinoBotao, &TFormEstagioDocencia::ceAtividadeEnsinoButtonClick},
        {ui->ceTurmaBotao, &TFormEstagioDocencia::ceTurmaButtonClick}};
    // clique is copied into the lambda by an explicit capture, because a structured binding cannot
    // be captured by plain name before C++20. The copy also matters for lifetime: the table is
    // gone once the constructor returns, while the clicks come later.
    for (const auto& [botao, clique] : botoes)
        connect(botao, &QAbstractButton::clicked, this,
                ui::reporting([this, clique = clique] { (this->*clique)(); }));
    // The empty entry takes the grade off.
    connect(ui->cbxConceito, &QComboBox::currentTextChanged, this,
            [this](const QString& texto) { m_opcoes.conceito = texto; });
    // "Imprime" prints what "Visualiza" shows.
    LigaBotoes(ui->Imprime, ui->Visualiza);
}

// Stands here because deleting the Ui class needs its full definition, which
// ui_formestagiodocencia.h brings in.
TFormEstagioDocencia::~TFormEstagioDocencia() = default;

// Reads the buttons afresh at each call, so no stored scope can fall out of step with the screen.
// Programa is the answer for the first button and also when none is checked.
Escopo TFormEstagioDocencia::escopo() const
{
    if (ui->RadioButton2->isChecked())
        return Escopo::Curso;
    if (ui->RadioButton3->isChecked())
        return Escopo::Aluno;
    if (ui->RadioButton4->isChecked())
        return Escopo::Todos;
    return Escopo::Programa;
}

void TFormEstagioDocencia::MudaEscopo()
{
    // The kept codes stay; only "Todos" has nothing to pick.
    const bool todos = escopo() == Escopo::Todos;
    ui->ComboEdit1->setEnabled(!todos);
    ui->ComboEdit1Botao->setEnabled(!todos);
}

// The text begins with " and", so it can only be appended to a condition that is already there. A
// user who sees every unit gets an empty text. A dialog built with it also needs
// ParametrosDireitos.
QString TFormEstagioDocencia::Restricao(const QString& colunaOrgao) const
{
    return EscopoTotal() ? QString() : QStringLiteral(" and") + ExisteDireito(colunaOrgao);
}

// The scope chooses both the dialog and what to do with its row; binding the rights and opening
// are common to the three searches. Every pick also stores the unit, because the period search and
// the logo use it whatever the scope.
void TFormEstagioDocencia::ComboEdit1ButtonClick()
{
    std::unique_ptr<localiza::TLocalizaBDDialog> d;
    std::function<void(db::DataSet&)> escolhe;
    switch (escopo()) {
    // Leaves before d is used below, where it would still be null.
    case Escopo::Todos:
        return;
    case Escopo::Programa:
        d = PesquisaProgramas(Conexao(), this, EscopoTotal(), "Programa");
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeOrgao")).asString());
            m_opcoes.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    // The unit is taken from the course's row, so a unit left by an earlier program pick does not
    // remain beside a new course.
    case Escopo::Curso:
        d = PesquisaCursos(Conexao(), this, EscopoTotal());
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomeCurso")).asString());
            m_opcoes.curso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_opcoes.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    case Escopo::Aluno:
        // The extra condition keeps only course links that have an internship. It compares person
        // and link number: a student with links 1 and 2 and an internship under 2 is listed for
        // link 2 alone.
        d = PesquisaAlunos(Conexao(), this, EscopoTotal(), {},
                           QStringLiteral("and exists (select 1 from ESTAGIODOCENCIA E where "
                                          "E.CodPessoa = A.CodPessoa and E.NrSeqAlunoCursoPG = "
                                          "A.NrSeqAlunoCursoPG)"));
        escolhe = [this](db::DataSet& q) {
            ui->ComboEdit1->setText(q.field(QStringLiteral("NomePessoa")).asString());
            m_opcoes.pessoa = q.field(QStringLiteral("CodPessoa")).asInteger();
            m_opcoes.curso = q.field(QStringLiteral("CodCurso")).asInteger();
            m_opcoes.orgao = q.field(QStringLiteral("CodOrgao")).asInteger();
        };
        break;
    }
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe(escolhe);
}

void TFormEstagioDocencia::cePeriodoLetivoButtonClick()
{
    // The periods of the kind of a program's first period, not before it;
    // of the chosen program when there is one.
    const bool comOrgao = !ui->ComboEdit1->text().isEmpty() && escopo() != Escopo::Todos;
    // The optional unit test goes inside the parentheses opened by the first piece, and each
    // alternative closes them: with a unit the join reads "(... is not null and PPG.CodOrgao =
    // :CodOrgao)", without one "(... is not null)". The second text compares each period with PL1,
    // the program's first period.
    auto d = PesquisaPeriodos(
        Conexao(), this,
        QStringLiteral("join PROGRAMAPG PPG on (PPG.PeriodoLetivoPrograma is not null") +
            (comOrgao ? QStringLiteral(" and PPG.CodOrgao = :CodOrgao)") : QStringLiteral(")")) +
            QStringLiteral(" join PERIODOLETIVO PL1 on (PL1.CodPeriodoLetivo = "
                           "PPG.PeriodoLetivoPrograma)"),
        QStringLiteral("PL.SiglaPeriodo = PL1.SiglaPeriodo and PL.CodPeriodoLetivo >= "
                       "PL1.CodPeriodoLetivo"));
    // The unit is passed in both cases, though the text names :CodOrgao only when comOrgao is
    // true. After a course or student pick it is the unit of that course or student.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("CodOrgao"), m_opcoes.orgao}});
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.periodo = q.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        m_opcoes.periodoTexto = q.field(QStringLiteral("PeriodoLetivo")).asString();
        ui->cePeriodoLetivo->setText(m_opcoes.periodoTexto);
    });
}

// Offers every row of TIPORELACAO, with no filter by rights or by the scope picked. The code goes
// into m_opcoes and only the name is shown.
void TFormEstagioDocencia::ceSituacaoButtonClick()
{
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaSituacao", "Selecione",
        {QStringLiteral("select T.TipoRelacao, T.DenominacaoTipoRelacao from TIPORELACAO T"),
         QStringLiteral("order by T.DenominacaoTipoRelacao")},
        {Campo("DenominacaoTipoRelacao", "Situação")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("T.DenominacaoTipoRelacao")
             .visivel()
             .consulta(),
         Campo("TipoRelacao").tipo("INTEGER")});
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.situacao = q.field(QStringLiteral("TipoRelacao")).asInteger();
        ui->ceSituacao->setText(q.field(QStringLiteral("DenominacaoTipoRelacao")).asString());
    });
}

// The rights text is placed inside the exists, since SC is known only there, and the closing
// parenthesis follows it. Because exists merely tests, a supervisor with three requests is not
// tripled, and distinct folds his many internships into one row.
void TFormEstagioDocencia::ceOrientadorButtonClick()
{
    // Supervisors are persons of the university: each with a credentialing
    // request of his own, checked for rights on that request's unit.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaOrientador", "Selecione",
        {QStringLiteral("select distinct E.CodPessoaOrientador, P.NomePessoa"),
         QStringLiteral("from ESTAGIODOCENCIA E join ADMINI.v_PESSOA P on (P.CodPessoa = "
                        "E.CodPessoaOrientador)"),
         QStringLiteral("where exists (select 1 from SOLICITACAOCREDENCIAMENTO SC where "
                        "SC.CodPessoa = E.CodPessoaOrientador") +
             Restricao(QStringLiteral("SC.CodOrgao")) + QStringLiteral(")"),
         QStringLiteral("order by P.NomePessoa")},
        {Campo("CodPessoaOrientador", "Cartão Qorva")
             .tipo("INTEGER")
             .largura(80)
             .sql("E.CodPessoaOrientador")
             .visivel(),
         Campo("NomePessoa", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("P.NomePessoa")
             .visivel()
             .consulta()
             .atual()});
    // Supplies the values for the rights condition that Restricao adds when the user does not see
    // every unit.
    localiza::ParametrosPesquisa(*d, ParametrosDireitos());
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.orientador = q.field(QStringLiteral("CodPessoaOrientador")).asInteger();
        ui->ceOrientador->setText(q.field(QStringLiteral("NomePessoa")).asString());
    });
}

void TFormEstagioDocencia::ceAtividadeEnsinoButtonClick()
{
    // Both joins are left joins, so an activity without a starting period, or whose period has no
    // type, is still offered with an empty type column. Inner joins would drop it from the list.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAtividade", "Selecione",
        {QStringLiteral("select AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, "
                        "TP.DenominacaoTipoPeriodo"),
         QStringLiteral("from ATIVIDADEENSINO AE left join PERIODOLETIVO PL on "
                        "(PL.CodPeriodoLetivo = AE.PeriodoLetivoInicio) left join TIPOPERIODO TP "
                        "on (TP.CodTipoPeriodo = PL.CodTipoPeriodo)"),
         QStringLiteral("order by AE.NomeAtividadeEnsino")},
        {Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("AE.NomeAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Tipo Periodo")
             .tipo("VARCHAR(81)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").sql("AE.CodAtividadeEnsino")},
        false);
    // Code and name are set together; ceTurmaButtonClick relies on this when it takes a filled box
    // as proof of a chosen activity.
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.atividade = q.field(QStringLiteral("CodAtividadeEnsino")).asInteger();
        ui->ceAtividadeEnsino->setText(q.field(QStringLiteral("NomeAtividadeEnsino")).asString());
    });
}

// Searches classes within one activity only, as the query filters on m_opcoes.atividade. Without
// an activity it warns and opens nothing.
void TFormEstagioDocencia::ceTurmaButtonClick()
{
    if (ui->ceAtividadeEnsino->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Selecione Atividade de Ensino antes!"));
        return;
    }
    // The classes of the chosen activity that have internships.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTurma", "Selecione",
        {QStringLiteral("select distinct E.CodTurma"),
         QStringLiteral("from ESTAGIODOCENCIA E join ADMINI.v_PESSOA P on (P.CodPessoa = "
                        "E.CodPessoa)"),
         QStringLiteral("where E.CodAtividadeEnsino = :Atividade"),
         QStringLiteral("order by E.CodTurma")},
        {Campo("CodTurma", "Turma")
             .tipo("VARCHAR(2)")
             .largura(80)
             .sql("E.CodTurma")
             .visivel()
             .consulta()});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), m_opcoes.atividade}});
    // The class is a text code, so the same value serves as filter and as display.
    d->Escolhe([this](db::DataSet& q) {
        m_opcoes.turma = q.field(QStringLiteral("CodTurma")).asString();
        ui->ceTurma->setText(m_opcoes.turma);
    });
}

// Checks both required picks before answering instead of stopping at the first gap. With the
// course scope and nothing picked, the user gets the course message and then the period message,
// and the result is false.
bool TFormEstagioDocencia::consiste()
{
    bool ok = true;
    const Escopo e = escopo();
    if (e != Escopo::Todos && ui->ComboEdit1->text().isEmpty()) {
        AvisaSemDados(e == Escopo::Programa ? QStringLiteral("Deve Selecionar um Programa!")
                      : e == Escopo::Curso  ? QStringLiteral("Deve Selecionar um Curso!")
                                            : QStringLiteral("Deve Selecionar um Aluno!"));
        ok = false;
    }
    if (ui->cePeriodoLetivo->text().isEmpty()) {
        AvisaSemDados(QStringLiteral("Deve Selecionar um Período letivo!"));
        ok = false;
    }
    return ok;
}

void TFormEstagioDocencia::Solicita(bool imprime)
{
    // Works on a copy, so the picks in m_opcoes stay as they are for the next request. Scope and
    // rights are filled in now, since the pick handlers do not store them.
    OpcoesEstagio o = m_opcoes;
    o.escopo = escopo();
    o.escopoTotal = EscopoTotal();
    o.aplicacao = Aplicacao();
    auto rel = std::make_unique<TQREstagioDocencia>(Conexao());
    rel->CarregaLogotipoOrgao(
        o.escopo == Escopo::Todos || ui->RbLogoNao->isChecked() ? -1 : int(o.orgao));
    rel->InicializaRelatorio(o);
    // Read into a variable before the call below: the order in which arguments are evaluated is
    // unspecified, so asking rel inside it could happen after the move had emptied the pointer. It
    // also has to follow InicializaRelatorio, which receives the filters.
    const bool temDados = !rel->Query1.isEmpty();
    ExecutaComDados(std::move(rel), temDados, imprime,
                    QStringLiteral("Não há dados para esta consulta!"));
}

} // namespace relalunos
