// The academic activities and the external credits of the student window's
// history tab.
#include "alunos/abahistorico.h"
#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "frame/dadoslocaliza.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbradiogroup.h"
#include "platform/ui/dbwidgets.h"
#include "ui_abaatividadeacademica.h"
#include "ui_abacreditoexterno.h"

#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace alunos {

namespace {

const QString kAtividadeExtra = QStringLiteral("CodAtividadeExtra");
// Year 2024 and order 1 give "2024/1". The text expects PERIODOLETIVO under the alias P, so each
// query that inserts it must use that alias.
const QString kTextoPeriodo = QStringLiteral("CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                             "CAST(P.OrdemPeriodo AS VARCHAR(4))");
// The grades offered by the combos of both tabs.
const QStringList kConceitos = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                QStringLiteral("D"), QStringLiteral("FF")};
// The TipoRelacao value the academic activities tab writes when a grade is entered.
constexpr int kSituacaoAprovado = 2;

// Every academic period, newest first; copies its code and text.
void escolhePeriodo(const frame::Contexto& contexto, QObject* dono, db::DataSet& q)
{
    using localiza::Campo;
    // The search column repeats the full expression through sql(), because a where clause cannot
    // refer to the alias InicioPeriodo in standard SQL. The left join keeps periods that have no
    // type.
    auto d = localiza::CriaPesquisa(
        contexto.db, dono, "LocalizaPeriodoValidade", "Selecione o Período Letivo",
        {QStringLiteral("select %1 as InicioPeriodo, TP.DenominacaoTipoPeriodo, "
                        "P.CodPeriodoLetivo")
             .arg(kTextoPeriodo),
         QStringLiteral("from PERIODOLETIVO P left join TIPOPERIODO TP on TP.CodTipoPeriodo = "
                        "P.CodTipoPeriodo"),
         QStringLiteral("order by P.AnoPeriodo desc, P.OrdemPeriodo desc")},
        {Campo("InicioPeriodo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(kTextoPeriodo)
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("P.CodPeriodoLetivo")});
    // The code goes to the stored column. The text goes to InicioPeriodo, which the tab's query
    // computes through its join, so the screen shows the new period without a reread.
    d->Escolhe([&q](db::DataSet& escolha) {
        q.field(kPeriodo).setValue(escolha.field(QStringLiteral("CodPeriodoLetivo")).value());
        q.field(QStringLiteral("InicioPeriodo"))
            .setValue(escolha.field(QStringLiteral("InicioPeriodo")).value());
    });
}

// An institution or place: copies its code and name into the given fields.
void escolheOrgao(const frame::Contexto& contexto, QObject* dono, db::DataSet& q,
                  const QString& campoCodigo, const QString& campoNome)
{
    // The search delivers CodOrgao and NomeOrgao, while the target fields differ by tab. Academic
    // activities store the code and merely display the name; external credits store both, the name
    // in NomeInstituicao.
    auto d = localiza::CriaPesquisa(contexto.db, dono, "LocalizaBDNomeOrgao",
                                    frame::DefinicaoLocalizaOrgaoExterno());
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(campoCodigo).setValue(escolha.field(QStringLiteral("CodOrgao")).value());
        q.field(campoNome).setValue(escolha.field(QStringLiteral("NomeOrgao")).value());
    });
}

} // namespace

// --- Academic activities

