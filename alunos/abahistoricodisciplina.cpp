/*
 * Shows, edits and checks a student's class enrolments of one enrolment row, for the special,
 * post-doctoral and sandwich windows, whose differences hang on the TipoAlunoDisciplina given at
 * construction. The constructor builds the query text and wires the events; Abre then binds the
 * student and rereads the rows. During an edit the choosers fill activity, period and class in
 * that order, and field changes run through handlers that keep grade, situation and attendance in
 * step. Those handlers write fields themselves, so m_mudando keeps their writes from calling them
 * again. Consiste gives the final verdict before a save, and m_frequenciaRecusada carries a
 * refused attendance over to it.
 */
#include "alunos/abahistoricodisciplina.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/pesquisasturma.h"
#include "alunos/regrasturma.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/diversasutils.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "ui_abahistoricodisciplina.h"

#include <QToolButton>

namespace alunos {

namespace {

// Situations whose student took the class to its end or is taking it.
const QList<int> kComFrequencia = {1, 2, 3, 6, 7};

// The row's activity name: the special window names the class's subtitle too.
QString nomeAtividade(TipoAlunoDisciplina tipo)
{
    if (tipo != TipoAlunoDisciplina::Especial)
        return QStringLiteral("AE.NomeAtividadeEnsino");
    // The case expression avoids joining a null subtitle, since || with null gives null in
    // standard SQL and would wipe out the whole name. A class "Seminar" with subtitle "Optics"
    // reads "Seminar - Optics"; without a subtitle it stays "Seminar".
    return QStringLiteral("AE.NomeAtividadeEnsino || case when T.SubTitulo is null or "
                          "T.SubTitulo = '' then '' else ' - ' || T.SubTitulo end");
}

// Which rows the tab lists: the sandwich window every class of the person's
// sandwich enrolment rows, the others those of the current row.
QString linhasListadas(TipoAlunoDisciplina tipo)
{
    // This clause brings a second parameter into the query, which the sandwich clause lacks. The
    // constructor and Abre therefore bind it under the same test on the type, and the three places
    // must change together.
    if (tipo != TipoAlunoDisciplina::Sanduiche)
        return QStringLiteral("HT.NrSeqAlunoDisciplinaPG = :NrSeqAlunoDisciplinaPG");
    return QStringLiteral("HT.NrSeqAlunoDisciplinaPG in (select M.NrSeqAlunoDisciplinaPG from "
                          "ALUNODISCIPLINAPG M where M.CodPessoa = HT.CodPessoa and "
                          "M.CodTipoVinculo = '5')");
}

} // namespace

TAbaHistoricoDisciplina::TAbaHistoricoDisciplina(const frame::Contexto& contexto,
                                                 TipoAlunoDisciplina tipo, QWidget* parent)
    : TAbaMatriculaDisciplina(tipo, parent), ui(std::make_unique<Ui::TAbaHistoricoDisciplina>()),
      QueryHistorico(contexto.db), m_contexto(contexto), m_situacoes(contexto.db)
{
    setObjectName(QStringLiteral("TAbaHistoricoDisciplina"));
    ui->setupUi(this);
    const bool posDoutorado = tipo == TipoAlunoDisciplina::PosDoutorado;
    // SituacaoMudou tests m_semConceito first, so a situation put in both lists would lose its
    // grade but keep its attendance.
    m_semConceito = {1, 6, 7};
    // In the post-doctoral window situations 8 and 10 leave grade and attendance as they are; in
    // the other two windows they clear both.
    m_semFrequencia = posDoutorado ? QList<int>{4, 5} : QList<int>{4, 5, 8, 10};
    db::QueryDataSet& q = QueryHistorico;
    // The period text is cut from the number's digits: 202401 becomes "2024/01". HISTORICOTURMA is
    // left-joined so that an enrolment without a matching class record still shows, with no
    // subtitle. Both placeholders are filled by a single arg call, which does not search the
    // inserted SQL for further markers.
    q.setSql(QStringLiteral(
                 "select HT.*, %1 as NomeAtividadeEnsino, AE.SiglaAtividadeEnsino, "
                 "substr(CAST(HT.PeriodoLetivoValidade AS VARCHAR(7)), 1, 4) || '/' || "
                 "substr(CAST(HT.PeriodoLetivoValidade AS VARCHAR(7)), 5, 2) as PeriodoExtenso "
                 "from HISTORICOMATRICULATURMAPG HT "
                 "join ATIVIDADEENSINO AE on AE.CodAtividadeEnsino = HT.CodAtividadeEnsino "
                 "left join HISTORICOTURMA T on T.CodAtividadeEnsino = HT.CodAtividadeEnsino and "
                 "T.PeriodoLetivoValidade = HT.PeriodoLetivoValidade and T.CodTurma = HT.CodTurma "
                 "and T.NrSeqTurma = HT.NrSeqTurma "
                 "where HT.CodPessoa = :CodPessoa and %2 "
                 "order by HT.PeriodoLetivoValidade desc, AE.SiglaAtividadeEnsino, HT.CodTurma, "
                 "HT.NrSeqTurma")
                 .arg(nomeAtividade(tipo), linhasListadas(tipo)));
    // The key names the person and the class, not the enrolment row. NrSeqAlunoDisciplinaPG is
    // therefore an ordinary updatable column below.
    const QStringList chave = {kCodPessoa, kAtividade, kTurma, kNrSeqTurma, kPeriodo};
    q.setCachedUpdates(true);
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // Columns that come from the joins or are computed, such as PeriodoExtenso, stay off this list
    // because the enrolment table does not hold them. A new editable field has to be added here to
    // be written.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORICOMATRICULATURMAPG"), chave,
        {kConceito, QStringLiteral("NrProcessoJudicial"), kRelacao,
         QStringLiteral("CodTipoAutorizacao"), kFrequencia, kNrSeqDisciplina,
         QStringLiteral("CodTipoVaga")}));
    // Zero holds the place until Abre binds the real student.
    q.setParam(kCodPessoa, 0);
    if (tipo != TipoAlunoDisciplina::Sanduiche)
        q.setParam(kNrSeqDisciplina, 0);
    // A new row belongs to the enrolment on show, even in the sandwich window, where the list
    // itself spans several enrolment rows of the person.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Matricula().CodPessoa);
        d.field(kNrSeqDisciplina).setValue(Matricula().NrSeqAlunoDisciplinaPG);
        d.field(kRelacao).setValue(turma::kMatriculado);
        d.field(QStringLiteral("CodTipoVaga")).setValue(turma::kVagaRegular);
    };
    // Runs on each post, whatever control the value came from. An attendance of 87.456 is kept as
    // 87.46, and a grade made of blanks becomes null, so later null tests see it as absent.
    q.events().beforePost = [](db::DataSet& d) {
        const db::Field f = d.field(kFrequencia);
        if (!f.isNull())
            f.setValue(QVariant::fromValue(f.asDecimal().rounded(2)));
        if (d.field(kConceito).asString().trimmed().isEmpty())
            d.field(kConceito).clear();
    };
    // Sets the attendance lock for the row just reached: situation 2 unlocks it, 4 locks it.
    // Situation 8 is named by itself because the post-doctoral m_semFrequencia leaves it out. A
    // situation in none of these lists leaves the lock as it was.
    q.events().afterScroll = [this](db::DataSet& d) {
        const int situacao = d.field(kRelacao).asInteger();
        if (kComFrequencia.contains(situacao) || m_semFrequencia.contains(situacao) ||
            situacao == 8)
            TravaFrequencia(!kComFrequencia.contains(situacao));
    };
    // The refusal belonged to the abandoned edit; left set, it would block the save of the next
    // one. Passing false does not open the field by itself, since TravaFrequencia also asks
    // whether the row is being edited.
    q.events().afterCancel = [this](db::DataSet&) {
        m_frequenciaRecusada = false;
        TravaFrequencia(false);
    };
    m_situacoes.setSql(QStringLiteral("select TipoRelacao, DenominacaoTipoRelacao from "
                                      "TIPORELACAO order by TipoRelacao"));
    auto* situacoes = new ui::DataSource(&m_situacoes, this);
    situacoes->setObjectName(QStringLiteral("DataSourceTipoRelacaoDisciplina"));
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceHistoricoDisciplina"));
    m_fonte->setAutoEdit(false);
    ui->GridHistorico->setDataSource(m_fonte);
    ui::bindControls(*this);
    turma::PreparaConceitoEFrequencia(ui->ComboConceito, ui->EditFrequencia);
    ui->LabelPercento->setVisible(tipo == TipoAlunoDisciplina::Sanduiche);
    // Changes made while browsing, or by the handlers themselves, stop at this test. Field names
    // are compared without regard to case, so the case in which the database returns its column
    // names does not matter.
    connect(m_fonte, &ui::DataSource::fieldChanged, this, [this](int campo) {
        if (m_mudando || !editando(QueryHistorico))
            return;
        const QString nome = QueryHistorico.field(campo).name();
        if (nome.compare(kConceito, Qt::CaseInsensitive) == 0)
            ConceitoMudou();
        else if (nome.compare(kRelacao, Qt::CaseInsensitive) == 0)
            SituacaoMudou();
        else if (nome.compare(kFrequencia, Qt::CaseInsensitive) == 0)
            FrequenciaMudou();
    });
    // Pairs each button with its chooser. The capture is written passo = passo because C++17 does
    // not let a lambda capture a structured binding by its plain name.
    for (const auto& [botao, passo] :
         {std::pair{ui->BotaoAtividade, &TAbaHistoricoDisciplina::EscolheAtividade},
          std::pair{ui->BotaoPeriodoTurma, &TAbaHistoricoDisciplina::EscolhePeriodo},
          std::pair{ui->BotaoTurma, &TAbaHistoricoDisciplina::EscolheTurma}})
        connect(botao, &QToolButton::clicked, this,
                ui::reporting([this, passo = passo] { (this->*passo)(); }));
    // The situation list has no parameters, so one opening serves every student shown later.
    m_situacoes.open();
}

