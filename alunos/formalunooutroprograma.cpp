/*
 * Finds a student whose course belongs to another unit but who has enrolments in classes of the
 * unit worked on, and lets the user view, add, change or delete enrolments.
 * ActionAlunoMatricOutroPrograma searches for the unit, then the student, stores the person and
 * link in the window and calls Carrega, which opens the queries on them. New rows also take those
 * two values, so they must be set before Carrega and stay unchanged during an edit. Field changes
 * pass through ConceitoMudou and SituacaoMudou, saving passes through Consiste, and cached changes
 * are written by Aplica.
 */
#include "alunos/formalunooutroprograma.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/pesquisasturma.h"
#include "alunos/regrasmatricula.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "cursos/localizaprograma.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/direitos.h"
#include "frame/formprincipal.h"
#include "pessoas/framevinculos.h"
#include "pessoas/janelas.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "ui_formalunooutroprograma.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace alunos {

namespace {

// Identifies this window to the frame and its pages. The same code is written out again in the
// three aplicacaoSql calls that build rights filters below, so a change here must be made there
// too.
const QString kAplicacao = QStringLiteral("pg0170");
const QString kTituloJanela = QStringLiteral("Aluno Outro Programa");

// Situations as this window treats them.
using turma::kMatriculado;
// Written to CodTipoVaga of a new row by the newRecord handler; the window offers no control to
// choose another value.
constexpr int kVaga = 1;
// Situations that carry no grade but may still have a frequency: SituacaoMudou clears the grade
// and leaves the frequency box open.
const QList<int> kSemConceitoOutroPrograma = {1, 6, 7};
// Situations with neither grade nor frequency. No number is in both lists, so the order in which
// SituacaoMudou tests them doesn't change the result.
const QList<int> kSemFrequenciaOutroPrograma = {4, 5, 8, 10};
using turma::kNaoEmTurmaCancelada;

} // namespace

