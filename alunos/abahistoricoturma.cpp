/*
 * Keeps the tab where a person's class enrolments are listed, entered, graded and deleted. The
 * constructor builds one cached query and attaches its events, so a change in the grade or the
 * situation field runs a handler that adjusts the other one. Entering an enrolment follows a chain
 * of searches, activity first, then period, then class, each narrowed by the earlier choices.
 * ConsisteMatricula and PodeExcluir decide whether a row may be saved or deleted, and Aplica
 * writes each cached change together with its course-history rows. Two members are shared by the
 * handlers: m_conceito holds the last accepted grade, and m_mudando marks changes made by the code
 * itself.
 */
#include "alunos/abahistorico.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "alunos/historicocurso.h"
#include "alunos/pesquisasturma.h"
#include "alunos/regrasmatricula.h"
#include "alunos/regrasturma.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/diversasutils.h"
#include "platform/db/clock.h"
#include "platform/db/decimal.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbwidgets.h"
#include "ui_abahistoricoturma.h"

#include <QVBoxLayout>

namespace alunos {

namespace {

using turma::kMatriculado;
using turma::kNaoEmTurmaCancelada;
using turma::kVagaRegular;
// Choosing one of these situations erases the grade but leaves the frequency open for typing.
const QList<int> kSemConceito = {1, 6, 7, 10};
// These situations carry neither grade nor frequency: SituacaoMudou clears both, and the frequency
// box is locked.
const QList<int> kSemFrequencia = {4, 5, 8};

} // namespace

// The query member is handed to the base class before it has been constructed, so the base
// constructor may keep the reference but must not use the query yet.
TAbaHistoricoTurma::TAbaHistoricoTurma(const frame::Contexto& contexto, JanelaHistorico janela,
                                       QWidget* parent)
    : TAbaHistorico(contexto, QueryHistoricoTurma, true, parent),
      ui(std::make_unique<Ui::TAbaHistoricoTurma>()), QueryHistoricoTurma(contexto.db),
      QueryTipoRelacao(contexto.db), m_janela(std::move(janela))
{
    ui->setupUi(Corpo());
    // The left joins keep an enrolment in the list even when its unit, its period-specific name or
    // its class record is missing. A null PeriodoLetivoFim means the name is still valid.
    // PeriodoExtenso splits the numeric period for display, so 202401 is shown as 2024/01.
    db::QueryDataSet& q = QueryHistoricoTurma;
    // The name valid in the enrolment's period, else the activity's own.
    q.setSql(QStringLiteral(
        "select H.*, A.SiglaAtividadeEnsino, A.CodOrgao, O.NomeOrgao, "
        "coalesce(D.NomeDisciplina, A.NomeAtividadeEnsino) as NomeAtividadeEnsino, "
        "coalesce(D.NomeDisciplina, A.NomeAtividadeEnsino) || case when T.SubTitulo is null or "
        "T.SubTitulo = '' then '' else ' - ' || T.SubTitulo end as Nome, "
        "substr(CAST(H.PeriodoLetivoValidade AS VARCHAR(7)), 1, 4) || '/' || "
        "substr(CAST(H.PeriodoLetivoValidade AS VARCHAR(7)), 5, 2) as PeriodoExtenso, "
        "coalesce(D.NrCreditos, A.NrCreditosVigente) as Creditos "
        "from HISTORICOMATRICULATURMAPG H "
        "join ATIVIDADEENSINO A on A.CodAtividadeEnsino = H.CodAtividadeEnsino "
        "left join ADMINI.ORGAO O on O.CodOrgao = A.CodOrgao "
        "left join DISCIPLINATEMPORAL D on D.CodAtividadeEnsino = H.CodAtividadeEnsino and "
        "D.PeriodoLetivoInicio <= H.PeriodoLetivoValidade and (D.PeriodoLetivoFim is null or "
        "D.PeriodoLetivoFim >= H.PeriodoLetivoValidade) "
        "left join HISTORICOTURMA T on T.CodAtividadeEnsino = H.CodAtividadeEnsino and "
        "T.CodTurma = H.CodTurma and T.NrSeqTurma = H.NrSeqTurma and "
        "T.PeriodoLetivoValidade = H.PeriodoLetivoValidade "
        "where H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG "
        "order by H.PeriodoLetivoValidade desc, A.SiglaAtividadeEnsino, H.CodTurma, "
        "H.NrSeqTurma"));
    // These five columns identify an enrolment, both in the cache and in the generated update
    // statements. The link number is not part of the key; it is listed below among the ordinary
    // columns.
    const QStringList chave = {kCodPessoa, kPeriodo, kAtividade, kTurma, kNrSeqTurma};
    q.setCachedUpdates(true);
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // The select joins several tables, so updates are generated for the enrolment table alone. A
    // new editable column has to be added to this list or its changes will not be written.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORICOMATRICULATURMAPG"), chave,
        {kNrSeq, kConceito, QStringLiteral("NrProcessoJudicial"), kRelacao,
         QStringLiteral("CodTipoAutorizacao"), QStringLiteral("CodTipoVaga"), kFrequencia}));
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // A new row takes its person and link from the current Vinculo. Aplica later reads both from
    // the row to build the course-history entry.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Vinculo().CodPessoa);
        d.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
        d.field(kRelacao).setValue(kMatriculado);
        d.field(QStringLiteral("CodTipoVaga")).setValue(kVagaRegular);
    };
    // Frequency is stored with two decimals, so 87.456 becomes 87.46. A null stays null, which
    // keeps "not informed" distinct from zero.
    q.events().beforePost = [](db::DataSet& d) {
        const db::Field f = d.field(kFrequencia);
        if (!f.isNull())
            f.setValue(QVariant::fromValue(f.asDecimal().rounded(2)));
    };
    q.events().afterScroll = [this](db::DataSet& d) {
        // Remembers the grade of the row just reached, so that a refused change can be put back.
        m_conceito = d.field(kConceito).value();
        TravaFrequencia(kSemFrequencia.contains(d.field(kRelacao).asInteger()));
    };
    q.events().afterCancel = [this](db::DataSet& d) {
        // Cancelling brings back the row's earlier grade, and the remembered copy has to follow
        // it.
        m_conceito = d.field(kConceito).value();
        TravaFrequencia(false);
    };
    // Aplica takes over the writing of each cached change, so it must call applyUpdateObject
    // itself; otherwise the enrolment row would not reach the database.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return Aplica(d, tipo);
    };
    PreparaSituacoes(QueryTipoRelacao, "DataSourceTipoRelacao");
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceHistoricoTurma"));
    // Typing in a bound control does not start an edit; the row must be put into edit or insert
    // state explicitly.
    m_fonte->setAutoEdit(false);
    ui->GridHistoricoTurma->setDataSource(m_fonte);
    ui::bindControls(*this);
    turma::PreparaConceitoEFrequencia(ui->DBComboBox1, ui->DBEdit6);
    // The handlers write to the same fields they watch. Without the m_mudando test, each of those
    // writes would come back here as if the user had made it.
    connect(m_fonte, &ui::DataSource::fieldChanged, this, [this](int campo) {
        ui::reportErrors([&] {
            if (m_mudando || !editando(QueryHistoricoTurma))
                return;
            const QString nome = QueryHistoricoTurma.field(campo).name();
            if (nome.compare(kConceito, Qt::CaseInsensitive) == 0)
                ConceitoMudou();
            else if (nome.compare(kRelacao, Qt::CaseInsensitive) == 0)
                SituacaoMudou();
        });
    });
    Liga(ui->BotaoRxDBComboEdit1, [this] { EscolheAtividade(); });
    Liga(ui->BotaoRxDBComboEdit3, [this] { EscolhePeriodo(); });
    Liga(ui->BotaoRxDBComboEdit4, [this] { EscolheTurma(); });
    connect(ui->GridHistoricoTurma, &QAbstractItemView::clicked, this,
            ui::reporting([this] { GradeClicada(); }));
    QueryTipoRelacao.open();
}