TAbaHistoricoDisciplina::~TAbaHistoricoDisciplina() = default;

// The code picks the rights of the record part in Parte and also limits the units offered by
// EscolheAtividade, so a change here moves both.
QString TAbaHistoricoDisciplina::Codigo() const
{
    switch (Tipo()) {
    case TipoAlunoDisciplina::Especial:
        return QStringLiteral("pg0111");
    case TipoAlunoDisciplina::PosDoutorado:
        return QStringLiteral("pg0236");
    case TipoAlunoDisciplina::Sanduiche:
        break;
    }
    return QStringLiteral("pg0197");
}

void TAbaHistoricoDisciplina::MostraMatricula(const MatriculaDisciplina& matricula,
                                              frame::EstadoForm estado,
                                              const frame::Direitos& direitos)
{
    // Compared before the base call, after which Matricula() may already be the new enrolment and
    // no difference would be found.
    const bool outra = matricula.CodPessoa != Matricula().CodPessoa ||
                       matricula.NrSeqAlunoDisciplinaPG != Matricula().NrSeqAlunoDisciplinaPG;
    TAbaMatriculaDisciplina::MostraMatricula(matricula, estado, direitos);
    // A hidden tab does not query here. Its rows are read when it is shown, through the aoMostrar
    // step given in Parte.
    if (outra && isVisible())
        Abre();
}

