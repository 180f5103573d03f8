/*
 * Lists the academic registrations of one student's course link and takes a new, changed or
 * deleted one through its checks to the database. A link shown by the window opens the query, and
 * the kind code of the current row then decides which controls appear and which rules apply. On a
 * save, PreparaSalvamento checks and asks, BeforePost fills the keys and stamps, and
 * AtualizaRegistro writes the row between the calls to m_efeitos. A deletion needs RecusaExclusao
 * before PreparaExclusao, because the first keeps the snapshot that the second asks about. The
 * methods share the query's current row, the link in Vinculo() and the admission date in
 * DataIngresso.
 */
#include "alunos/abasituacao.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/dadoslocaliza.h"
#include "frame/dmlocalizacoes.h"
#include "platform/db/clock.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/dateutils.h"
#include "platform/util/validationerror.h"
#include "ui_abasituacao.h"

#include <QVBoxLayout>

namespace alunos {

namespace {

const QString kNrSeqRegistro = QStringLiteral("NrSeqRegistroAlunoPG");
const QString kCodRegistro = QStringLiteral("CodRegistroAluno");

// Kinds that may occur once per course link.
const QList<int> kUnicos = {4, 9, 11, 12, 13, 15, 16, 17, 22, 34};
// Groups of the diploma sector.
const QList<int> kGruposDiplomacao = {54, 219};

// The same order on both engines when a rule reads "the first" registration.
const QString kOrdem = QStringLiteral(" order by R.DataInicio, R.NrSeqAlunoCursoPG, "
                                      "R.NrSeqRegistroAlunoPG");

// Kinds that carry a process number.
bool usaProcesso(int codigo)
{
    // The list holds the exceptions, so a code missing from it answers true, even 0 for a row with
    // no kind yet: 17 gives true, 8 gives false.
    return !QList<int>{4, 7, 8, 23, 26, 27, 28, 30, 35, 37}.contains(codigo);
}

} // namespace

// Builds the query completely, with its SQL, update columns, date fields and events, before the
// data source and the controls are attached to it. Nothing is read here; the first reading is made
// by Abre.
TAbaSituacao::TAbaSituacao(const frame::Contexto& contexto, QWidget* parent)
    : TAbaVinculoAluno(parent), ui(std::make_unique<Ui::TAbaSituacao>()),
      QueryRegistrosAcademicos(contexto.db), m_contexto(contexto), m_efeitos(contexto.db)
{
    auto* corpo = new QWidget(this);
    ui->setupUi(corpo);
    // The cast is unchecked, so the base tab must go on having a QVBoxLayout. Index 1 places the
    // body after the layout's first item, and the stretch lets it take the spare height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);
    db::QueryDataSet& q = QueryRegistrosAcademicos;
    // Only the kind is an inner join. Unit, destination course, level, period and external person
    // are left joins, because many kinds leave those codes null and an inner join would drop their
    // rows from the grid.
    q.setSql(
        QStringLiteral(
            "select R.*, T.NomeRegistroAluno, T.SitAluDecorrenteRegistro, O.NomeOrgao, "
            "N.NomeNivelCursoPG, QC.NomeCurso || '(' || N.NomeNivelCursoPG || ')' as NomeCurso, "
            "CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(P.OrdemPeriodo AS VARCHAR(4)) "
            "as InicioPeriodo, PE.NomePessoaExterna as NomeExaminador "
            "from REGISTROALUNOPG R "
            "join TIPOREGISTROALUNO T on T.CodRegistroAluno = R.CodRegistroAluno "
            "left join ADMINI.ORGAO O on O.CodOrgao = R.CodOrgao "
            "left join CURSOPG CPG on CPG.CodCurso = R.CodCursoDestino "
            "left join CURSOQORVA QC on QC.CodCurso = R.CodCursoDestino "
            "left join NIVELCURSOPG N on N.CodNivelCursoPG = CPG.CodNivelCursoPG "
            "left join PERIODOLETIVO P on P.CodPeriodoLetivo = R.CodPeriodoLetivo "
            "left join PESSOAEXTERNAENSINO PE on PE.CodPessoaExterna = R.CodExaminadorExterno "
            "where R.CodPessoa = :CodPessoa and R.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG") +
        kOrdem);
    // Posted changes stay in memory until they are applied, and each row then passes through the
    // updateRecord event below. That gives the tab its place to run the side effects around the
    // write.
    q.setCachedUpdates(true);
    const QStringList colunas = {
        kCodRegistro,
        kInicio,
        kFim,
        QStringLiteral("CodPeriodoLetivo"),
        QStringLiteral("NrMeses"),
        QStringLiteral("CodOrgao"),
        QStringLiteral("CodCursoDestino"),
        QStringLiteral("CodExaminadorExterno"),
        QStringLiteral("NrProcesso"),
        QStringLiteral("ObsRegistro"),
        QStringLiteral("NrSemestres"),
        QStringLiteral("NrSeqRegistroAlunoPGRelaciona"),
        QStringLiteral("UsuarioUltimaAtu"),
        QStringLiteral("DataUltimaAtu"),
    };
    // Only the columns listed above and the three keys belong to the update SQL. The names brought
    // by the joins, such as NomeOrgao or NomeCurso, can therefore be set on the row for display
    // without being sent to the table. A new column of the table that is to be saved must be added
    // to the list.
    q.setUpdateObject(db::UpdateSql::forTable(db::Dialect::of(contexto.db),
                                              QStringLiteral("REGISTROALUNOPG"),
                                              {kCodPessoa, kNrSeq, kNrSeqRegistro}, colunas));
    q.setKeyFields(QStringLiteral("CodPessoa;NrSeqAlunoCursoPG;NrSeqRegistroAlunoPG"));
    // Dates typed on both engines, whatever the driver reports.
    for (const auto& [nome, rotulo] : {std::pair{kInicio, "Data"}, std::pair{kFim, "Data Fim"}}) {
        db::FieldDef def;
        def.name = nome;
        def.type = db::FieldType::Date;
        def.displayLabel = QString::fromLatin1(rotulo);
        def.displayFormat = QStringLiteral("dd/mm/yyyy");
        def.displayWidth = 10;
        def.visible = true;
        q.addField(def);
    }
    // Gives both parameters a value until Abre binds the keys of the link on view.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    // A new row starts with the person and the process prefix only. The link and the row's number
    // are filled in BeforePost, and the bare prefix is what AtualizaRegistro later takes as "no
    // process typed".
    q.events().newRecord = [this](db::DataSet& d) {
        d.field(kCodPessoa).setValue(Vinculo().CodPessoa);
        d.field(QStringLiteral("NrProcesso")).setValue(kPrefixoProcesso);
    };
    q.events().beforePost = [this](db::DataSet& d) { BeforePost(d); };
    // Moving to another row can change the kind, and with it the set of visible controls. A kind
    // picked without moving is caught by the textChanged connection in ligaControles.
    q.events().afterScroll = [this](db::DataSet&) { HabilitaCamposRegistro(); };
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return AtualizaRegistro(d, tipo);
    };
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceRegistros"));
    ui->DBGrid1->setDataSource(m_fonte);
    ui::bindControls(*this);
    ligaControles();
    // The query is still closed, so codRegistro gives 0 and the controls start in the layout of a
    // row without a kind.
    HabilitaCamposRegistro();
}