TFormAlunoOutroPrograma::TFormAlunoOutroPrograma(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormAlunoOutroPrograma>()),
      QueryPessoa(contexto.db), QueryHistorico(contexto.db), QueryTipoRelacao(contexto.db)
{
    setObjectName(QStringLiteral("FormAlunoOutroPrograma"));
    setWindowTitle(kTituloJanela);
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    QueryPessoa.setSql(QStringLiteral("select CodPessoa, NomePessoa, Telefone, EMail from "
                                      "ADMINI.v_PESSOA where CodPessoa = :CodPessoa"));
    // Code 0 is a placeholder until Carrega sets the chosen student and opens the query.
    QueryPessoa.setParam(kCodPessoa, 0);
    m_fontePessoa = new ui::DataSource(&QueryPessoa, this);
    m_fontePessoa->setObjectName(QStringLiteral("DataSourcePessoa"));
    m_fontePessoa->setAutoEdit(false);

    QueryTipoRelacao.setSql(QStringLiteral("select TipoRelacao, DenominacaoTipoRelacao from "
                                           "TIPORELACAO order by TipoRelacao"));
    (new ui::DataSource(&QueryTipoRelacao, this))
        ->setObjectName(QStringLiteral("DataSourceTipoRelacao"));

    // Outside a full scope, only enrolments in activities of the units of
    // the user's scope for the group logged in with.
    QString escopo;
    // The clause refers to alias A, the activity joined in the history query below, so it can only
    // be appended to a statement that has that join. The unit compared is the activity's, not that
    // of the student's course.
    if (!escopoTotal())
        escopo = QStringLiteral(" and exists (select 1 from ADMINI.escopo_usuario E where "
                                "E.CodPessoa = :Usuario and E.cd_grupo = :Grupo and E.CodOrgao = "
                                "A.CodOrgao)");
    db::QueryDataSet& q = QueryHistorico;
    // Left joins keep an enrolment in the list when its situation or period has no matching row;
    // an inner join would hide it. The extra columns are for display, and PeriodoExtenso joins
    // year and order, so 2020 and 2 give "2020/2".
    q.setSql(QStringLiteral(
                 "select H.*, A.NomeAtividadeEnsino, A.SiglaAtividadeEnsino, "
                 "R.DenominacaoTipoRelacao, CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                 "CAST(PL.OrdemPeriodo AS VARCHAR(4)) as PeriodoExtenso "
                 "from HISTORICOMATRICULATURMAPG H "
                 "join ATIVIDADEENSINO A on A.CodAtividadeEnsino = H.CodAtividadeEnsino "
                 "left join TIPORELACAO R on R.TipoRelacao = H.TipoRelacao "
                 "left join PERIODOLETIVO PL on PL.CodPeriodoLetivo = H.PeriodoLetivoValidade "
                 "where H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG") +
             escopo +
             QStringLiteral(" order by H.PeriodoLetivoValidade desc, A.NomeAtividadeEnsino"));
    // These five columns together identify an enrolment. TurmaFechada and Aplica pass the class
    // part of the same key, so a change to the key affects them as well.
    const QStringList chave = {kCodPessoa, kPeriodo, kAtividade, kTurma, kNrSeqTurma};
    q.setCachedUpdates(true);
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // The select joins four tables, so writes are directed at the enrolment table alone, with this
    // list naming the non-key columns to be written. A new editable column has to be added here to
    // reach the database.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORICOMATRICULATURMAPG"), chave,
        {kNrSeq, kConceito, QStringLiteral("NrProcessoJudicial"), kRelacao,
         QStringLiteral("CodTipoAutorizacao"), QStringLiteral("CodTipoVaga"), kFrequencia}));
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // Set under the same condition that added the scope clause, because the statement contains
    // :Usuario and :Grupo only then.
    if (!escopoTotal()) {
        q.setParam(QStringLiteral("Usuario"), usuario().CodPessoa.toLongLong());
        q.setParam(QStringLiteral("Grupo"), usuario().Grupo);
    }
    // A new enrolment belongs to the student and link the window is showing. The values are read
    // when the row is created, not when this handler is installed, so they follow the latest
    // Carrega.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(CodPessoaAluno);
        d.field(kNrSeq).setValue(NrSeqAlunoCursoPGAluno);
        d.field(QStringLiteral("CodTipoVaga")).setValue(kVaga);
    };
    // Frequency is kept to two decimals, so 85.456 is posted as 85.46. A null stays null instead
    // of turning into zero.
    q.events().beforePost = [](db::DataSet& d) {
        const db::Field f = d.field(kFrequencia);
        if (!f.isNull())
            f.setValue(QVariant::fromValue(f.asDecimal().rounded(2)));
    };
    // Moving to another row sets the frequency box again from that row's situation; otherwise it
    // would keep the lock of the row left behind.
    q.events().afterScroll = [this](db::DataSet& d) {
        TravaFrequencia(kSemFrequenciaOutroPrograma.contains(d.field(kRelacao).asInteger()));
    };
    // Replaces the default write of a cached change, because a delete also has to remove dependent
    // rows.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return Aplica(d, tipo);
    };
    m_fonteHistorico = new ui::DataSource(&q, this);
    m_fonteHistorico->setObjectName(QStringLiteral("DataSourceHistorico"));
    m_fonteHistorico->setAutoEdit(false);
    ui->GridHistorico->setDataSource(m_fonteHistorico);
    ui::bindControls(*this);

    m_vinculos = new pessoas::TFrameVinculosPessoa;
    m_vinculos->CarregaSomenteVisivel();
    ui->ScrollVinculos->setWidget(m_vinculos);

    ui->DBComboBoxConceito->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("FF"),
                                      QStringLiteral("NI")});
    // Accepts digits and the decimal comma only, so a sign, a letter or a point can't be typed. An
    // empty box also matches, which lets the frequency be left out.
    ui->DBEditFrequencia->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,]*")), ui->DBEditFrequencia));
    // Applies the grade and situation rules while the user edits. Both handlers write to the
    // fields they watch, so m_mudando makes this ignore their own writes; without it, a grade that
    // sets the situation would start SituacaoMudou, which could clear the grade just entered.
    connect(m_fonteHistorico, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (m_mudando || !editando(QueryHistorico))
            return;
        const QString nome = QueryHistorico.field(campo).name();
        // Names are compared without regard to case, so the match doesn't depend on how the data
        // set spells its columns.
        if (nome.compare(kConceito, Qt::CaseInsensitive) == 0)
            ConceitoMudou();
        else if (nome.compare(kRelacao, Qt::CaseInsensitive) == 0)
            SituacaoMudou();
    });
    connect(ui->BotaoAtividade, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheAtividade(); }));
    connect(ui->BotaoPeriodo, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolhePeriodo(); }));
    connect(ui->BotaoTurma, &QAbstractButton::clicked, this,
            ui::reporting([this] { EscolheTurma(); }));

    // The class of a stored enrolment is its key: it is chosen only for a new one.
    DeclaraAbas(
        ui->PageControl,
        {{.pagina = ui->TabSheetPessoal, .dataSet = &QueryPessoa, .codigo = kAplicacao},
         {.pagina = ui->TabSheetVinculo, .dataSet = &QueryPessoa, .codigo = kAplicacao},
         {.pagina = ui->TabSheetHistorico,
          .dataSet = &QueryHistorico,
          .codigo = kAplicacao,
          .emEdicao = {ui->DBComboBoxConceito, ui->DBLookupComboBoxSituacao, ui->DBEditFrequencia},
          .emInclusao = {ui->BotaoAtividade, ui->BotaoPeriodo, ui->BotaoTurma},
          .navegando = {ui->GridHistorico}}},
        u8("Não é possível trocar de aba em modo de edição!"));
    SetIDENTIFICACAO(kAplicacao);
    // The window starts on the person's data. Alteracao, Exclusao and Salvamento apply the class
    // rules only while the active data set is QueryHistorico.
    SetDataSetAtivo(&QueryPessoa);
    FormCreate();
}