TAbaAtividadeAcademica::TAbaAtividadeAcademica(const frame::Contexto& contexto,
                                               JanelaHistorico janela, qlonglong orgaoJanela,
                                               QWidget* parent)
    : TAbaHistorico(contexto, QueryHistoricoAtividadeAcademica, true, parent),
      ui(std::make_unique<Ui::TAbaAtividadeAcademica>()),
      QueryHistoricoAtividadeAcademica(contexto.db), QueryTipoRelacao(contexto.db),
      m_janela(std::move(janela)), m_orgaoJanela(orgaoJanela)
{
    // The widgets are built inside the body that the base class supplies, not straight on the tab.
    ui->setupUi(Corpo());
    db::QueryDataSet& q = QueryHistoricoAtividadeAcademica;
    // Every join is a left join, because course, activity, unit, period, requirement and teacher
    // may be missing and the row must still be listed. Rows with the same start date fall back on
    // their number, which keeps the order stable between readings.
    q.setSql(QStringLiteral(
                 "select H.*, QC.NomeCurso, A.NomeAtividadeEnsino, O.NomeOrgao, %1 as "
                 "InicioPeriodo, TR.DenominacaoTipoRequisitoTitulo, V.NomePessoa "
                 "from HISTORIATIVIDACADEMICA H "
                 "left join CURSOQORVA QC on QC.CodCurso = H.CodCurso "
                 "left join ATIVIDADEENSINO A on A.CodAtividadeEnsino = H.CodAtividadeEnsino "
                 "left join ADMINI.ORGAO O on O.CodOrgao = H.CodOrgao "
                 "left join PERIODOLETIVO P on P.CodPeriodoLetivo = H.PeriodoLetivoValidade "
                 "left join TIPOREQUISITOTITULO TR on TR.CodRequisitoTitulo = "
                 "H.CodRequisitoTitulo "
                 "left join ADMINI.v_PESSOA V on V.CodPessoa = H.CodPessoaDocente "
                 "where H.CodPessoa = :CodPessoa and H.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG "
                 "order by H.DataInicio, H.NrSeqHistAtivAcademica")
                 .arg(kTextoPeriodo));
    // Person, course link and number together identify a row. The number alone would not do, since
    // it is counted separately within each link.
    const QStringList chave = {kCodPessoa, kNrSeq, QStringLiteral("NrSeqHistAtivAcademica")};
    q.setCachedUpdates(true);
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // Written columns, without the names brought by the joins. Sequencia, CodCurso, DataIngresso
    // and the two last-update columns are filled by AntesDoPost and not by the user, but must be
    // listed here to reach the table.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORIATIVIDACADEMICA"), chave,
        {QStringLiteral("CodCurso"), QStringLiteral("DataIngresso"), kInicio, kFim,
         QStringLiteral("Sequencia"), QStringLiteral("CodAtividadeEnsino"),
         QStringLiteral("NomeAtividade"), kPeriodo, kConceito, QStringLiteral("TipoRelacao"),
         QStringLiteral("CodOrgao"), QStringLiteral("Observacao"), QStringLiteral("NrCreditos"),
         QStringLiteral("CodRequisitoTitulo"), QStringLiteral("CodPessoaDocente"),
         QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu")}));
    // The scope makes numbering start afresh for each person and link, so two links of one person
    // may both have an activity numbered 1.
    q.addKeyGenerator({.field = QStringLiteral("NrSeqHistAtivAcademica"),
                       .table = QStringLiteral("HISTORIATIVIDACADEMICA"),
                       .scopeFields = {kCodPessoa, kNrSeq}});
    declaraData(q, kInicio, "Início");
    declaraData(q, kFim, "Fim");
    // Both parameters start at zero until a student and link are shown.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // The two scope fields of the key generator are filled as soon as the row is created, so the
    // row is tied to the link on show from the start.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Vinculo().CodPessoa);
        d.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    };
    q.events().beforePost = [this](db::DataSet& d) { AntesDoPost(d); };
    PreparaSituacoes(QueryTipoRelacao, "DataSourceTipoRelacaoAcademica");
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceAtividadeAcademica"));
    m_fonte->setAutoEdit(false);
    ui->DBGrid2->setDataSource(m_fonte);
    ui::bindControls(*this);
    ui->EditConc->addItems(kConceitos);
    // Entering a grade moves the relation to approved; clearing the grade leaves the relation
    // alone. The write to TipoRelacao can raise this signal again, but that field's name is not
    // the grade's, so the chain ends there. The user may still pick another relation afterwards.
    connect(m_fonte, &ui::DataSource::fieldChanged, this, [this](int campo) {
        db::DataSet& d = QueryHistoricoAtividadeAcademica;
        if (editando(d) && d.field(campo).name().compare(kConceito, Qt::CaseInsensitive) == 0 &&
            !d.field(campo).isNull())
            d.field(QStringLiteral("TipoRelacao")).setValue(kSituacaoAprovado);
    });
    Liga(ui->BotaoEditNomeOrgao, [this] { EscolheOrgao(); });
    Liga(ui->BotaoEditPeriodoLetivo, [this] { EscolhePeriodo(); });
    Liga(ui->BotaoComboAtividadeEnsino, [this] { EscolheAtividade(); });
    // The toolbar depends on the unit of the row clicked, so each click on the grid works it out
    // again.
    connect(ui->DBGrid2, &QAbstractItemView::clicked, this,
            ui::reporting([this] { GradeClicada(); }));
    QueryTipoRelacao.open();
}