TAbaSituacao::~TAbaSituacao()
{
    // The query closes after the form's pointers are gone: what its closing
    // shows in the registration's box must not come back to this tab.
    disconnect(ui->EditRegistro, nullptr, this, nullptr);
}

// Joins the buttons to their pickers and the start date to its two guards: the event filter acts
// when the box is entered, SaiDataInicio when it is left. Changes in the registration's text
// rearrange the controls at once, whether they come from the picker or from the dataset.
void TAbaSituacao::ligaControles()
{
    ui::onClick(ui->BotaoRegistro, this, &TAbaSituacao::EscolheRegistro);
    ui::onClick(ui->BotaoPeriodo, this, &TAbaSituacao::EscolhePeriodo);
    ui::onClick(ui->BotaoOrgao, this, &TAbaSituacao::EscolheOrgao);
    ui::onClick(ui->BotaoCursoDestino, this, &TAbaSituacao::EscolheCursoDestino);
    ui::onClick(ui->BotaoOrientador, this, &TAbaSituacao::EscolheOrientador);
    connect(ui->EditRegistro, &QLineEdit::textChanged, this, [this] { HabilitaCamposRegistro(); });
    ui->EditDataInicio->installEventFilter(this);
    frame::LimpaComDelete(ui->EditOrgao, QStringLiteral("CodOrgao"));
    frame::LimpaComDelete(ui->EditCursoDestino, QStringLiteral("CodCursoDestino"));
    connect(ui->EditDataInicio, &QLineEdit::editingFinished, this,
            ui::reporting([this] { SaiDataInicio(); }));
    ui->MemoObs->setProperty("maxLength", 255);
}

// Describes the tab to the window as a record part. The kind's button is listed for inclusion
// only, so a saved registration keeps its kind, while the grid is listed for navigation only.
// Showing the page calls Abre, which leaves a row being edited alone.
frame::ParteRegistro TAbaSituacao::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryRegistrosAcademicos,
            .codigo = QStringLiteral("pg0077"),
            .emEdicao = {ui->BotaoPeriodo, ui->RadioGroup1, ui->EditDataInicio, ui->DBDateEdit3,
                         ui->DBEdit7, ui->DBEdit5, ui->BotaoOrgao, ui->BotaoCursoDestino,
                         ui->BotaoOrientador, ui->MemoObs},
            .emInclusao = {ui->BotaoRegistro},
            .navegando = {ui->DBGrid1},
            .aoMostrar = [this] { Abre(); }};
}

void TAbaSituacao::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                 const frame::Direitos& direitos)
{
    // Compared before the base call, since that call takes over the new link and the two would
    // then look equal. The same link shown again, for example on a change of state, does not read
    // the rows anew once the query is open.
    const bool outro = vinculo.CodPessoa != Vinculo().CodPessoa ||
                       vinculo.NrSeqAlunoCursoPG != Vinculo().NrSeqAlunoCursoPG;
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    if (outro || !QueryRegistrosAcademicos.isActive())
        Abre();
}