// Defined here because destroying the unique_ptr needs the complete Ui type, which comes from the
// generated header included above.
TFormAlunoOutroPrograma::~TFormAlunoOutroPrograma() = default;

bool TFormAlunoOutroPrograma::escopoTotal() const
{
    return usuario().EscopoTotal;
}

// Shows the student held in CodPessoaAluno and NrSeqAlunoCursoPGAluno, which the caller must have
// set. It can be called again on an open window to change student, so the person query is closed
// before its parameter changes.
void TFormAlunoOutroPrograma::Carrega()
{
    QueryPessoa.close();
    QueryPessoa.setParam(kCodPessoa, CodPessoaAluno);
    QueryPessoa.open();
    m_vinculos->SetDataSource(m_fontePessoa);
    m_vinculos->SetDataField(kCodPessoa);
    // The list of situations doesn't depend on the student, so it is opened once and kept for
    // later calls.
    if (!QueryTipoRelacao.isActive())
        QueryTipoRelacao.open();
    AbreHistorico();
    // The name comes from the person's row, so the title can be built only after QueryPessoa is
    // open.
    setWindowTitle(QStringLiteral("%1: %2 - %3")
                       .arg(kTituloJanela)
                       .arg(CodPessoaAluno)
                       .arg(QueryPessoa.field(QStringLiteral("NomePessoa")).asString()));
    MostraPagina(ui->TabSheetPessoal);
}

// Reads the enrolments of the current student again. Carrega uses it to change student, and
// Salvamento to refresh the joined columns, such as the situation's name, that a saved row doesn't
// update by itself.
void TFormAlunoOutroPrograma::AbreHistorico()
{
    db::QueryDataSet& q = QueryHistorico;
    // A reread would replace the rows beneath an unfinished edit, so the list is left alone while
    // one is open.
    if (editando(q))
        return;
    // Taken before the reread: afterwards the query is active, the test would always be false and
    // the grid's columns would never be set up.
    const bool primeira = !q.isActive();
    q.setParam(kCodPessoa, CodPessoaAluno);
    q.setParam(kNrSeq, NrSeqAlunoCursoPGAluno);
    releParametros(q);
    if (primeira)
        cursos::MostraColunas(ui->GridHistorico, {{"PeriodoExtenso", "Periodo"},
                                                  {"SiglaAtividadeEnsino", "Sigla"},
                                                  {"NomeAtividadeEnsino", "Atividade"},
                                                  {"CodTurma", "Turma"},
                                                  {"Conceito", "Conceito"},
                                                  {"DenominacaoTipoRelacao", "Situação"},
                                                  {"Frequencia", "Frequencia"}});
    // A student's few enrolments: the columns fit them each time.
    ui->GridHistorico->resizeColumnsToContents();
}

void TFormAlunoOutroPrograma::FormActivate()
{
    SetIDENTIFICACAO(kAplicacao);
    // Returning to the window shows the personal page, except during an edit, when the user stays
    // on the row being changed.
    if (!editando(QueryHistorico))
        MostraPagina(ui->TabSheetPessoal);
}