TAbaAtividadeAcademica::~TAbaAtividadeAcademica() = default;

// The window reads from this which controls open in edit and which serve browsing. Abre is the
// step on showing, so the list is read when the page comes into view.
frame::ParteRegistro TAbaAtividadeAcademica::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryHistoricoAtividadeAcademica,
            .codigo = QStringLiteral("pg0078"),
            .emEdicao = {ui->EditHistoricoAtividade, ui->DataInicioHistorico, ui->DataFimHistorico,
                         ui->EditObservacao, ui->ComboTipoRelacao, ui->BotaoEditNomeOrgao,
                         ui->BotaoEditPeriodoLetivo, ui->EditConc, ui->BotaoComboAtividadeEnsino},
            .navegando = {ui->DBGrid2},
            .aoMostrar = [this] { Abre(); }};
}

void TAbaAtividadeAcademica::Abre()
{
    AbreLista(ui->DBGrid2, {{"DataInicio", "Início"},
                            {"DataFim", "Fim"},
                            {"Conceito", "Conceito"},
                            {"NomeAtividade", "Atividade"},
                            {"NomeCurso", "Curso"}});
}

// Stops at the first failure and hands back the control to focus and the text to show; the caller
// does the showing. When it returns true, neither output has been touched.
bool TAbaAtividadeAcademica::ConsisteAtividade(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryHistoricoAtividadeAcademica;
    if (!editando(q))
        return true;
    auto recusa = [&](QWidget* c, const char* texto) {
        controle = c;
        mensagem = u8(texto);
        return false;
    };
    if (vazio(q.field(QStringLiteral("NomeAtividade"))))
        return recusa(ui->EditHistoricoAtividade,
                      "O campo ''Nome da Atividade'' deve ser preenchido");
    // A null date is read as an invalid QDate, so isValid serves below as the test for a date that
    // was filled in.
    const QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    if (!inicio.isValid())
        return recusa(ui->DataInicioHistorico, "O campo ''Data de Início'' deve ser preenchido");
    // Start and end may fall on the same day. A start of 10 March with an end of 9 March is
    // refused.
    if (fim.isValid() && fim < inicio)
        return recusa(ui->DataFimHistorico,
                      "A Data de Fim não pode ser menor que a Data de Inicio.");
    // The end date is optional while the activity has no grade. Once a grade is given, the
    // activity counts as finished and needs its end.
    if (!fim.isValid() && !vazio(q.field(kConceito)))
        return recusa(ui->DataFimHistorico, "A Data de Fim deve ser preenchida.");
    // A grade typed in the screen has already set the relation, so this mostly stops rows saved
    // without a grade.
    if (q.field(QStringLiteral("TipoRelacao")).isNull())
        return recusa(ui->ComboTipoRelacao, "O campo ''Relação'' deve ser preenchido");
    return true;
}