// Reads the rows of the current link. While a row is being edited it returns at once, because
// closing the query would throw away what was typed. The query is closed before its parameters
// change, so that the opening reads with the new keys.
void TAbaSituacao::Abre()
{
    db::QueryDataSet& q = QueryRegistrosAcademicos;
    if (editando(q))
        return;
    q.close();
    q.setParam(kCodPessoa, Vinculo().CodPessoa);
    q.setParam(kNrSeq, Vinculo().NrSeqAlunoCursoPG);
    q.open();
    cursos::MostraColunas(ui->DBGrid1,
                          {{"DataInicio", "Data"}, {"NomeRegistroAluno", "Nome do Registro"}});
    // The other fields stay out of the grid's model from the next reading on,
    // so that it sizes two headers, not every column of the row.
    for (int i = 0; i < q.fieldCount(); ++i) {
        // Compared without regard to case, so a driver that reports DATAINICIO still leaves the
        // date column visible.
        const QString& nome = q.fieldDef(i).name;
        q.field(i).setVisible(
            nome.compare(kInicio, Qt::CaseInsensitive) == 0 ||
            nome.compare(QStringLiteral("NomeRegistroAluno"), Qt::CaseInsensitive) == 0);
    }
    // A link has a few registrations: the columns fit the dates and names.
    ui->DBGrid1->resizeColumnsToContents();
    MostraCabecalho();
    HabilitaCamposRegistro();
}

// Fills the header labels through the base's function and keeps the admission date it returns.
// ConsisteRegistro, BeforePost and PreparaSalvamento compare against that date, so it must be
// refreshed whenever the link changes; Abre does so after each reading.
void TAbaSituacao::MostraCabecalho()
{
    DataIngresso = TAbaVinculoAluno::MostraCabecalho(m_contexto.db, ui->TextNomeAluno,
                                                     ui->TextCurso, ui->TextNivel, ui->TextIngresso)
                       .DataIngresso;
}

// Gives 0 when there is no row to read, a value the callers treat as "no kind chosen". An empty
// set still counts while it is being edited, because the first registration of a link is typed
// into exactly such a set.
int TAbaSituacao::codRegistro()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!q.isActive() || (q.isEmpty() && !editando(q)))
        return 0;
    return int(q.field(kCodRegistro).asInteger());
}

QDate TAbaSituacao::inicio()
{
    // A null date comes back as an invalid QDate, so callers must test isValid before comparing.
    return QueryRegistrosAcademicos.field(kInicio).value().toDate();
}

QDate TAbaSituacao::fim()
{
    return QueryRegistrosAcademicos.field(kFim).value().toDate();
}

// Shows the controls that belong to the current kind and hides the rest. Kind 20, for example,
// shows end date, supervisor, unit, process and period, but neither months nor destination course.
// The lists must agree with the mandatory fields in ConsisteRegistro; otherwise the user would be
// asked to fill a box that is hidden. With code 0 the process and period controls are visible, as
// both tests work by exception.
void TAbaSituacao::HabilitaCamposRegistro()
{
    const int c = codRegistro();
    auto mostra = [](std::initializer_list<QWidget*> ws, bool sim) {
        for (QWidget* w : ws)
            w->setVisible(sim);
    };
    mostra({ui->DBEdit7, ui->LabelMeses}, c == 32);
    mostra({ui->DBDateEdit3, ui->LabelDataFim}, QList<int>{8, 20, 29, 36}.contains(c));
    mostra({ui->EditOrientador, ui->BotaoOrientador, ui->LabelOrientador}, c == 20 || c == 36);
    mostra({ui->EditCursoDestino, ui->BotaoCursoDestino, ui->LabelCursoDestino}, c == 9 || c == 22);
    mostra({ui->EditOrgao, ui->BotaoOrgao, ui->LabelOrgao},
           QList<int>{3, 9, 20, 22, 36}.contains(c));
    mostra({ui->DBEdit5, ui->LabelProcesso}, usaProcesso(c));
    mostra({ui->EditPeriodoInicio, ui->BotaoPeriodo, ui->RadioGroup1, ui->LabelPeriodo},
           !QList<int>{27, 30, 34, 35, 37}.contains(c));
    db::DataSet& q = QueryRegistrosAcademicos;
    // The label appears only when the kind brings a student situation with it; a null or empty one
    // hides both controls.
    const bool situacao = q.isActive() && !q.isEmpty() &&
                          !q.field(QStringLiteral("SitAluDecorrenteRegistro")).asString().isEmpty();
    mostra({ui->DBText1, ui->LabelSituacao}, situacao);
}

// Counts the rows already stored for the link with the chosen kind. The row being typed is not in
// the table yet, so any count above zero is another registration. With a stored kind 4, a second 4
// is refused, while kind 3 is not in the list and may repeat.
bool TAbaSituacao::VerificaUnicidade()
{
    const int c = codRegistro();
    if (!kUnicos.contains(c))
        return true;
    const QVariant n = db::selectValue(
        m_contexto.db,
        QStringLiteral("select count(*) from REGISTROALUNOPG where CodPessoa = :P and "
                       "NrSeqAlunoCursoPG = :N and CodRegistroAluno = :C"),
        {{QStringLiteral("P"), Vinculo().CodPessoa},
         {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG},
         {QStringLiteral("C"), c}});
    if (n.toLongLong() == 0)
        return true;
    msg().show(ui::MessageKind::Information, u8("Registro já existe!"));
    return false;
}