// Adjusts buttons and the frequency box after a state change. The base call comes first so that
// the button set chosen here is the last one applied.
void TFormAlunoOutroPrograma::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    // The person's pages are only read: searching another student is all.
    if (ui && ui->PageControl->currentWidget() != ui->TabSheetHistorico)
        Estado_dos_Botoes({.localizar = Botao::Liga});
    // Beginning an edit doesn't move to another row, so afterScroll can't be relied on to open the
    // frequency box. It is set here from the current situation: with situation 5 it stays locked,
    // with situation 6 it opens.
    if (ui && estado != EstadoForm::Navegando)
        TravaFrequencia(
            kSemFrequenciaOutroPrograma.contains(QueryHistorico.field(kRelacao).asInteger()));
}

// Searching for another student closes this window and starts the opening action again from the
// beginning. If the close is refused, nothing else happens.
void TFormAlunoOutroPrograma::Localiza()
{
    // Fetched before the close, and captured by value below, so that the delayed call uses nothing
    // of this window, which may be gone by then.
    frame::BarraRegistro* barra = contexto().barra;
    if (!close())
        return;
    // The action asks for another student and opens the window again.
    if (barra)
        QTimer::singleShot(
            0, [barra] { barra->Aciona(QStringLiteral("ActionAlunoMatricOutroPrograma")); });
}

// Passing false doesn't by itself open the box: it is enabled only when the history is also being
// edited. Callers can therefore pass just the situation's rule, whatever the state of the window.
void TFormAlunoOutroPrograma::TravaFrequencia(bool trava)
{
    const bool edita = editando(QueryHistorico) && !trava;
    ui->DBEditFrequencia->setEnabled(edita);
}

// Asks whether the class of the current enrolment is closed; Alteracao, Exclusao and Salvamento
// stop when it is. The values come from the row as it now stands, so for a new enrolment it is the
// class just chosen that is tested.
bool TFormAlunoOutroPrograma::TurmaFechada()
{
    db::DataSet& q = QueryHistorico;
    // With no current row or no class chosen there is nothing to look up, and the answer is false.
    // An empty list still counts when a row is being inserted, since its first enrolment already
    // has field values.
    if (!q.isActive() || (q.isEmpty() && !editando(q)) || q.field(kTurma).isNull())
        return false;
    frame::TDados dados;
    dados.setConnectionName(Conexao().connectionName());
    return dados.TurmaFechada(q.field(kTurma).asString(), q.field(kPeriodo).asInteger(),
                              q.field(kNrSeqTurma).asInteger(), q.field(kAtividade).asInteger());
}

// An enrolment in a closed class can't be put into edit. The other pages go straight to the base
// behaviour.
void TFormAlunoOutroPrograma::Alteracao()
{
    if (DataSetAtivo() == &QueryHistorico && TurmaFechada())
        return;
    TFormAncestral::Alteracao();
}

// Deletion follows the same closed-class rule as Alteracao, tested before the base class begins
// the delete.
void TFormAlunoOutroPrograma::Exclusao()
{
    if (DataSetAtivo() == &QueryHistorico && TurmaFechada())
        return;
    TFormAncestral::Exclusao();
}

// Saves the enrolment being edited; any other case is left to the base class. A closed class or a
// failed check returns before the base save, so the row stays in edit with what the user entered.
void TFormAlunoOutroPrograma::Salvamento()
{
    db::DataSet& q = QueryHistorico;
    if (DataSetAtivo() != &q || !editando(q)) {
        TFormAncestral::Salvamento();
        return;
    }
    // Has to come before the checks, because TurmaFechada and Consiste read the row's fields and
    // not the widgets.
    ConfirmaEdicaoCorrente();
    // Tested again although Alteracao already did so: a new enrolment doesn't pass through
    // Alteracao, and its class is known only now.
    if (TurmaFechada())
        return;
    q.field(kCodPessoa).setValue(CodPessoaAluno);
    if (!Consiste())
        return;
    TFormAncestral::Salvamento();
    // The situation's name of the saved row.
    AbreHistorico();
}