// Inside the save's transaction: the link's course and ingress, the order
// among rows of the same start, the last save.
void TAbaAtividadeAcademica::AntesDoPost(db::DataSet& q)
{
    const QSqlDatabase& base = m_contexto.db;
    // Course and ingress are copied from the link at each post, so the row follows the link's
    // present data. They are read first because the order number below is counted within them.
    const db::RowSet vinculo = db::select(
        base,
        QStringLiteral("select CodCurso, DataIngresso from ALUNOCURSOPG where CodPessoa = :P "
                       "and NrSeqAlunoCursoPG = :N"),
        {{QStringLiteral("P"), q.field(kCodPessoa).value()},
         {QStringLiteral("N"), q.field(kNrSeq).value()}});
    // When the link is not found, the course and ingress already in the row are kept.
    if (!vinculo.isEmpty()) {
        q.field(QStringLiteral("CodCurso")).setValue(vinculo.value(0, QStringLiteral("CodCurso")));
        q.field(QStringLiteral("DataIngresso"))
            .setValue(vinculo.date(0, QStringLiteral("DataIngresso")));
    }
    // The row itself does not count: an edit keeps its place.
    const QVariant propria = q.state() == db::DataSetState::Insert
                                 ? QVariant(-1)
                                 : q.field(QStringLiteral("NrSeqHistAtivAcademica")).oldValue();
    // The next number comes after the highest among the person's rows with the same course,
    // ingress and start date. The first such row gets 0 + 1 = 1, and a new one beside rows 1 and 2
    // gets 3. An insert has no stored number yet, so -1 is passed for it; an edit passes the
    // number as read. The dates are compared through the dialect, as that test is written
    // differently from one database to another.
    q.field(QStringLiteral("Sequencia"))
        .setValue(db::selectValue(
                      base,
                      QStringLiteral("select coalesce(max(Sequencia), 0) + 1 from "
                                     "HISTORIATIVIDACADEMICA where CodPessoa = :P and CodCurso = "
                                     ":C and %1 and %2 and not "
                                     "(NrSeqAlunoCursoPG = :N and NrSeqHistAtivAcademica = :S)")
                          .arg(db::Dialect::of(base).sameInstant(QStringLiteral("DataIngresso"),
                                                                 QStringLiteral(":I")),
                               db::Dialect::of(base).sameInstant(QStringLiteral("DataInicio"),
                                                                 QStringLiteral(":D"))),
                      {{QStringLiteral("P"), q.field(kCodPessoa).value()},
                       {QStringLiteral("C"), q.field(QStringLiteral("CodCurso")).value()},
                       {QStringLiteral("I"), q.field(QStringLiteral("DataIngresso")).asDate()},
                       {QStringLiteral("D"), q.field(kInicio).asDate()},
                       {QStringLiteral("N"), q.field(kNrSeq).value()},
                       {QStringLiteral("S"), propria}})
                      .toLongLong());
    // Stamped on every post, insert or edit, over whatever the row held before.
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(Usuario());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(base));
}

void TAbaAtividadeAcademica::GradeClicada()
{
    db::DataSet& q = QueryHistoricoAtividadeAcademica;
    // During an edit the toolbar belongs to save and cancel, and changing its state here would
    // disturb that. An empty grid or a window without a toolbar has nothing to set either.
    if (editando(q) || q.isEmpty() || !m_contexto.barra)
        return;
    // Rows of the window's own unit (or of a user of the whole university)
    // are changed here; others only looked at.
    const bool daUnidade =
        m_orgaoJanela == 1 || q.field(QStringLiteral("CodOrgao")).asInteger() == m_orgaoJanela;
    const frame::Direitos& d = DireitosAba();
    using frame::liga;
    // Two conditions must meet for change and delete: the row's unit and the user's right. In a
    // window of unit 17, a row of unit 20 turns both off whatever the rights say, while a new row
    // depends on the right alone and searching stays on.
    m_contexto.barra->Estado_dos_Botoes({.novo = liga(d.novo),
                                         .alterar = liga(daUnidade && d.alterar),
                                         .excluir = liga(daUnidade && d.excluir),
                                         .localizar = frame::Botao::Liga});
}