// Hands the window what it needs to drive the page: the data set, the rights code, the controls
// for editing and for browsing, and Abre as the step on showing. EditFrequencia is listed with the
// edit controls, yet TravaFrequencia can still close it for a given situation.
frame::ParteRegistro TAbaHistoricoDisciplina::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryHistorico,
            .codigo = Codigo(),
            .emEdicao = {ui->BotaoAtividade, ui->BotaoPeriodoTurma, ui->BotaoTurma,
                         ui->ComboConceito, ui->ComboSituacao, ui->EditFrequencia},
            .navegando = {ui->GridHistorico},
            .aoMostrar = [this] { Abre(); }};
}

void TAbaHistoricoDisciplina::Abre()
{
    db::QueryDataSet& q = QueryHistorico;
    // Rereading now would throw away the row being typed, so a call during an edit leaves
    // everything as it is.
    if (editando(q))
        return;
    // With cached updates, rows can be posted and still not written. They belong to the earlier
    // reading and are dropped before the parameters change.
    if (q.updatesPending())
        q.cancelUpdates();
    q.setParam(kCodPessoa, Matricula().CodPessoa);
    if (Tipo() != TipoAlunoDisciplina::Sanduiche)
        q.setParam(kNrSeqDisciplina, Matricula().NrSeqAlunoDisciplinaPG);
    releParametros(q);
    // The sandwich grid goes without the activity's short code; the other columns are the same in
    // both lists.
    if (Tipo() == TipoAlunoDisciplina::Sanduiche)
        cursos::MostraColunas(ui->GridHistorico, {{"PeriodoExtenso", "Período Letivo"},
                                                  {"NomeAtividadeEnsino", "Atividade de Ensino"},
                                                  {"CodTurma", "Turma"},
                                                  {"Conceito", "Conceito"}});
    else
        cursos::MostraColunas(ui->GridHistorico, {{"PeriodoExtenso", "Período Letivo"},
                                                  {"SiglaAtividadeEnsino", "Sigla Atividade"},
                                                  {"NomeAtividadeEnsino", "Atividade de Ensino"},
                                                  {"CodTurma", "Turma"},
                                                  {"Conceito", "Conceito"}});
    ui->TextAluno->setText(
        db::selectValue(
            m_contexto.db,
            QStringLiteral("select NomePessoa from ADMINI.v_PESSOA where CodPessoa = :P"),
            {{QStringLiteral("P"), Matricula().CodPessoa}})
            .toString());
}