// Tells whether, on the start date of the current row, the link has a registration with one of the
// given situations. It must have begun by that day, not have ended, and no registration of the
// link may start later than it. The end day is already free: a leave ending on 2023-08-01 counts
// on 2023-07-31 but not on 2023-08-01. The list of situations is pasted into the SQL, so it must
// be quoted literals from the code.
bool TAbaSituacao::situacaoNaData(const QString& situacoes, bool excluiAtual)
{
    db::DataSet& q = QueryRegistrosAcademicos;
    const QVariant seq = q.field(kNrSeqRegistro).value();
    QString sql =
        QStringLiteral("select count(*) from REGISTROALUNOPG R join TIPOREGISTROALUNO T on "
                       "T.CodRegistroAluno = R.CodRegistroAluno where R.CodPessoa = :P and "
                       "R.NrSeqAlunoCursoPG = :N and T.SitAluDecorrenteRegistro in (") +
        situacoes +
        QStringLiteral(") and R.DataInicio <= :D and (R.DataFim is null or "
                       "R.DataFim > :D) and R.DataInicio = (select max(X.DataInicio) "
                       "from REGISTROALUNOPG X where X.CodPessoa = :P and "
                       "X.NrSeqAlunoCursoPG = :N)");
    db::Params p = {{QStringLiteral("P"), Vinculo().CodPessoa},
                    {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG},
                    {QStringLiteral("D"), inicio()}};
    // Leaves the row under edit out of the count, so that its own situation is not held against
    // it. A new row has no number yet; the clause is then omitted, since a comparison with null
    // would match nothing.
    if (excluiAtual && !seq.isNull()) {
        sql += QStringLiteral(" and R.NrSeqRegistroAlunoPG <> :S");
        p.insert(QStringLiteral("S"), seq);
    }
    return db::selectValue(m_contexto.db, sql, p).toLongLong() > 0;
}

// Active here means the absence of a dismissal or leave on that date, so a link without any such
// registration counts as active.
bool TAbaSituacao::VerificaAlunoAtivo()
{
    return !situacaoNaData(QStringLiteral("'DESLIGADO', 'AFASTADO'"), true);
}

// Unlike the active test, this one also counts the current row itself.
bool TAbaSituacao::VerificaAlunoAfastado()
{
    return situacaoNaData(QStringLiteral("'AFASTADO'"), false);
}

// Gives the chosen date of the earliest registration among the listed kinds, in the person's whole
// history or only in this link. An invalid date means that no such registration exists. The codes
// and the column name become part of the SQL text, so callers pass only fixed lists and field
// names.
QDate TAbaSituacao::primeiroRegistro(const QString& codigos, bool soVinculo, const QString& coluna)
{
    QString sql = QStringLiteral("select R.") + coluna +
                  QStringLiteral(" from REGISTROALUNOPG R where R.CodPessoa = :P and "
                                 "R.CodRegistroAluno in (") +
                  codigos + QStringLiteral(")");
    db::Params p = {{QStringLiteral("P"), Vinculo().CodPessoa}};
    if (soVinculo) {
        sql += QStringLiteral(" and R.NrSeqAlunoCursoPG = :N");
        p.insert(QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG);
    }
    const db::RowSet linhas = db::select(m_contexto.db, sql + kOrdem, p);
    if (linhas.isEmpty())
        return {};
    const QDate d = linhas.date(0, coluna);
    // A found row without the date compared (an open lock) still counts.
    return d.isValid() ? d : QDate(1, 1, 1);
}