// The button may be clicked while browsing; without the test the choice would write to a row that
// is not in edit.
void TAbaAtividadeAcademica::EscolheOrgao()
{
    if (editando(QueryHistoricoAtividadeAcademica))
        escolheOrgao(m_contexto, this, QueryHistoricoAtividadeAcademica, QStringLiteral("CodOrgao"),
                     QStringLiteral("NomeOrgao"));
}

void TAbaAtividadeAcademica::EscolhePeriodo()
{
    if (editando(QueryHistoricoAtividadeAcademica))
        escolhePeriodo(m_contexto, this, QueryHistoricoAtividadeAcademica);
}

// Builds the search from SQL pieces in order: select, from, an optional where, order by. The
// chosen activity then gives its code to be stored and its name for display.
void TAbaAtividadeAcademica::EscolheAtividade()
{
    db::DataSet& q = QueryHistoricoAtividadeAcademica;
    if (!editando(q))
        return;
    using localiza::Campo;
    // Without a user in the context the scope counts as limited, so the unit filter is applied.
    const bool escopoTotal = m_contexto.usuario && m_contexto.usuario->EscopoTotal;
    QStringList sql{QStringLiteral("select distinct A.CodAtividadeEnsino, A.NomeAtividadeEnsino, "
                                   "TP.DenominacaoTipoPeriodo"),
                    QStringLiteral("from ATIVIDADEENSINO A left join PERIODOLETIVO P on "
                                   "P.CodPeriodoLetivo = A.PeriodoLetivoInicio left join "
                                   "TIPOPERIODO TP on TP.CodTipoPeriodo = P.CodTipoPeriodo")};
    // The units come from the rights held on pg0029, which is not the code of this tab's own
    // record part, pg0078.
    if (!escopoTotal)
        sql << QStringLiteral("where A.CodOrgao in (%1)")
                   .arg(frame::orgaosComDireito(frame::aplicacaoSql(QStringLiteral("pg0029"))));
    // Added last, as the where clause has to stand before it. The sort column is also in the
    // select list, which many databases demand of a select distinct.
    sql << QStringLiteral("order by A.NomeAtividadeEnsino");
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaAtividadeAcademica", "Selecione a Atividade de Ensino", sql,
        {Campo("NomeAtividadeEnsino", "Atividade de Ensino")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("A.NomeAtividadeEnsino")
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo de Período")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodAtividadeEnsino").tipo("INTEGER").largura(10).sql("A.CodAtividadeEnsino")},
        escopoTotal);
    // Source and target columns have the same names, so one loop copies both. NomeAtividadeEnsino
    // comes from the query's join and is not written to the table.
    d->Escolhe([&q](db::DataSet& escolha) {
        for (const char* c : {"NomeAtividadeEnsino", "CodAtividadeEnsino"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// --- External credits

TAbaCreditoExterno::TAbaCreditoExterno(const frame::Contexto& contexto, QWidget* parent)
    : TAbaHistorico(contexto, QueryHistoricoAtividadeExtra, false, parent),
      ui(std::make_unique<Ui::TAbaCreditoExterno>()), QueryHistoricoAtividadeExtra(contexto.db)
{
    ui->setupUi(Corpo());
    db::QueryDataSet& q = QueryHistoricoAtividadeExtra;
    // Filtered by person alone, so the list shows the external credits of all the person's course
    // links. The left joins keep rows whose period or type is missing.
    q.setSql(QStringLiteral("select H.*, %1 as InicioPeriodo, T.TipoAtividadeExtra "
                            "from HISTORICOATIVIDADEEXTRA H "
                            "left join PERIODOLETIVO P on P.CodPeriodoLetivo = "
                            "H.PeriodoLetivoValidade "
                            "left join TIPOATIVIDADEEXTRA T on T.CodTipoAtividadeExtra = "
                            "H.CodTipoAtividadeExtra "
                            "where H.CodPessoa = :CodPessoa "
                            "order by H.DataInicio, H.CodAtividadeExtra")
                 .arg(kTextoPeriodo));
    // Two columns are enough for the key because the activity number is counted per person. The
    // course is plain data here and may change without altering the row's identity.
    const QStringList chave = {kCodPessoa, kAtividadeExtra};
    q.setCachedUpdates(true);
    q.setKeyFields(chave.join(QLatin1Char(';')));
    // NomeInstituicao is a stored column beside its code, unlike the period text and the activity
    // type's name, which come from joins and are left out.
    q.setUpdateObject(db::UpdateSql::forTable(
        db::Dialect::of(contexto.db), QStringLiteral("HISTORICOATIVIDADEEXTRA"), chave,
        {QStringLiteral("CodCurso"), QStringLiteral("NomeAtividadeExtra"),
         QStringLiteral("NomeDocente"), QStringLiteral("NomeInstituicao"),
         QStringLiteral("CodOrgaoInstituicao"), kConceito, QStringLiteral("NrCreditos"),
         QStringLiteral("CargaHoraria"), QStringLiteral("IndicadorHistorico"),
         QStringLiteral("IndicadorConceito"), QStringLiteral("IndicadorCredito"), kInicio, kFim,
         kPeriodo, QStringLiteral("CodTipoAtividadeExtra"), QStringLiteral("CodRequisitoTitulo"),
         QStringLiteral("UsuarioUltimaAtu"), QStringLiteral("DataUltimaAtu")}));
    // Numbered per person, whatever the link.
    q.addKeyGenerator({.field = kAtividadeExtra,
                       .table = QStringLiteral("HISTORICOATIVIDADEEXTRA"),
                       .scopeFields = {kCodPessoa}});
    declaraData(q, kInicio, "Início");
    declaraData(q, kFim, "Fim");
    q.setParam(kCodPessoa, 0);
    // Filled at once because the person is the scope in which the key generator numbers the new
    // row.
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Vinculo().CodPessoa);
    };
    q.events().beforePost = [this](db::DataSet& d) { AntesDoPost(d); };
    // Takes over the writing of each cached row so that a delete can first remove the dependent
    // rows. The old values are used because they hold the key as it was read from the database.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        // Written without the check: details of a compared delete: the history
        // rows that stand for the activity go with it, whose own delete below
        // compares it as read and otherwise refuses the whole save.
        if (tipo == db::UpdateKind::Delete)
            db::exec(m_contexto.db,
                     QStringLiteral("delete from HISTORICOCURSOALUNOPG where CodPessoa = :P and "
                                    "CodAtividadeExtra = :A"),
                     {{QStringLiteral("P"), d.field(kCodPessoa).oldValue()},
                      {QStringLiteral("A"), d.field(kAtividadeExtra).oldValue()}});
        // Inserts and edits come straight here. For a delete this must stay after the dependent
        // rows are gone, or a foreign key on them could refuse it. Applied tells the data set that
        // the row has been written and needs no second write.
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    };
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceAtividadeExtra"));
    m_fonte->setAutoEdit(false);
    ui->DBGrid3->setDataSource(m_fonte);
    ui::bindControls(*this);
    ui->EditConceito->addItems(kConceitos);
    // Accepts nothing or up to three digits, so 0 to 999 with no sign or decimals: "120" can be
    // typed, "1200" and "7.5" cannot. The validator is a child of its own field and is destroyed
    // with it.
    for (QLineEdit* e : {static_cast<QLineEdit*>(ui->EditNroCreditos),
                         static_cast<QLineEdit*>(ui->EditCargaHoraria)})
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
    // Each pair holds the label shown and the value stored. ConsisteAtividadeExtra compares with
    // the same letters S and N, so both places must agree.
    for (ui::DBRadioGroup* r : {ui->EditIndHistorico, ui->EditIndConceito, ui->EditIndCredito})
        r->setItems(
            {{QStringLiteral("Sim"), QStringLiteral("S")}, {u8("Não"), QStringLiteral("N")}}, 2);
    Liga(ui->BotaoEditInstituicao, [this] { EscolheInstituicao(); });
    Liga(ui->BotaoEditValidadePeriodo, [this] { EscolhePeriodo(); });
    Liga(ui->BotaoRxDBComboEdit8, [this] { EscolheTipo(); });
}

TAbaCreditoExterno::~TAbaCreditoExterno() = default;

// Besides the entry fields, the three search buttons and the three indicators are listed, so they
// follow the edit state of the page like the rest.
frame::ParteRegistro TAbaCreditoExterno::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryHistoricoAtividadeExtra,
            .codigo = QStringLiteral("pg0079"),
            .emEdicao = {ui->EditAtividadeExtra, ui->EditDocente, ui->EditInstituicao,
                         ui->BotaoEditInstituicao, ui->EditConceito, ui->EditNroCreditos,
                         ui->EditCargaHoraria, ui->DataInicioAtivExtra, ui->DataFimAtivExtra,
                         ui->BotaoEditValidadePeriodo, ui->BotaoRxDBComboEdit8,
                         ui->EditIndHistorico, ui->EditIndConceito, ui->EditIndCredito},
            .navegando = {ui->DBGrid3},
            .aoMostrar = [this] { Abre(); }};
}