bool TAbaHistoricoDisciplina::PreparaNovo()
{
    // A class enrolment hangs on a saved enrolment row.
    if (Matricula().NrSeqAlunoDisciplinaPG <= 0) {
        avisa("Aluno deve ter um registro para incluir Atividade de Ensino.");
        return false;
    }
    // The tab may not have been opened yet, and a row can be inserted only into an open query.
    if (!QueryHistorico.isActive())
        Abre();
    return true;
}

// Tells whether the current row's class is closed. PreparaAlteracao, Consiste and PodeExcluir all
// rest on it, so one rule covers edit, save and delete.
bool TAbaHistoricoDisciplina::TurmaFechada()
{
    db::DataSet& q = QueryHistorico;
    // With no row, or no class chosen yet, there is nothing to be closed. An insert into an empty
    // list still counts as a row, hence the test on editando beside isEmpty.
    if (!q.isActive() || (q.isEmpty() && !editando(q)) || q.field(kTurma).isNull())
        return false;
    frame::TDados dados;
    dados.setConnectionName(m_contexto.db.connectionName());
    return dados.TurmaFechada(q.field(kTurma).asString(), q.field(kPeriodo).asInteger(),
                              q.field(kNrSeqTurma).asInteger(), q.field(kAtividade).asInteger());
}

bool TAbaHistoricoDisciplina::PreparaAlteracao()
{
    return !TurmaFechada();
}

// Checks run in a fixed order and stop at the first failure, so the user gets one message at a
// time. Outside an edit there is nothing to save and the answer is true.
bool TAbaHistoricoDisciplina::Consiste()
{
    db::DataSet& q = QueryHistorico;
    if (!editando(q))
        return true;
    // The order follows the choosers: a period needs an activity, a class needs a period. The
    // first gap reported is thus the one to fill first.
    for (const auto& [campo, texto] : {std::pair{kAtividade, "Selecione uma Atividade de Ensino!"},
                                       std::pair{kPeriodo, "Selecione um Periodo Letivo!"},
                                       std::pair{kTurma, "Selecione uma Turma!"}}) {
        if (q.field(campo).asString().trimmed().isEmpty()) {
            avisa(texto);
            return false;
        }
    }
    // An attendance the sandwich window refused as typed was said already.
    if (m_frequenciaRecusada) {
        // The mark refuses a single save. FrequenciaMudou has already emptied the field, so the
        // next attempt goes ahead with no attendance unless a new one is typed.
        m_frequenciaRecusada = false;
        return false;
    }
    // The class is looked up again because it may have been chosen during this edit, after
    // PreparaAlteracao had its say.
    return !TurmaFechada() && FrequenciaValida();
}

bool TAbaHistoricoDisciplina::FrequenciaValida()
{
    const db::Field f = QueryHistorico.field(kFrequencia);
    // A missing attendance is accepted, and both limits belong to the range: 0 and 100 pass,
    // 100.01 is refused.
    if (f.isNull() || (f.asDecimal() >= db::Decimal::fromInteger(0) &&
                       f.asDecimal() <= db::Decimal::fromInteger(100)))
        return true;
    msg().show(ui::MessageKind::Information, u8("Frequência deve ser entre 0 e 100!"),
               QMessageBox::Ok);
    return false;
}