// Runs the rules in order and stops at the first failure, after its message. The missing start
// comes first because the later rules compare dates with it. In most rules the kind is tested
// before the query, so a registration pays only for the lookups its own kind needs.
bool TAbaSituacao::ConsisteRegistro()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    const int c = codRegistro();
    const QDate ini = inicio();
    const QDate f = fim();
    auto em = [c](std::initializer_list<int> codigos) { return QList<int>(codigos).contains(c); };
    // Missing, or starting after this registration.
    auto semAnterior = [&](const char* codigos, bool soVinculo = false) {
        // Only the earliest matching registration is compared, and the same day is accepted: with
        // a kind 20 starting on 2024-03-10, a kind 26 of 2024-03-10 passes and one of 2024-03-09
        // is refused. Unless soVinculo is set, a registration in another link of the same person
        // also satisfies the rule.
        const QDate d = primeiroRegistro(QString::fromLatin1(codigos), soVinculo, kInicio);
        return !d.isValid() || d > ini;
    };
    // The test returns true when the registration must be refused, so a rule for one kind has to
    // answer false for the others.
    struct Regra
    {
        std::function<bool()> falha;
        const char* mensagem;
    };
    const Regra regras[] = {
        {[&] { return !ini.isValid(); }, "Data Início deve ser preenchido!"},
        {[&] { return DataIngresso.isValid() && DataIngresso > ini; },
         "A data de ingresso do aluno é maior que a data do registro!"},
        {[&] { return f.isValid() && f < ini; },
         "Data de início não pode ser maior que data de retorno!"},
        {[&] {
             return em({8, 20, 29, 36}) && !f.isValid();
         },
         "Data fim deve ser preenchida!"},
        {[&] {
             // The same five kinds for which HabilitaCamposRegistro hides the period.
             return !em({27, 30, 34, 35, 37}) &&
                    q.field(QStringLiteral("CodPeriodoLetivo")).isNull();
         },
         "Periodo deve ser preenchido!"},
        {[&] {
             return em({9, 22}) && q.field(QStringLiteral("CodOrgao")).isNull();
         },
         "Nome Instituição deve ser preenchido!"},
        {[&] {
             return em({9, 22}) && q.field(QStringLiteral("CodCursoDestino")).isNull();
         },
         "Curso destino deve ser preenchido!"},
        {[&] {
             return c == 17 && q.field(QStringLiteral("NrProcesso")).asString().trimmed().isEmpty();
         },
         "Processo deve ser preenchido!"},
        {[&] { return c == 32 && q.field(QStringLiteral("NrMeses")).isNull(); },
         "Número de meses deve ser preenchido!"},
        {[&] { return c == 37 && semAnterior("36"); },
         "Registro só é válido se aluno tem registro de afastamento por \r\nco-tutela válido "
         "para o período selecionado!"},
        {[&] { return c == 34 && semAnterior("16"); },
         "Registro só é válido se aluno tem registro de Data de Homologação \r\nválido para o "
         "período selecionado!"},
        {[&] { return c == 33 && semAnterior("6"); },
         "Registro só é válido se aluno tem registro de afastamento \r\nválido para o período "
         "selecionado!"},
        {[&] { return c == 32 && !VerificaAlunoAtivo() && semAnterior("10"); },
         "Registro só é válido se aluno tem registro de desligamento \r\npor limite de prazo "
         "válido para o período selecionado!"},
        // Any withdrawal after the start refuses the return, not only the first.
        {[&] {
             if (c != 31)
                 return false;
             const QDate d = primeiroRegistro(QStringLiteral("5, 10, 25, 40"), false, kInicio);
             return !d.isValid() ||
                    db::selectValue(
                        m_contexto.db,
                        QStringLiteral("select count(*) from REGISTROALUNOPG where "
                                       "CodPessoa = :P and CodRegistroAluno in "
                                       "(5, 10, 25, 40) and DataInicio > :D"),
                        {{QStringLiteral("P"), Vinculo().CodPessoa}, {QStringLiteral("D"), ini}})
                            .toLongLong() > 0;
         },
         "Registro só é válido se aluno tem registro de desligamento válido para o período "
         "selecionado!"},
        {[&] { return c == 26 && semAnterior("20"); },
         "Registro só é válido se aluno tem registro de saída \r\nsanduíche válido para o "
         "período selecionado!"},
        {[&] { return c == 24 && semAnterior("2"); },
         "Registro só é válido se aluno tem registro de abandono \r\nválido para o período "
         "selecionado!"},
        {[&] {
             if (c != 18)
                 return false;
             // Compares the end of the earliest kind 8, not its start. With an end of 2024-06-30,
             // a return on 2024-06-30 passes and one on 2024-06-29 is refused. A lock without an
             // end date comes back as year 1 and therefore passes.
             const QDate d = primeiroRegistro(QStringLiteral("8"), false, kFim);
             return !d.isValid() || d > ini;
         },
         " Data de retorno deve ser maior ou igual a data de fim de \r\ntrancamento.\r\n Altere "
         "data de fim de trancamento ou inclua registro com data \r\nmaior que fim de "
         "trancamento!"},
        {[&] { return c == 17 && !kGruposDiplomacao.contains(m_contexto.usuario->Grupo); },
         "Este registro somente é realizado pelo setor de diplomação da \r\nVELKU!"},
        {[&] { return c == 17 && semAnterior("16"); },
         "Registro só é válido se aluno tem registro de Data de \r\nHomologação válida para o "
         "período selecionado!"},
        {[&] { return c == 16 && semAnterior("15", true); },
         "Registro só é válido se aluno tem registro de Data de \r\nDefesa válido para o "
         "período selecionado!"},
        {[&] {
             // Applies only when a stored start was moved. The kinds listed are exempt from this
             // rule; six of them meet the milder rule that follows.
             return inicioMudou() && !em({1,  5,  7,  10, 11, 12, 13, 14, 17, 18,
                                          19, 23, 24, 26, 27, 30, 31, 33, 34, 37}) &&
                    !VerificaAlunoAtivo();
         },
         "Aluno deve estar ativo!"},
        {[&] {
             // These kinds are accepted on leave as well. They must stay in the exemption list of
             // the rule above, which would otherwise refuse a student on leave before this one is
             // reached.
             return inicioMudou() && em({1, 5, 10, 11, 12, 14}) && !VerificaAlunoAtivo() &&
                    !VerificaAlunoAfastado();
         },
         "Aluno deve estar ativo ou afastado!"},
    };
    for (const Regra& r : regras) {
        if (r.falha()) {
            avisa(u8(r.mensagem));
            return false;
        }
    }
    return true;
}

// True only for a stored row whose start differs from the one in the table. A row being inserted
// answers false, so the two closing rules of ConsisteRegistro do not touch it.
bool TAbaSituacao::inicioMudou()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (q.state() != db::DataSetState::Edit)
        return false;
    const QDate gravada =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select DataInicio from REGISTROALUNOPG where CodPessoa = "
                                       ":P and NrSeqAlunoCursoPG = :N and "
                                       "NrSeqRegistroAlunoPG = :S"),
                        {{QStringLiteral("P"), Vinculo().CodPessoa},
                         {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG},
                         {QStringLiteral("S"), q.field(kNrSeqRegistro).value()}})
            .toDate();
    return gravada != inicio();
}