TAbaHistoricoTurma::~TAbaHistoricoTurma() = default;

// The returned description points to the query and captures this tab, so it must not be used after
// the tab is destroyed.
frame::ParteRegistro TAbaHistoricoTurma::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryHistoricoTurma,
            .codigo = QStringLiteral("pg0080"),
            .emEdicao = {ui->BotaoRxDBComboEdit1, ui->BotaoRxDBComboEdit3, ui->BotaoRxDBComboEdit4,
                         ui->DBComboBox1, ui->DBLookupComboBox1, ui->DBEdit6},
            .navegando = {ui->GridHistoricoTurma},
            .aoMostrar = [this] { Abre(); }};
}

void TAbaHistoricoTurma::Abre()
{
    AbreLista(ui->GridHistoricoTurma, {{"PeriodoExtenso", "Período"},
                                       {"SiglaAtividadeEnsino", "Sigla"},
                                       {"Nome", "Atividade de Ensino"},
                                       {"CodTurma", "Turma"},
                                       {"Conceito", "Conceito"},
                                       {"NomeOrgao", "Órgão"},
                                       {"Creditos", "Créditos"}});
}

// This is the unit that owns the course of the person's link, not the unit of the chosen activity.
// Both web checks, for grades and for enrolment, are made against it. A null result becomes 0.
qlonglong TAbaHistoricoTurma::orgaoVinculo()
{
    return db::selectValue(m_contexto.db,
                           QStringLiteral("select CodOrgao from CURSOPG where CodCurso = :C"),
                           {{QStringLiteral("C"), Vinculo().CodCurso}})
        .toLongLong();
}