// Checks the row before it is saved and fills in a missing situation. It doesn't stop at the first
// failure: each one gives its own warning and clears passou, so an empty new row produces warnings
// for activity, period and class in one attempt.
bool TFormAlunoOutroPrograma::Consiste()
{
    db::DataSet& q = QueryHistorico;
    bool passou = true;
    for (const auto& [campo, texto] : {std::pair{kAtividade, "Selecione uma Atividade de Ensino!"},
                                       std::pair{kPeriodo, "Selecione um Periodo Letivo!"},
                                       std::pair{kTurma, "Selecione uma Turma!"}}) {
        if (q.field(campo).asString().trimmed().isEmpty()) {
            avisa(u8(texto));
            passou = false;
        }
    }
    // The class's offer can be looked up only when a class is given; its absence was reported
    // above.
    if (!q.field(kTurma).isNull()) {
        const matricula::OfertaTurma oferta = matricula::LeOfertaTurma(
            Conexao(), q.field(kAtividade).value(), q.field(kPeriodo).value(),
            q.field(kTurma).value(), q.field(kNrSeqTurma).value());
        // A full class refuses new enrolments only. An enrolment already stored there can still be
        // edited, for example to enter its grade.
        if (q.state() == db::DataSetState::Insert && oferta.lotada()) {
            avisa(QStringLiteral("Turma sem Vagas!"));
            passou = false;
        }
        if (oferta.cancelada && kNaoEmTurmaCancelada.contains(q.field(kRelacao).asInteger())) {
            avisa(u8("Situação do aluno não compativel com turma cancelada!"));
            passou = false;
        }
    }
    // Blanks count as no grade, here and in the approved or failed check below.
    const bool semConceito = q.field(kConceito).asString().trimmed().isEmpty();
    // A row with neither situation nor grade is taken as enrolled. With a grade present that
    // default would contradict it, so the user has to choose the situation.
    if (q.field(kRelacao).isNull()) {
        if (semConceito) {
            // Keeps the write from being handled as a user's change of situation, which would
            // start SituacaoMudou in the middle of the check.
            m_mudando = true;
            q.field(kRelacao).setValue(kMatriculado);
            m_mudando = false;
        } else {
            avisa(u8("Campo Situação deve ser preenchido!"));
            passou = false;
        }
    }
    // Read after the default above, so that a situation just filled in is the one tested. Approved
    // and failed both require a grade.
    const int relacao = q.field(kRelacao).asInteger();
    if ((relacao == matricula::kAprovado || relacao == matricula::kReprovado) && semConceito) {
        avisa(u8("Campo Conceito deve ser preenchido!"));
        passou = false;
    }
    return passou;
}

// A grade decides the situation: the one matching it is written to the row. A result of 0 means
// that no situation follows from the grade, and the current one is kept.
void TFormAlunoOutroPrograma::ConceitoMudou()
{
    db::DataSet& q = QueryHistorico;
    const QString conceito = q.field(kConceito).asString();
    m_mudando = true;
    if (const int situacao = matricula::SituacaoDoConceito(conceito))
        q.field(kRelacao).setValue(situacao);
    m_mudando = false;
}

// Makes grade and frequency agree with the situation chosen. Situation 6 clears the grade and
// opens the frequency; situation 8 clears both and locks the frequency. For a situation in neither
// list, the current grade decides whether it is accepted.
void TFormAlunoOutroPrograma::SituacaoMudou()
{
    db::DataSet& q = QueryHistorico;
    const int situacao = q.field(kRelacao).asInteger();
    const QString conceito = q.field(kConceito).asString();
    m_mudando = true;
    if (kSemConceitoOutroPrograma.contains(situacao)) {
        q.field(kConceito).clear();
        TravaFrequencia(false);
    } else if (kSemFrequenciaOutroPrograma.contains(situacao)) {
        q.field(kConceito).clear();
        q.field(kFrequencia).clear();
        TravaFrequencia(true);
    } else if (const int corrigida = turma::SituacaoCorrigida(situacao, conceito)) {
        q.field(kRelacao).setValue(corrigida);
        avisa(matricula::kConceitoNaoCorresponde);
        TravaFrequencia(false);
    }
    m_mudando = false;
}

// Chooses the activity of the enrolment being edited. It is the first of three dependent choices:
// EscolhePeriodo needs the activity, and EscolheTurma needs both activity and period.
void TFormAlunoOutroPrograma::EscolheAtividade()
{
    db::DataSet& q = QueryHistorico;
    if (!editando(q))
        return;
    using localiza::Campo;
    // Only activities with at least one row in HISTORICOTURMA are listed. The period and class
    // searches read that same table, so an activity without classes would lead to empty lists
    // there.
    QString onde = QStringLiteral("where A.CodNivelCurso = 2 and exists (select 1 from "
                                  "HISTORICOTURMA T where T.CodAtividadeEnsino = "
                                  "A.CodAtividadeEnsino)");
    // A limited user must satisfy two conditions: the activity's unit is in the scope of the group
    // logged in with, and it is among the units where the user has rights to this application.
    if (!escopoTotal())
        onde +=
            QStringLiteral(" and exists (select 1 from ADMINI.escopo_usuario E where E.CodPessoa = "
                           "CAST(:Usuario AS INTEGER) and E.cd_grupo = CAST(:Grupo AS INTEGER) and "
                           "E.CodOrgao = A.CodOrgao) and A.CodOrgao in (%1)")
                .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0170"))));
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaAtividadeOutroPrograma", "Selecione a Atividade de Ensino",
        {QStringLiteral("select distinct A.SiglaAtividadeEnsino, A.NomeAtividadeEnsino, "
                        "A.CodAtividadeEnsino"),
         QStringLiteral("from ATIVIDADEENSINO A"), onde,
         QStringLiteral("order by A.NomeAtividadeEnsino")},
        {Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("A.SiglaAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("NomeAtividadeEnsino", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("A.NomeAtividadeEnsino")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("A.CodAtividadeEnsino")});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Usuario"), usuario().CodPessoa.toLongLong()},
                                      {QStringLiteral("Grupo"), usuario().Grupo}});
    d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaAtividade(q, escolha); });
}