bool TAbaHistoricoDisciplina::PodeExcluir()
{
    db::DataSet& q = QueryHistorico;
    // With no row there is nothing to protect, so no objection is raised.
    if (!q.isActive() || q.isEmpty())
        return true;
    if (TurmaFechada())
        return false;
    if (Tipo() != TipoAlunoDisciplina::Especial)
        return true;
    // A class credited in a course history stays until the credit is removed.
    const bool aproveitada =
        db::selectValue(
            m_contexto.db,
            QStringLiteral("select count(*) from HISTORICOCURSOALUNOPG where CodPessoa = :P and "
                           "NrSeqAlunoDisciplinaPGOrigem = :N and CodTurma = :T and NrSeqTurma = "
                           ":S and CodAtividadeEnsino = :A and PeriodoLetivoValidade = :Per"),
            {{QStringLiteral("P"), q.field(kCodPessoa).value()},
             {QStringLiteral("N"), q.field(kNrSeqDisciplina).value()},
             {QStringLiteral("T"), q.field(kTurma).value()},
             {QStringLiteral("S"), q.field(kNrSeqTurma).value()},
             {QStringLiteral("A"), q.field(kAtividade).value()},
             {QStringLiteral("Per"), q.field(kPeriodo).value()}})
            .toLongLong() > 0;
    if (aproveitada) {
        msg().show(ui::MessageKind::Information,
                   u8("Esta Atividade de Ensino foi aprovitada no histórico do curso!\nPara poder "
                      "excluí-la, retire o aprveitamento em \nProcesso/Histórico Aluno no Curso!"),
                   QMessageBox::Ok);
        return false;
    }
    return true;
}

// The field opens when two things hold together: the situation allows an attendance and the row is
// in edit. Callers can therefore pass false at any moment without opening it during browsing.
void TAbaHistoricoDisciplina::TravaFrequencia(bool trava)
{
    const bool edita = !trava && editando(QueryHistorico);
    ui->EditFrequencia->setReadOnly(!edita);
    ui->EditFrequencia->setEnabled(edita);
}

void TAbaHistoricoDisciplina::ConceitoMudou()
{
    db::DataSet& q = QueryHistorico;
    m_mudando = true;
    // A result of zero means the grade imposes no situation, and the present one stays. As
    // m_mudando is set, writing the situation does not start SituacaoMudou.
    if (const int situacao = turma::SituacaoDoConceito(q.field(kConceito).asString()))
        q.field(kRelacao).setValue(situacao);
    m_mudando = false;
}

void TAbaHistoricoDisciplina::SituacaoMudou()
{
    db::DataSet& q = QueryHistorico;
    const int situacao = q.field(kRelacao).asInteger();
    m_mudando = true;
    // The branches exclude each other and their order counts. Situations 1, 6 and 7 drop the grade
    // and keep the attendance; next, a situation that clashes with the grade is replaced, with a
    // message; those in m_semFrequencia lose both values only if no correction was made before.
    if (m_semConceito.contains(situacao)) {
        q.field(kConceito).clear();
        TravaFrequencia(false);
    } else if (const int corrigida =
                   turma::SituacaoCorrigida(situacao, q.field(kConceito).asString())) {
        q.field(kRelacao).setValue(corrigida);
        msg().show(ui::MessageKind::Plain, turma::kConceitoNaoCorresponde);
        TravaFrequencia(false);
    } else if (m_semFrequencia.contains(situacao)) {
        q.field(kConceito).clear();
        q.field(kFrequencia).clear();
        TravaFrequencia(true);
    }
    m_mudando = false;
}

// The sandwich window checks the attendance as it is typed.
void TAbaHistoricoDisciplina::FrequenciaMudou()
{
    m_frequenciaRecusada = false;
    if (Tipo() != TipoAlunoDisciplina::Sanduiche || FrequenciaValida())
        return;
    m_frequenciaRecusada = true;
    // Without this mark the clear would call FrequenciaMudou again, find an empty and so valid
    // attendance, and reset the refusal. Typing 120 thus shows the message, empties the field and
    // still makes Consiste refuse the save in progress.
    m_mudando = true;
    QueryHistorico.field(kFrequencia).clear();
    m_mudando = false;
    ui->EditFrequencia->setFocus();
}