// The box accepts typing only when it is unlocked and the row is being edited. The edit state is
// read at the moment of the call, so the call has to be repeated after that state changes.
void TAbaHistoricoTurma::TravaFrequencia(bool trava)
{
    m_frequenciaTravada = trava;
    ui->DBEdit6->setReadOnly(trava || !editando(QueryHistoricoTurma));
    ui->DBEdit6->setEnabled(!trava && editando(QueryHistoricoTurma));
}

// The field already holds the new grade when this runs, so refusing a change means writing the old
// one back from m_conceito.
void TAbaHistoricoTurma::ConceitoMudou()
{
    db::DataSet& q = QueryHistoricoTurma;
    const QString conceito = q.field(kConceito).asString();
    auto recusa = [this, &q](const QString& texto) {
        avisa(texto);
        // Raised around the write so that restoring the old grade is not handled as another grade
        // change.
        m_mudando = true;
        q.field(kConceito).setValue(m_conceito);
        m_mudando = false;
    };
    if (q.field(kPeriodo).isNull()) {
        recusa(QStringLiteral("Selecione um periodo letivo!"));
        return;
    }
    // Grades of a running appropriation are the teachers' own, given on the web.
    if (m_janela.EventoNotas &&
        m_janela.EventoNotas(q.field(kPeriodo).asInteger(), orgaoVinculo())) {
        recusa(u8("Apropriação de conceito deve ser realizada pelo professor, via WEB!"));
        return;
    }
    // From here on the grade is accepted and becomes the value that a later refusal restores.
    m_conceito = q.field(kConceito).value();
    m_mudando = true;
    // A grade may imply a situation; zero means it implies none and the current one stays. The
    // flag keeps SituacaoMudou from running on this write, since it could clear the grade just
    // entered.
    if (const int situacao = turma::SituacaoDoConceito(conceito))
        q.field(kRelacao).setValue(situacao);
    m_mudando = false;
}

// The branches exclude each other and their order matters. Situation 6 stops at the first one:
// grade erased, frequency open. Situation 4 fails the first, and if SituacaoCorrigida returns zero
// it reaches the last: grade and frequency erased, box locked.
void TAbaHistoricoTurma::SituacaoMudou()
{
    db::DataSet& q = QueryHistoricoTurma;
    const int situacao = q.field(kRelacao).asInteger();
    const QString conceito = q.field(kConceito).asString();
    m_mudando = true;
    if (kSemConceito.contains(situacao)) {
        q.field(kConceito).clear();
        TravaFrequencia(false);
    } else if (const int corrigida = turma::SituacaoCorrigida(situacao, conceito)) {
        // The chosen situation does not fit the grade, so the grade wins and the situation is
        // replaced.
        q.field(kRelacao).setValue(corrigida);
        avisa(turma::kConceitoNaoCorresponde);
        TravaFrequencia(false);
    } else if (kSemFrequencia.contains(situacao)) {
        q.field(kConceito).clear();
        q.field(kFrequencia).clear();
        TravaFrequencia(true);
    }
    // The grade may have been erased above. Without this, a later refusal would bring back a grade
    // that no longer belongs to the situation.
    m_conceito = q.field(kConceito).value();
    m_mudando = false;
}

void TAbaHistoricoTurma::GradeClicada()
{
    db::DataSet& q = QueryHistoricoTurma;
    // Nothing is checked during an edit, on an empty list, without a user, or for a user with
    // total scope.
    if (editando(q) || q.isEmpty() || !m_contexto.usuario || m_contexto.usuario->EscopoTotal)
        return;
    // Enrolments of a unit outside the user's scope are only looked at.
    if (!frame::temAlgumDireitoNoOrgao(m_contexto.db,
                                       q.field(QStringLiteral("CodOrgao")).asInteger())) {
        if (m_contexto.barra)
            m_contexto.barra->Estado_dos_Botoes({});
    } else if (m_janela.RestauraBotoes) {
        // A click on an out-of-scope row may have changed the button bar before, so a row within
        // scope has to bring the buttons back.
        m_janela.RestauraBotoes();
    }
}