// Offers the periods in which the chosen activity has classes, latest code first. Several classes
// in one period would repeat it, hence the distinct.
void TFormAlunoOutroPrograma::EscolhePeriodo()
{
    db::DataSet& q = QueryHistorico;
    if (q.field(kAtividade).isNull()) {
        avisa(u8("É necessário selecionar uma atividade de ensino antes!"));
        return;
    }
    if (!editando(q))
        return;
    using localiza::Campo;
    // Builds the period's label: year 2020, order 1 and type "Semestre" give "2020/1 - Semestre".
    // The coalesce matters because joining a null would make the whole label null. The same
    // expression is used for the selected column and for searching on it, so the two always agree.
    const QString nome = QStringLiteral(
        "CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(P.OrdemPeriodo AS VARCHAR(4)) || ' - ' "
        "|| coalesce(TP.DenominacaoTipoPeriodo, '')");
    // A student enrolled in the activity once is offered no period of it.
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPeriodoOutroPrograma", "Selecione o Período Letivo",
        {QStringLiteral("select distinct %1 as Periodo, P.CodPeriodoLetivo").arg(nome),
         QStringLiteral("from HISTORICOTURMA T join PERIODOLETIVO P on P.CodPeriodoLetivo = "
                        "T.PeriodoLetivoValidade left join TIPOPERIODO TP on TP.CodTipoPeriodo = "
                        "P.CodTipoPeriodo"),
         QStringLiteral("where T.CodAtividadeEnsino = :Atividade and not exists (select 1 from "
                        "HISTORICOMATRICULATURMAPG H where H.CodPessoa = :Pessoa and "
                        "H.CodAtividadeEnsino = :Atividade)"),
         QStringLiteral("order by P.CodPeriodoLetivo desc")},
        {Campo("Periodo", "Periodo")
             .tipo("VARCHAR(90)")
             .largura(200)
             .sql(nome)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodPeriodoLetivo", "PeriodoLetivo")
             .tipo("INTEGER")
             .largura(80)
             .sql("P.CodPeriodoLetivo")
             .visivel()});
    // One value serves both uses of :Atividade, in the outer filter and in the subquery on
    // existing enrolments.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()},
                                      {QStringLiteral("Pessoa"), CodPessoaAluno}});
    d->Escolhe([&q](db::DataSet& escolha) {
        matricula::PeriodoEscolhido(q, escolha.field(QStringLiteral("CodPeriodoLetivo")).value(),
                                    escolha.field(QStringLiteral("Periodo")).value());
    });
}

// Lists the classes of the chosen activity and period, ordered by code and sequence.
void TFormAlunoOutroPrograma::EscolheTurma()
{
    db::DataSet& q = QueryHistorico;
    // Classes belong to an activity's period: both come first.
    if (q.field(kAtividade).isNull()) {
        avisa(u8("É necessário selecionar uma atividade de ensino antes!"));
        return;
    }
    if (q.field(kPeriodo).isNull()) {
        avisa(QStringLiteral("Selecione um Periodo Letivo!"));
        return;
    }
    if (!editando(q))
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaTurmaOutroPrograma", "Selecione a Turma",
        {QStringLiteral("select T.CodTurma, T.NrSeqTurma"), QStringLiteral("from HISTORICOTURMA T"),
         QStringLiteral("where T.CodAtividadeEnsino = :Atividade and "
                        "T.PeriodoLetivoValidade = :Periodo"),
         QStringLiteral("order by T.CodTurma, T.NrSeqTurma")},
        {Campo("CodTurma", "CodTurma")
             .tipo("VARCHAR(2)")
             .largura(60)
             .sql("T.CodTurma")
             .visivel()
             .consulta()
             .atual(),
         Campo("NrSeqTurma", "NrSeqTurma")
             .tipo("INTEGER")
             .largura(60)
             .sql("T.NrSeqTurma")
             .visivel()});
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()},
                                      {QStringLiteral("Periodo"), q.field(kPeriodo).value()}});
    // Code and sequence are copied together because both are part of the enrolment's key; one
    // class code can occur with several sequences.
    d->Escolhe([&q](db::DataSet& escolha) {
        q.field(kTurma).setValue(escolha.field(kTurma).value());
        q.field(kNrSeqTurma).setValue(escolha.field(kNrSeqTurma).value());
    });
}