// Last checks before the row is posted, followed by the keys and stamps the user does not type. A
// new row is numbered one above the highest of its link: 1 when there is none, 8 when the highest
// is 7. Existing rows keep their number, which is part of the key.
void TAbaSituacao::BeforePost(db::DataSet& q)
{
    // Throws after the message, so nothing below a refused check runs and the post does not go
    // through. The focus goes to the box that needs correction.
    auto recusa = [this](QWidget* controle, const char* texto) {
        controle->setFocus();
        msg().show(ui::MessageKind::Information, u8(texto));
        throw db::Abort();
    };
    if (!inicio().isValid())
        recusa(ui->EditDataInicio, "A Data de Inicio deve ser preenchida.");
    if (DataIngresso.isValid() && DataIngresso > inicio())
        recusa(ui->EditDataInicio, "A Data de Início não pode ser menor que a Data de Ingresso.");
    // Both keys come from the link on view. The insert event sets only the person, so without
    // these lines a new row would have no link number.
    q.field(kCodPessoa).setValue(Vinculo().CodPessoa);
    q.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    // Read inside the save's transaction, so two stations do not share it.
    if (q.state() == db::DataSetState::Insert)
        q.field(kNrSeqRegistro)
            .setValue(db::selectValue(
                          m_contexto.db,
                          QStringLiteral("select coalesce(max(NrSeqRegistroAlunoPG), 0) + 1 from "
                                         "REGISTROALUNOPG where CodPessoa = :P and "
                                         "NrSeqAlunoCursoPG = :N"),
                          {{QStringLiteral("P"), Vinculo().CodPessoa},
                           {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG}})
                          .toLongLong());
    if (codRegistro() == 9 && q.field(QStringLiteral("CodCursoDestino")).isNull())
        recusa(ui->EditCursoDestino, "O campo 'Curso Destino' deve ser preenchido.");
    // User and time are stamped on each post, so an edited row carries its latest change rather
    // than its creation.
    q.field(QStringLiteral("UsuarioUltimaAtu"))
        .setValue(m_contexto.usuario->CodPessoa.toLongLong());
    q.field(QStringLiteral("DataUltimaAtu")).setValue(db::Clock::nowOn(m_contexto.db));
}

// Runs inside the window's save transaction: whatever the row's write
// brings along is kept or rolled back with it.
db::UpdateAction TAbaSituacao::AtualizaRegistro(db::DataSet& q, db::UpdateKind tipo)
{
    // Applies the deletion here so that the effects run on both sides of it. An exception in any
    // of the three calls leaves the function before Applied is reported.
    if (tipo == db::UpdateKind::Delete) {
        m_efeitos.AntesDeApagar();
        q.applyUpdateObject(tipo);
        m_efeitos.AposApagar();
        return db::UpdateAction::Applied;
    }
    if (tipo == db::UpdateKind::Insert) {
        const QString processo = q.field(QStringLiteral("NrProcesso")).asString();
        // Checked on inclusion only, and only for kinds that use a process. A number still equal
        // to the prefix counts as not typed. The check stands before the first effect and the
        // write, so a refusal leaves nothing to undo.
        if (usaProcesso(codRegistro()) && processo != kPrefixoProcesso &&
            !frame::ProcessoCadastrado(m_contexto.db, processo))
            throw util::ValidationError(u8("Número de Processo Inexistente! Tente outro Número "
                                           "de \r\nProcesso."),
                                        util::ValidationError::Severity::Warning);
    }
    // The order matters: the first call must come before the row is written, AposIncluir needs the
    // new row in place and is limited to inclusions, and AposGravar closes both inclusion and
    // change.
    m_efeitos.AntesDeGravar();
    q.applyUpdateObject(tipo);
    if (tipo == db::UpdateKind::Insert)
        m_efeitos.AposIncluir();
    m_efeitos.AposGravar();
    return db::UpdateAction::Applied;
}

// Copies the current row into a value, so that it no longer depends on where the query stands. The
// number of a new row is not assigned until BeforePost. The destination course stays a QVariant,
// which keeps a null distinct from a code.
RegistroAcademico TAbaSituacao::registroAtual()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    return {.pessoa = Vinculo().CodPessoa,
            .vinculo = Vinculo().NrSeqAlunoCursoPG,
            .numero = q.field(kNrSeqRegistro).asInteger(),
            .codigo = codRegistro(),
            .nome = q.field(QStringLiteral("NomeRegistroAluno")).asString(),
            .inicio = inicio(),
            .cursoDestino = q.field(QStringLiteral("CodCursoDestino")).value()};
}

// Called before the save; false stops it. The order is date limit, rules, then questions, so the
// user is not asked about a registration that would be refused anyway.
bool TAbaSituacao::PreparaSalvamento()
{
    // A date typed and saved at once by the toolbar, the focus still in its
    // box, has not been left.
    if (SaiDataInicio())
        return false;
    if (!ConsisteRegistro())
        return false;
    const RegistroAcademico r = registroAtual();
    // A missing or early start is refused by the post, before anything is asked.
    if (!r.inicio.isValid() || (DataIngresso.isValid() && DataIngresso > r.inicio))
        return true;
    // A null answer leaves the related registration as it was; any other is stored in the row and
    // saved with it.
    const QVariant respondida = m_efeitos.Relacionada(r);
    if (!respondida.isNull())
        QueryRegistrosAcademicos.field(QStringLiteral("NrSeqRegistroAlunoPGRelaciona"))
            .setValue(respondida);
    return m_efeitos.PerguntaAntesDeSalvar(r);
}

// Takes the snapshot of the row to be deleted and passes on the text with which m_efeitos refuses
// it. PreparaExclusao uses the same snapshot, so this must run first and for the same row.
QString TAbaSituacao::RecusaExclusao()
{
    m_aExcluir = registroAtual();
    return m_efeitos.RecusaExclusao(m_aExcluir);
}