void TAbaHistoricoTurma::EscolheAtividade()
{
    db::DataSet& q = QueryHistoricoTurma;
    if (!editando(q))
        return;
    using localiza::Campo;
    // Without a user the scope counts as limited, so the unit filter below still applies.
    const bool escopoTotal = m_contexto.usuario && m_contexto.usuario->EscopoTotal;
    // Only activities that have at least one class in HISTORICOTURMA are offered, since the later
    // steps need a class to choose.
    QString onde = QStringLiteral("where A.CodNivelCurso = 2 and exists (select 1 from "
                                  "HISTORICOTURMA T where T.CodAtividadeEnsino = "
                                  "A.CodAtividadeEnsino)");
    if (!escopoTotal)
        onde += QStringLiteral(" and A.CodOrgao in (%1)")
                    .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0029"))));
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadeHistorico", "Selecione a Atividade de Ensino",
        {QStringLiteral("select distinct A.CodAtividadeEnsino, A.NomeAtividadeEnsino, "
                        "A.SiglaAtividadeEnsino, TP.DenominacaoTipoPeriodo"),
         QStringLiteral("from ATIVIDADEENSINO A left join PERIODOLETIVO P on "
                        "P.CodPeriodoLetivo = A.PeriodoLetivoInicio left join TIPOPERIODO TP on "
                        "TP.CodTipoPeriodo = P.CodTipoPeriodo"),
         onde, QStringLiteral("order by A.NomeAtividadeEnsino")},
        {Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("A.NomeAtividadeEnsino")
             .visivel()
             .consulta()
             .atual(),
         Campo("SiglaAtividadeEnsino", "Sigla")
             .tipo("VARCHAR(8)")
             .largura(70)
             .sql("A.SiglaAtividadeEnsino")
             .visivel()
             .consulta(),
         Campo("DenominacaoTipoPeriodo", "Tipo de Período")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("A.CodAtividadeEnsino")},
        !escopoTotal);
    d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaAtividade(q, escolha); });
}

// The activity must come first because the period search is filtered by it.
void TAbaHistoricoTurma::EscolhePeriodo()
{
    db::DataSet& q = QueryHistoricoTurma;
    if (q.field(kAtividade).isNull()) {
        avisa(u8("É necessário selecionar uma atividade de ensino antes!"));
        return;
    }
    if (!editando(q))
        return;
    auto d = turma::PesquisaPeriodo(m_contexto.db, this, "LocalizaPeriodoHistorico");
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()}});
    // Stays false when the search is closed without a choice. The web check is then skipped, as
    // the period has not changed.
    bool escolheu = false;
    d->Escolhe([&](db::DataSet& escolha) {
        escolheu = true;
        turma::AplicaPeriodo(q, escolha);
    });
    if (!escolheu)
        return;
    // While the unit's web enrolment is open, enrolments are made there.
    if (frame::PeriodoMatriculaAberto(m_contexto.db, orgaoVinculo(),
                                      q.field(kPeriodo).asInteger())) {
        msg().show(ui::MessageKind::Plain,
                   u8("Não é possível realizar matrícula!\nMatricula sendo realizada via WEB!"),
                   QMessageBox::Ok);
        // The chosen period is already in the row at this point, so the refusal abandons the whole
        // edit through the window's callback, when one is set.
        if (m_janela.Cancela)
            m_janela.Cancela();
    }
}

// Last step of the chain: the class search is filtered by both the activity and the period already
// in the row.
void TAbaHistoricoTurma::EscolheTurma()
{
    db::DataSet& q = QueryHistoricoTurma;
    if (q.field(kPeriodo).isNull()) {
        msg().show(ui::MessageKind::Plain, u8("Selecione um Período Letivo!"), QMessageBox::Ok);
        return;
    }
    if (!editando(q))
        return;
    auto d = turma::PesquisaTurma(m_contexto.db, this, "LocalizaTurmaHistorico", true);
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Atividade"), q.field(kAtividade).value()},
                                      {QStringLiteral("Periodo"), q.field(kPeriodo).value()}});
    d->Escolhe([&q](db::DataSet& escolha) { turma::AplicaTurma(q, escolha); });
}

// A closed class blocks deletion. ConsisteMatricula applies the same test, so it blocks saving as
// well.
bool TAbaHistoricoTurma::PodeExcluir()
{
    db::DataSet& q = QueryHistoricoTurma;
    frame::TDados dados;
    // Uses the connection of this tab, so the class is looked up in the same session, including
    // changes not yet committed there.
    dados.setConnectionName(m_contexto.db.connectionName());
    return !dados.TurmaFechada(q.field(kTurma).asString(), q.field(kPeriodo).asInteger(),
                               q.field(kNrSeqTurma).asInteger(), q.field(kAtividade).asInteger());
}