// One cached change of an enrolment, inside the window's save or delete
// transaction: a deleted enrolment takes its course-history rows first.
db::UpdateAction TFormAlunoOutroPrograma::Aplica(db::DataSet& q, db::UpdateKind tipo)
{
    // Old values are used because they identify the enrolment as it is stored, which is what the
    // dependent rows refer to.
    if (tipo == db::UpdateKind::Delete)
        matricula::ExcluiHistoricoDaTurma(Conexao(), q.field(kCodPessoa).oldValue(),
                                          q.field(kAtividade).oldValue(),
                                          q.field(kPeriodo).oldValue(), q.field(kTurma).oldValue(),
                                          q.field(kNrSeqTurma).oldValue());
    // Insert, update and delete all go through the UpdateSql set in the constructor. Returning
    // Applied tells the data set that this row has been written.
    q.applyUpdateObject(tipo);
    return db::UpdateAction::Applied;
}

namespace {

// The column read from the row chosen in the program search. It is the unit's code, although the
// same row also has CodPrograma, because the student search filters by unit.
const QString kPrograma = QStringLiteral("CodOrgao");

// The program (its unit) the user works on: a user of one unit other than
// the university's works on it; the others choose. None when cancelled.
qlonglong UnidadeDeTrabalho(frame::TFormPrincipal& principal)
{
    const frame::Usuario& u = principal.usuario;
    if (u.UnicoOrgao)
        return u.CodOrgaoTrabalho;
    const frame::Contexto contexto = principal.contexto();
    const QList<frame::EscopoOrgao> escopos =
        frame::escopoUsuario(contexto.db, u.CodPessoa, u.Grupo);
    // Only the first scope entry is examined; unit 1 there marks a user of the university itself,
    // who gets a different message and no restriction to the listed scope units.
    const bool daUniversidade = !escopos.isEmpty() && escopos.first().CodOrgao == 1;
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, PP.CodPrograma, O.SiglaOrgao, "
                                   "O.CodOrgao, O.NomeConsulta"),
                    QStringLiteral("FROM PROGRAMAPG PP, ADMINI.ORGAO O"),
                    QStringLiteral("WHERE O.CodOrgao = PP.CodOrgao")};
    // This rights filter is independent of the scope list added further down. A limited user
    // outside the university gets both, and a program must satisfy the two.
    if (!u.EscopoTotal)
        sql << QStringLiteral("AND O.CodOrgao IN (%1)")
                   .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0170"))));
    if (daUniversidade) {
        msg().information(u8("Usuário Qorva, selecione o\nprograma sobre o qual esta "
                             "trabalhando!"));
    } else {
        msg().information(u8("Usuário vinculado a mais de um programa, selecione o\nprograma "
                             "sobre o qual esta trabalhando!"));
        // The units of the user's scope, codes read from the scope table.
        QStringList unidades;
        for (const frame::EscopoOrgao& e : escopos)
            unidades << QString::number(e.CodOrgao);
        // Scope units 12 and 15 give "IN (12,15)". An empty scope gives "IN (0)", since an empty
        // list in parentheses would not be valid SQL.
        sql << QStringLiteral("AND O.CodOrgao IN (%1)")
                   .arg(unidades.isEmpty() ? QStringLiteral("0") : unidades.join(u','));
    }
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    // The shared definition supplies the search's columns, and its statement is replaced by the
    // one built here. The ORDER BY is appended last because the filters before it are optional.
    localiza::DefinicaoLocaliza definicao = cursos::DefinicaoLocalizaProgramaPG();
    definicao.SQL = sql;
    definicao.Opcoes |= localiza::olCarregarAoAbrir;
    auto d =
        localiza::CriaPesquisa(contexto.db, &principal, "LocalizaProgramaPGInicial", definicao);
    // Stays 0 when the user chooses nothing, which the caller takes as a cancelled search.
    qlonglong unidade = 0;
    d->Escolhe([&](db::DataSet& escolha) { unidade = escolha.field(kPrograma).asInteger(); });
    return unidade;
}

} // namespace