// Asks about the row remembered by RecusaExclusao instead of reading the query again.
bool TAbaSituacao::PreparaExclusao()
{
    return m_efeitos.PerguntaAntesDeExcluir(m_aExcluir);
}

// Entering the start date without a kind brings a message and moves the focus to the registration,
// because the rules for the date depend on the kind.
bool TAbaSituacao::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn && objeto == ui->EditDataInicio &&
        editando(QueryRegistrosAcademicos) && codRegistro() == 0) {
        msg().show(ui::MessageKind::Information, u8("Deve selecionar um registro antes!"));
        ui->EditRegistro->setFocus();
        // False lets the box still handle its own focus event; returning true would swallow it.
        return false;
    }
    return TAbaVinculoAluno::eventFilter(objeto, evento);
}

// Returns true when it has refused and cleared the date, which PreparaSalvamento takes as a reason
// to stop. A missing date gives false here and is left to the other checks.
bool TAbaSituacao::SaiDataInicio()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!editando(q) || !inicio().isValid())
        return false;
    // Tab, Return or a click passing through the box leaves the date as read.
    if (q.state() != db::DataSetState::Insert && q.field(kInicio).oldValue().toDate() == inicio())
        return false;
    // Thirty days are still accepted: with today at 2024-05-01, 2024-05-31 passes and 2024-06-01
    // is refused. Today comes from the clock for this connection.
    if (util::DiasEntreDatas(inicio(), db::Clock::nowOn(m_contexto.db).date()) <= 30)
        return false;
    avisa(u8("Data de início deve ser, no máximo, um mês além de hoje!"));
    q.field(kInicio).clear();
    return true;
}

// The pickers act only while the registration is being typed; the kind only
// on a new one.
void TAbaSituacao::EscolheRegistro()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (q.state() != db::DataSetState::Insert)
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaRegistroAluno", "Selecione o Registro",
        {QStringLiteral("select NomeRegistroAluno, CodRegistroAluno, SitAluDecorrenteRegistro, "
                        "AmbitoNivelCursoPG"),
         QStringLiteral("from TIPOREGISTROALUNO"),
         QStringLiteral("where (AmbitoNivelCursoPG = :Ambito or AmbitoNivelCursoPG is null)"),
         QStringLiteral("order by NomeRegistroAluno")},
        {Campo("NomeRegistroAluno", "Nome do Registro")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodRegistroAluno").tipo("INTEGER").largura(10),
         Campo("SitAluDecorrenteRegistro", "Situação").tipo("VARCHAR(36)").largura(100).visivel(),
         Campo("AmbitoNivelCursoPG").tipo("VARCHAR(1)").largura(1)});
    // Offers the kinds of the link's own level scope; those with a null scope are offered for
    // every link.
    localiza::ParametrosPesquisa(*d, {{QStringLiteral("Ambito"), Vinculo().AmbitoNivelCursoPG}});
    const QStringList campos = {kCodRegistro, QStringLiteral("NomeRegistroAluno"),
                                QStringLiteral("SitAluDecorrenteRegistro")};
    // Name and situation are copied along with the code, so the box and the labels follow the
    // choice without a new reading.
    const bool escolheu = d->Escolhe([&](db::DataSet& escolha) {
        for (const QString& c : campos)
            q.field(c).setValue(escolha.field(c).value());
    });
    if (!escolheu)
        return;
    HabilitaCamposRegistro();
    // The check reads the kind from the row, so the choice has to be stored first. On a refusal
    // the three fields are cleared and the controls arranged again for a row without a kind.
    if (!VerificaUnicidade()) {
        for (const QString& c : campos)
            q.field(c).clear();
        HabilitaCamposRegistro();
    }
}

// Offers either the periods of the program's own type or all periods, as the radio button says,
// and stores the chosen code together with its text.
void TAbaSituacao::EscolhePeriodo()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!editando(q))
        return;
    using localiza::Campo;
    const bool doPrograma = ui->RadioSim->isChecked();
    QStringList sql{QStringLiteral("select CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                   "CAST(P.OrdemPeriodo AS VARCHAR(4)) as PeriodoLetivo, "
                                   "T.DenominacaoTipoPeriodo, P.CodPeriodoLetivo"),
                    QStringLiteral("from PERIODOLETIVO P left join TIPOPERIODO T on "
                                   "T.CodTipoPeriodo = P.CodTipoPeriodo")};
    if (doPrograma) {
        // Goes from the link's course to its program and the program's current period, and keeps
        // the periods sharing that period's SiglaPeriodo.
        sql << QStringLiteral(
                   "where P.SiglaPeriodo = (select R.SiglaPeriodo from CURSOPG C join PROGRAMAPG G "
                   "on G.CodPrograma = C.CodPrograma join PERIODOLETIVO R on "
                   "R.CodPeriodoLetivo = G.PeriodoLetivoPrograma where C.CodCurso = :Curso)")
            << QStringLiteral("order by P.CodPeriodoLetivo desc");
    } else {
        sql << QStringLiteral("order by P.AnoPeriodo desc, P.OrdemPeriodo desc");
    }
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaPeriodo", "Selecione o Período Letivo", sql,
        {Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql("CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || CAST(P.OrdemPeriodo AS VARCHAR(4))")
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(72)")
             .largura(200)
             .sql("T.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("P.CodPeriodoLetivo")});
    // Bound only in this case, since the other SQL has no :Curso.
    if (doPrograma)
        localiza::ParametrosPesquisa(*d, {{QStringLiteral("Curso"), Vinculo().CodCurso}});
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QStringLiteral("CodPeriodoLetivo"))
            .setValue(escolha.field(QStringLiteral("CodPeriodoLetivo")).value());
        // A display field from the join, set by hand so that the box shows the new period before
        // the row is read again.
        q.field(QStringLiteral("InicioPeriodo"))
            .setValue(escolha.field(QStringLiteral("PeriodoLetivo")).value());
    });
}