void TAbaHistoricoDisciplina::EscolheAtividade()
{
    db::DataSet& q = QueryHistorico;
    if (!editando(q))
        return;
    using localiza::Campo;
    // A context without a user counts as limited scope, so the rights clause below still applies.
    const bool escopoTotal = m_contexto.usuario && m_contexto.usuario->EscopoTotal;
    QStringList condicoes;
    if (Tipo() == TipoAlunoDisciplina::Sanduiche)
        condicoes << QStringLiteral("AE.CodNivelCurso = 2");
    // The conditions add up by window. Special asks for the enrolment's unit; sandwich asks for
    // that unit, course level 2 and, for limited users, units they have rights on; post-doctoral
    // asks for the rights alone. A post-doctoral search by a total-scope user has no condition,
    // and gets a where clause that accepts every activity with a code.
    if (Tipo() != TipoAlunoDisciplina::PosDoutorado)
        condicoes << QStringLiteral("AE.CodOrgao = :Orgao");
    if (Tipo() != TipoAlunoDisciplina::Especial && !escopoTotal)
        condicoes << QStringLiteral("AE.CodOrgao in (%1)")
                         .arg(frame::orgaosComDireito(frame::aplicacaoSql(Codigo())));
    // False in one case: a user of total scope outside the special window, whose list no rights
    // clause narrows.
    const bool carrega = Tipo() == TipoAlunoDisciplina::Especial || !escopoTotal;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadeDisciplina", "Selecione a Atividade de Ensino",
        {QStringLiteral("select distinct AE.CodAtividadeEnsino, AE.NomeAtividadeEnsino, "
                        "AE.SiglaAtividadeEnsino"),
         QStringLiteral("from ATIVIDADEENSINO AE"),
         condicoes.isEmpty() ? QStringLiteral("where AE.CodAtividadeEnsino is not null")
                             : QStringLiteral("where ") + condicoes.join(QStringLiteral(" and ")),
         QStringLiteral("order by AE.NomeAtividadeEnsino")},
        {Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("AE.NomeAtividadeEnsino")
             .visivel()
             .consulta()
             .atual(),
         Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("AE.SiglaAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("AE.CodAtividadeEnsino")},
        carrega);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Orgao"), Matricula().CodOrgao}});
    d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaAtividade(q, escolha); });
}

// The periods offered are those of the row's own activity.
void TAbaHistoricoDisciplina::EscolhePeriodo()
{
    db::DataSet& q = QueryHistorico;
    if (!editando(q))
        return;
    if (q.field(kAtividade).isNull()) {
        avisa("É necessário selecionar uma atividade de ensino antes!");
        return;
    }
    // A special student takes no class before the enrolment's first period.
    const qlonglong primeiro = Matricula().PeriodoLetivoInicio;
    // The lower limit is added when a first period is known. With 202401 as the first, 202302 is
    // not offered and 202401 itself is.
    auto d = turma::PesquisaPeriodo(m_contexto.db, this, "LocalizaPeriodoDisciplina",
                                    Tipo() == TipoAlunoDisciplina::Especial && primeiro > 0
                                        ? QStringLiteral("and P.CodPeriodoLetivo >= :Primeiro")
                                        : QString());
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()},
                                      {QStringLiteral("Primeiro"), primeiro}});
    // The web enrolment test needs the period just copied into the row, so it comes after the
    // choice. Closing the search without choosing skips it.
    const bool escolheu =
        d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaPeriodo(q, escolha); });
    // While the unit's web enrolment is open, sandwich students enrol there.
    if (!escolheu || Tipo() != TipoAlunoDisciplina::Sanduiche ||
        !frame::PeriodoMatriculaAberto(m_contexto.db, Matricula().CodOrgao,
                                       q.field(kPeriodo).asInteger()))
        return;
    msg().show(ui::MessageKind::Plain,
               u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!"),
               QMessageBox::Ok);
    // The whole edit is given up, not just the period. The window's own step is preferred, as it
    // can bring the rest of the window out of edit too.
    if (Cancela)
        Cancela();
    else
        q.cancel();
}

void TAbaHistoricoDisciplina::EscolheTurma()
{
    db::DataSet& q = QueryHistorico;
    if (!editando(q))
        return;
    // Activity and period are both parameters of the class search. Testing the period is enough on
    // the usual path, as EscolhePeriodo demands the activity first.
    if (q.field(kPeriodo).isNull()) {
        msg().show(ui::MessageKind::Plain, u8("Selecione um Período Letivo!"), QMessageBox::Ok);
        return;
    }
    // The special window tells a class's subtitles apart.
    auto d = turma::PesquisaTurma(m_contexto.db, this, "LocalizaTurmaDisciplina",
                                  Tipo() == TipoAlunoDisciplina::Especial);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()},
                                      {QStringLiteral("Periodo"), q.field(kPeriodo).value()}});
    d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaTurma(q, escolha); });
}

} // namespace alunos