// Entry point of the window, also started again by Localiza. Cancelling either search ends it
// before any window is created or changed.
void ActionAlunoMatricOutroPrograma(frame::TFormPrincipal& principal)
{
    const qlonglong unidade = UnidadeDeTrabalho(principal);
    if (unidade == 0)
        return;
    const frame::Contexto contexto = principal.contexto();
    const bool escopoTotal = principal.usuario.EscopoTotal;
    // Students of courses of other units (never the university's own) with
    // enrolments in classes of the unit worked on.
    QStringList sql{
        QStringLiteral("SELECT DISTINCT P.NomePessoa, AC.NrSeqAlunoCursoPG, P.NomeConsulta, "
                       "P.CodPessoa, P.CPF, P.NomeMae, P.DataNascimento, QC.NomeCurso"),
        QStringLiteral("FROM ALUNOCURSOPG AC JOIN ADMINI.v_PESSOA P ON P.CodPessoa = "
                       "AC.CodPessoa JOIN CURSOPG CPG ON CPG.CodCurso = AC.CodCurso JOIN "
                       "CURSOQORVA QC ON QC.CodCurso = AC.CodCurso"),
        QStringLiteral("WHERE CPG.CodOrgao <> 1 AND CPG.CodOrgao <> CAST(:Unidade AS INTEGER) AND "
                       "EXISTS (SELECT 1 FROM HISTORICOMATRICULATURMAPG H JOIN ATIVIDADEENSINO A "
                       "ON A.CodAtividadeEnsino = H.CodAtividadeEnsino WHERE H.CodPessoa = "
                       "AC.CodPessoa AND H.NrSeqAlunoCursoPG = AC.NrSeqAlunoCursoPG AND "
                       "A.CodOrgao = CAST(:Unidade AS INTEGER))")};
    // The condition tests the unit worked on, not a column of the row, so it works for the whole
    // list: without rights to that unit, no student is found.
    if (!escopoTotal)
        sql << QStringLiteral("AND CAST(:Unidade AS INTEGER) IN (%1)")
                   .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0170"))));
    sql << QStringLiteral("ORDER BY P.NomeConsulta");
    localiza::DefinicaoLocaliza definicao = pessoas::DefinicaoPesquisaPessoa(sql, true);
    // A person with several courses appears once for each link, so the link number and the course
    // are shown to tell those rows apart.
    definicao.CamposDeConsulta.AdicionaCampo(localiza::Campo("NrSeqAlunoCursoPG", "Vínculo")
                                                 .tipo("INTEGER")
                                                 .largura(50)
                                                 .sql("AC.NrSeqAlunoCursoPG")
                                                 .visivel());
    definicao.CamposDeConsulta.AdicionaCampo(localiza::Campo("NomeCurso", "Curso")
                                                 .tipo("VARCHAR(72)")
                                                 .largura(250)
                                                 .sql("QC.NomeCurso")
                                                 .visivel());
    auto d = localiza::CriaPesquisa(contexto.db, &principal, "LocalizaPessoaOutro", definicao);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Unidade"), unidade}});
    qlonglong pessoa = 0;
    qlonglong vinculo = 0;
    // Person and link are taken from the same row: the link number selects which of the person's
    // courses the enrolments belong to.
    d->Escolhe([&](db::DataSet& escolha) {
        pessoa = escolha.field(kCodPessoa).asInteger();
        vinculo = escolha.field(kNrSeq).asInteger();
    });
    if (pessoa == 0)
        return;
    TFormAlunoOutroPrograma* janela = nullptr;
    principal.CriaJanela(janela);
    if (!janela)
        return;
    // A window open on another student is reused only when nothing is being edited.
    if (editando(janela->QueryHistorico))
        return;
    // Both values are set before Carrega, which uses them as query parameters. Changing them
    // during an edit would make Salvamento write the new person's code into the previous student's
    // row, which the test above prevents.
    janela->CodPessoaAluno = pessoa;
    janela->NrSeqAlunoCursoPGAluno = vinculo;
    janela->Carrega();
    janela->show();
}

} // namespace alunos