void TAbaSituacao::EscolheOrgao()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!editando(q))
        return;
    auto d = localiza::CriaPesquisa(m_contexto.db, this, "LocalizaBDNomeOrgao",
                                    frame::DefinicaoLocalizaOrgaoExterno());
    d->Escolhe([&](db::DataSet& escolha) {
        // The picker's columns bear the same names as the row's fields, so one loop copies code
        // and name.
        for (const char* c : {"CodOrgao", "NomeOrgao"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

// Offers destination courses, limited by the user's rights and, for kind 9, by unit. The
// registration must be chosen first, because its kind decides the second limit.
void TAbaSituacao::EscolheCursoDestino()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!editando(q))
        return;
    if (ui->EditRegistro->text().trimmed().isEmpty()) {
        msg().show(ui::MessageKind::Information,
                   u8("O campo ''Nome do Registro'' deve ser preenchido antes do ''Curso "
                      "Destino''"));
        ui->EditRegistro->setFocus();
        return;
    }
    using localiza::Campo;
    const bool restrito = !m_contexto.usuario->EscopoTotal;
    // For kind 9 the destination must belong to the unit of the link's present course; other kinds
    // have no such limit.
    const bool mesmaUnidade = codRegistro() == 9;
    QStringList onde;
    if (restrito)
        onde << frame::existeDireitoNoOrgao(QStringLiteral("C.CodOrgao"),
                                            frame::aplicacaoSql(QStringLiteral("pg0025")));
    if (mesmaUnidade)
        onde << QStringLiteral("C.CodOrgao = (select X.CodOrgao from CURSOPG X where "
                               "X.CodCurso = :Curso)");
    QStringList sql{QStringLiteral("select Q.NomeCurso, C.CodCurso, N.NomeNivelCursoPG"),
                    QStringLiteral("from CURSOPG C join CURSOQORVA Q on Q.CodCurso = C.CodCurso "
                                   "join NIVELCURSOPG N on N.CodNivelCursoPG = C.CodNivelCursoPG")};
    // The conditions add up: a user without full scope on kind 9 gets both, joined by "and"; a
    // user with full scope on another kind gets no where clause at all.
    if (!onde.isEmpty())
        sql << QStringLiteral("where ") + onde.join(QStringLiteral(" and "));
    sql << QStringLiteral("order by Q.NomeCurso");
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaCurso", "Selecione o Curso Destino", sql,
        {Campo("NomeCurso", "Curso")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("Q.NomeCurso")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodCurso").tipo("INTEGER").largura(10).sql("C.CodCurso"),
         Campo("NomeNivelCursoPG", "Nível")
             .tipo("VARCHAR(72)")
             .largura(120)
             .sql("N.NomeNivelCursoPG")
             .visivel()});
    if (mesmaUnidade)
        localiza::ParametrosPesquisa(*d, {{QStringLiteral("Curso"), Vinculo().CodCurso}});
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QStringLiteral("CodCursoDestino"))
            .setValue(escolha.field(QStringLiteral("CodCurso")).value());
        // Builds the same text as the query's own NomeCurso column, for example
        // "Física(Mestrado)", so the box reads alike before and after the row is read again.
        q.field(QStringLiteral("NomeCurso"))
            .setValue(escolha.field(QStringLiteral("NomeCurso")).asString() + QStringLiteral("(") +
                      escolha.field(QStringLiteral("NomeNivelCursoPG")).asString() +
                      QStringLiteral(")"));
    });
}

// Picks an external person for the supervisor box. The SQL renames the columns to the names of the
// row's fields, which lets the loop below copy them unchanged; only the code is written to the
// table.
void TAbaSituacao::EscolheOrientador()
{
    db::DataSet& q = QueryRegistrosAcademicos;
    if (!editando(q))
        return;
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaOrientador", "Selecione o Orientador",
        {QStringLiteral("select NomePessoaExterna as NomeExaminador, CodPessoaExterna as "
                        "CodExaminadorExterno, CPF, RegistroGeral"),
         QStringLiteral("from PESSOAEXTERNAENSINO")},
        {Campo("NomeExaminador", "Nome")
             .tipo("VARCHAR(72)")
             .largura(300)
             .sql("NomePessoaExterna")
             .visivel()
             .consulta()
             .atual(),
         Campo("CodExaminadorExterno").tipo("INTEGER").largura(10).sql("CodPessoaExterna"),
         Campo("CPF", "CPF").tipo("VARCHAR(11)").largura(100).visivel(),
         Campo("RegistroGeral").tipo("VARCHAR(20)").largura(10)});
    d->Escolhe([&](db::DataSet& escolha) {
        for (const char* c : {"CodExaminadorExterno", "NomeExaminador"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
    });
}

} // namespace alunos