// True lets the save go on, and a row that is not being edited passes at once. The checks stop at
// the first failure, so the user sees one message at a time.
bool TAbaHistoricoTurma::ConsisteMatricula()
{
    db::DataSet& q = QueryHistoricoTurma;
    if (!editando(q))
        return true;
    if (!PodeExcluir())
        return false;
    for (const auto& [campo, texto] : {std::pair{kAtividade, "Selecione uma Atividade de Ensino!"},
                                       std::pair{kPeriodo, "Selecione um Periodo Letivo!"},
                                       std::pair{kTurma, "Selecione uma Turma!"}}) {
        // A value made only of spaces counts as missing.
        if (q.field(campo).asString().trimmed().isEmpty()) {
            avisa(u8(texto));
            return false;
        }
    }
    const db::Field frequencia = q.field(kFrequencia);
    // Exactly 100 passes and null is accepted. The test sees the value before it is rounded on
    // posting, so 100.004 is refused although it would round to 100.
    if (!frequencia.isNull() && frequencia.asDecimal() > db::Decimal::fromInteger(100)) {
        avisa(u8("Frequência não pode ser maior que 100%"));
        return false;
    }
    const matricula::OfertaTurma oferta = matricula::LeOfertaTurma(
        m_contexto.db, q.field(kAtividade).value(), q.field(kPeriodo).value(),
        q.field(kTurma).value(), q.field(kNrSeqTurma).value());
    // Without an offering record there are no vacancies or cancellation to test, so the enrolment
    // is accepted.
    if (!oferta.existe)
        return true;
    // Vacancies matter only for a new enrolment; a grade can still be saved for someone in a full
    // class.
    if (q.state() == db::DataSetState::Insert && oferta.lotada()) {
        avisa(QStringLiteral("Turma sem Vagas!"));
        return false;
    }
    // Only the listed situations conflict with a cancelled class; others may still be saved in it.
    if (kNaoEmTurmaCancelada.contains(q.field(kRelacao).asInteger()) && oferta.cancelada) {
        avisa(u8("Situação do aluno não compativel com turma cancelada!"));
        if (m_janela.Cancela)
            m_janela.Cancela();
        return false;
    }
    return true;
}

// One cached change of an enrolment with its course-history rows, inside
// the window's save or delete transaction.
db::UpdateAction TAbaHistoricoTurma::Aplica(db::DataSet& q, db::UpdateKind tipo)
{
    const QSqlDatabase& base = m_contexto.db;
    frame::TDados dados;
    // Sharing the connection puts the history insert in the same transaction as the enrolment, so
    // both are kept or undone together.
    dados.setConnectionName(base.connectionName());
    switch (tipo) {
    case db::UpdateKind::Modify:
        // A changed grade or situation touches the enrolment only; its course-history rows stay as
        // they are.
        q.applyUpdateObject(tipo);
        break;
    case db::UpdateKind::Insert: {
        q.applyUpdateObject(tipo);
        const qlonglong pessoa = q.field(kCodPessoa).asInteger();
        const qlonglong vinculo = q.field(kNrSeq).asInteger();
        // Numbered over every link of the person.
        frame::HistoricoCursoAluno h =
            historico::LinhaAutomatica(pessoa, vinculo, historico::ProximoNumero(base, pessoa),
                                       Usuario(), db::Clock::nowOn(base));
        // Together with the person, these four values tie the history row to the class. Deletion
        // looks for the rows by the same values, so both places must change together.
        h.PeriodoLetivoValidade = q.field(kPeriodo).asInteger();
        h.CodAtividadeEnsino = q.field(kAtividade).asInteger();
        h.CodTurma = q.field(kTurma).asString();
        h.NrSeqTurma = q.field(kNrSeqTurma).asInteger();
        dados.InsereHistoricoCursoAluno(h);
        break;
    }
    // Old values are used because they match what is stored, even if the row was altered before
    // being deleted. The history rows go before the enrolment, the reverse of the insert order.
    case db::UpdateKind::Delete: {
        // The validations of every history row of the enrolment go first.
        matricula::ExcluiHistoricoDaTurma(base, q.field(kCodPessoa).oldValue(),
                                          q.field(kAtividade).oldValue(),
                                          q.field(kPeriodo).oldValue(), q.field(kTurma).oldValue(),
                                          q.field(kNrSeqTurma).oldValue());
        q.applyUpdateObject(tipo);
        break;
    }
    }
    return db::UpdateAction::Applied;
}

} // namespace alunos