// The three columns are a summary for the grid; the remaining fields of the row are seen in the
// controls bound to the same data source.
void TAbaCreditoExterno::Abre()
{
    AbreLista(ui->DBGrid3,
              {{"DataInicio", "Início"}, {"DataFim", "Fim"}, {"NomeAtividadeExtra", "Atividade"}});
}

// Works like ConsisteAtividade: the first failure fills control and message and ends the check,
// and success leaves both untouched. Values demanded by an indicator come first, then the name,
// the indicators themselves, the dates, the period and the type.
bool TAbaCreditoExterno::ConsisteAtividadeExtra(QWidget*& controle, QString& mensagem)
{
    db::DataSet& q = QueryHistoricoAtividadeExtra;
    if (!editando(q))
        return true;
    auto recusa = [&](QWidget* c, const QString& texto) {
        controle = c;
        mensagem = texto;
        return false;
    };
    // A null indicator reads as empty text and so counts as not set here; the demand for an
    // explicit S or N comes further down.
    auto sim = [&q](const char* campo) {
        return q.field(QString::fromLatin1(campo)).asString() == QLatin1String("S");
    };
    // What the row's indicators count must be there.
    const QString falta = QStringLiteral("Campo '%1' deve ser preenchido! Verifique.");
    // The grade is demanded when IndicadorConceito is S. With N a blank grade passes, and a grade
    // that was typed anyway is not refused.
    if (sim("IndicadorConceito") && vazio(q.field(kConceito)))
        return recusa(ui->EditConceito, falta.arg(QStringLiteral("Conceito")));
    if (sim("IndicadorCredito") && vazio(q.field(QStringLiteral("NrCreditos"))))
        return recusa(ui->EditNroCreditos, falta.arg(u8("Número de Créditos")));
    // The history indicator demands the hours, not the grade or the credits, which have indicators
    // of their own.
    if (sim("IndicadorHistorico") && vazio(q.field(QStringLiteral("CargaHoraria"))))
        return recusa(ui->EditCargaHoraria, falta.arg(u8("Carga Horária")));
    const QString campo = u8("O campo ''%1'' deve ser preenchido");
    if (vazio(q.field(QStringLiteral("NomeAtividadeExtra"))))
        return recusa(ui->EditAtividadeExtra, campo.arg(QStringLiteral("Atividade Extra")));
    // Stricter than the test above: a blank indicator is refused, so every saved row carries a
    // definite S or N in all three.
    auto simOuNao = [&q](const char* c) {
        const QString v = q.field(QString::fromLatin1(c)).asString();
        return v == QLatin1String("S") || v == QLatin1String("N");
    };
    if (!simOuNao("IndicadorConceito"))
        return recusa(ui->EditIndConceito, campo.arg(QStringLiteral("Indicador de Conceito")));
    if (!simOuNao("IndicadorCredito"))
        return recusa(ui->EditIndCredito, campo.arg(u8("Indicador de Crédito")));
    if (!simOuNao("IndicadorHistorico"))
        return recusa(ui->EditIndHistorico, campo.arg(u8("Indicador de Histórico")));
    const QDate inicio = q.field(kInicio).asDate();
    const QDate fim = q.field(kFim).asDate();
    // The dates go together: both blank is accepted, one alone is refused with focus on the blank
    // one. With both present, an end on the same day as the start passes and an earlier one does
    // not.
    if (fim.isValid() && !inicio.isValid())
        return recusa(ui->DataInicioAtivExtra, campo.arg(u8("Data de Início")));
    if (inicio.isValid() && !fim.isValid())
        return recusa(ui->DataFimAtivExtra, campo.arg(QStringLiteral("Data de Fim")));
    if (fim.isValid() && fim < inicio)
        return recusa(ui->DataFimAtivExtra,
                      u8("A Data de Fim deve ser maior que a Data de Início."));
    // The period and the type are filled through their searches, so the control handed back is the
    // search button and not a text field.
    if (q.field(kPeriodo).isNull())
        return recusa(ui->BotaoEditValidadePeriodo, campo.arg(u8("Validade do Período Letivo")));
    if (q.field(QStringLiteral("CodTipoAtividadeExtra")).isNull())
        return recusa(ui->BotaoRxDBComboEdit8, campo.arg(QStringLiteral("Tipo de Atividade")));
    return true;
}

// Runs at every post, after the window's checks, and fills what the user does not type. The person
// is set again here, so the row is saved under the student on show.
void TAbaCreditoExterno::AntesDoPost(db::DataSet& q)
{
    q.field(kCodPessoa).setValue(Vinculo().CodPessoa);
    // Without a known course the field keeps its value: a new row stays without one, and an edited
    // row does not lose the course it had.
    if (Vinculo().CodCurso > 0)
        q.field(QStringLiteral("CodCurso")).setValue(Vinculo().CodCurso);
    q.field(QStringLiteral("UsuarioUltimaAtu")).setValue(Usuario());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_contexto.db));
}

// Both fields are written from one choice, which keeps the stored name matched to the stored code.
void TAbaCreditoExterno::EscolheInstituicao()
{
    if (editando(QueryHistoricoAtividadeExtra))
        escolheOrgao(m_contexto, this, QueryHistoricoAtividadeExtra,
                     QStringLiteral("CodOrgaoInstituicao"), QStringLiteral("NomeInstituicao"));
}

// Shares the period search with the academic activities tab, which works because both queries
// expose the period code and an InicioPeriodo text under the same names.
void TAbaCreditoExterno::EscolhePeriodo()
{
    if (editando(QueryHistoricoAtividadeExtra))
        escolhePeriodo(m_contexto, this, QueryHistoricoAtividadeExtra);
}

// Offers every activity type in alphabetical order, with no limit by unit or rights. A single
// table is read, so the columns need no alias or separate SQL expression.
void TAbaCreditoExterno::EscolheTipo()
{
    db::DataSet& q = QueryHistoricoAtividadeExtra;
    if (!editando(q))
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaTipoAtividadeExtra", "Selecione o Tipo de Atividade",
        {QStringLiteral("select CodTipoAtividadeExtra, TipoAtividadeExtra"),
         QStringLiteral("from TIPOATIVIDADEEXTRA"), QStringLiteral("order by TipoAtividadeExtra")},
        {Campo("TipoAtividadeExtra", "Tipo de Atividade")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodTipoAtividadeExtra").tipo("INTEGER").largura(10)});
    // The code is what the table stores and what ConsisteAtividadeExtra demands. The name belongs
    // to the query's join and is set so that the screen agrees with the code before the next
    // reading.
    d->Escolhe([&q](db::DataSet& escolha) {
        for (const char* c : {"TipoAtividadeExtra", "CodTipoAtividadeExtra"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

} // namespace alunos
