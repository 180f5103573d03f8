/*
 * Lists and edits the curricula that a student's course link follows, each row running from a
 * start period to an end period that stays null while the row is open. MostraVinculo takes the
 * link and Abre reads its rows and header; PreparaNovo or PreparaAlteracao then sets the state
 * that NovoRegistro and the controls depend on, and the search dialogs fill the row being edited.
 * ConsisteCurriculo checks that row and GravaCurriculo writes it when the cached updates are
 * saved. PreparaNovo has to run before the append, because NovoRegistro reads what it left in the
 * members. Period codes are compared as numbers, a larger code being a later period.
 */
#include "alunos/abacurriculo.h"

#include "alunos/campos.h"
#include "alunos/comum.h"
#include "components/localiza/pesquisa.h"
#include "cursos/colunasgrade.h"
#include "frame/controles.h"
#include "frame/releitura.h"
#include "frame/salvamento.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_abacurriculo.h"

#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace alunos {

namespace {

const QString kCodCurriculo = QStringLiteral("CodCurriculoPG");
const QString kPeriodoInicio = QStringLiteral("PeriodoLetivoInicio");
const QString kPeriodoFim = QStringLiteral("PeriodoLetivoFim");

// A period's text: year "/" order.
QString textoPeriodo(const char* tabela)
{
    // Year 2023 with order 1 reads "2023/1". The argument is spliced into the SQL as it is, so it
    // has to be a table alias written in the code, such as PI or PF, and never a value typed by a
    // person.
    return QStringLiteral("CAST(%1.AnoPeriodo AS VARCHAR(4)) || '/' || "
                          "CAST(%1.OrdemPeriodo AS VARCHAR(4))")
        .arg(QLatin1String(tabela));
}

// The stored columns are date-times: a day is written at midnight, as
// everywhere else.
QVariant diaGravado(const db::Field& f)
{
    // An empty field becomes a null that still carries the date-time type, so the bound parameter
    // keeps its type when there is no day to write.
    return f.isNull() ? QVariant(QMetaType::fromType<QDateTime>())
                      : QVariant(QDateTime(f.value().toDate(), QTime(0, 0)));
}

} // namespace

// QueryCurriculo is built from the contexto argument and not from m_contexto: the class declares
// m_contexto after it, so that member is not initialised yet at this point.
TAbaCurriculo::TAbaCurriculo(const frame::Contexto& contexto, QWidget* parent)
    : TAbaVinculoAluno(parent), ui(std::make_unique<Ui::TAbaCurriculo>()),
      QueryCurriculo(contexto.db), m_contexto(contexto)
{
    auto* corpo = new QWidget(this);
    ui->setupUi(corpo);
    // The form goes in at position 1 of the base class's layout and takes the stretch. The cast is
    // unchecked, so the base has to keep a QVBoxLayout with at least one item before it.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, corpo, 1);
    db::QueryDataSet& q = QueryCurriculo;
    // A row's own periods come as PeriodoLetivoInicio and PeriodoLetivoFim through A.*, and those
    // of the curriculum itself under the PeriodoInicioCurriculo and PeriodoFimCurriculo aliases.
    // The end period is a left join because an open row has none; an inner join would hide exactly
    // the open rows. The order puts the latest start last, which PreparaNovo relies on.
    q.setSql(
        QStringLiteral("select A.*, C.NomeCurriculo, C.PeriodoLetivoInicio as "
                       "PeriodoInicioCurriculo, C.PeriodoLetivoFim as PeriodoFimCurriculo, "
                       "C.DataInicio as DataInicioCurriculo, C.DataFim as DataFimCurriculo, "
                       "CAST(C.CodCurriculoPG AS VARCHAR(3)) || ' - ' || C.NomeCurriculo as "
                       "Curriculo, ") +
        textoPeriodo("PI") + QStringLiteral(" as PeriodoInicioAluno, ") + textoPeriodo("PF") +
        QStringLiteral(" as PeriodoFimAluno "
                       "from ALUNOCURRICULOPG A "
                       "join CURRICULOPG C on C.CodCurso = A.CodCurso and "
                       "C.CodCurriculoPG = A.CodCurriculoPG "
                       "join PERIODOLETIVO PI on PI.CodPeriodoLetivo = A.PeriodoLetivoInicio "
                       "left join PERIODOLETIVO PF on PF.CodPeriodoLetivo = A.PeriodoLetivoFim "
                       "where A.CodPessoa = :CodPessoa and "
                       "A.NrSeqAlunoCursoPG = :NrSeqAlunoCursoPG and A.CodCurso = :CodCurso "
                       "order by A.PeriodoLetivoInicio, A.CodCurriculoPG"));
    q.setCachedUpdates(true);
    // The start period is part of the key, so one link may follow the same curriculum twice with
    // different starts.
    q.setKeyFields(QStringLiteral("CodPessoa;NrSeqAlunoCursoPG;CodCurso;CodCurriculoPG;"
                                  "PeriodoLetivoInicio"));
    // The row is removed as it was read: every column compared, so that
    // another desk's change or delete is refused, not written over.
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(contexto.db), QStringLiteral("ALUNOCURRICULOPG"),
                                {kCodPessoa, kNrSeq, kCodCurso, kCodCurriculo, kPeriodoInicio},
                                {kInicio, kPeriodoFim, kFim}));
    // Days on both engines, whatever the driver reports.
    for (const QString& nome : {kInicio, kFim}) {
        db::FieldDef def;
        def.name = nome;
        def.type = db::FieldType::Date;
        def.displayFormat = QStringLiteral("dd/mm/yyyy");
        def.displayWidth = 10;
        q.addField(def);
    }
    for (const char* nome : {"NomeCurriculo", "PeriodoInicioAluno"}) {
        db::FieldDef def;
        def.name = QString::fromLatin1(nome);
        def.size = 72;
        def.visible = true;
        q.addField(def);
    }
    // Abre compares these three parameters with the link to tell a re-read from a change of link,
    // and sets them again before it opens the query.
    q.setParam(kCodPessoa, 0);
    q.setParam(kNrSeq, 0);
    q.setParam(kCodCurso, 0);
    q.events().newRecord = [this](db::DataSet& d) { NovoRegistro(d); };
    // Cached rows are handed to GravaCurriculo one at a time, so this class decides which
    // statements are run for each.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        return GravaCurriculo(d, tipo);
    };
    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceCurriculo"));
    ui->DBGrid4->setDataSource(m_fonte);
    // The viewport is watched rather than the grid, since its width is the room that AjustaColunas
    // shares out between the columns.
    ui->DBGrid4->viewport()->installEventFilter(this);
    ui::bindControls(*this);
    ligaControles();
}

// Defined here because the header only forward-declares Ui::TAbaCurriculo, and unique_ptr needs
// the complete type to delete it.
TAbaCurriculo::~TAbaCurriculo() = default;

void TAbaCurriculo::ligaControles()
{
    ui::onClick(ui->BotaoComboEdit5, this, &TAbaCurriculo::EscolheCurriculo);
    ui::onClick(ui->BotaoComboEdit6, this, &TAbaCurriculo::EscolhePeriodoInicio);
    ui::onClick(ui->BotaoComboEdit7, this, &TAbaCurriculo::EscolhePeriodoFim);
    // A curriculum reopened: Delete clears its end period.
    frame::LimpaComDelete(ui->RxDBComboEdit7, kPeriodoFim);
}

// Tells the window which controls belong to editing and which to browsing. The grid is listed
// under browsing alone, so that the current row does not change beneath an edit. The aoMostrar
// callback captures this, so the returned part must not be used after the tab is gone.
frame::ParteRegistro TAbaCurriculo::Parte(QWidget* pagina)
{
    return {.pagina = pagina,
            .dataSet = &QueryCurriculo,
            .codigo = QStringLiteral("pg0156"),
            .emEdicao = {ui->RxDBComboEdit5, ui->BotaoComboEdit5, ui->RxDBComboEdit6,
                         ui->BotaoComboEdit6, ui->RxDBComboEdit7, ui->BotaoComboEdit7,
                         ui->DBDateEdit1, ui->DBDateEdit2},
            .navegando = {ui->DBGrid4},
            .aoMostrar = [this] { Abre(); }};
}

void TAbaCurriculo::MostraVinculo(const VinculoAluno& vinculo, frame::EstadoForm estado,
                                  const frame::Direitos& direitos)
{
    // Compared before the base class call, which replaces the link that Vinculo() returns. After
    // it both sides would be equal and a new student's rows would not be read.
    const bool outro = vinculo.CodPessoa != Vinculo().CodPessoa ||
                       vinculo.NrSeqAlunoCursoPG != Vinculo().NrSeqAlunoCursoPG;
    TAbaVinculoAluno::MostraVinculo(vinculo, estado, direitos);
    if (outro || !QueryCurriculo.isActive())
        Abre();
    // The state's controls are on by now; an edited row's end stays as it
    // was when a later curriculum started after it.
    if (estado == frame::EstadoForm::Edicao && !m_fimLivre) {
        ui->BotaoComboEdit7->setEnabled(false);
        ui->RxDBComboEdit7->setEnabled(false);
    }
}

void TAbaCurriculo::Abre()
{
    db::QueryDataSet& q = QueryCurriculo;
    // Closing the query in the middle of an edit would lose what was typed, so the request is
    // dropped and the rows and the header stay as they are.
    if (editando(q))
        return;
    const db::Params vinculo{{kCodPessoa, Vinculo().CodPessoa},
                             {kNrSeq, Vinculo().NrSeqAlunoCursoPG},
                             {kCodCurso, Vinculo().CodCurso}};
    // True only when the query is open and all three parameters already hold this link's values.
    // The course is compared here too, though MostraVinculo looks only at the person and the
    // sequence number.
    bool mesmo = q.isActive();
    for (auto p = vinculo.cbegin(); p != vinculo.cend(); ++p)
        mesmo = mesmo && q.param(p.key()) == p.value();
    // The parameters are changed while the query is closed, so that the open reads with all three
    // new values together.
    const auto le = [&] {
        q.close();
        for (auto p = vinculo.cbegin(); p != vinculo.cend(); ++p)
            q.setParam(p.key(), p.value());
        q.open();
    };
    // The same link read again (after a save, a Cancelar, the page shown
    // anew): on the row the person was on.
    if (mesmo)
        frame::ReleNaLinha(q, le);
    else
        le();
    cursos::MostraColunas(ui->DBGrid4, {{"NomeCurriculo", "Nome Currículo"},
                                        {"PeriodoInicioAluno", "Período Início"}});
    AjustaColunas();
    // Read again along with the rows, because the ingress date and the concentration area it keeps
    // steer both the new row and the pickers.
    MostraCabecalho();
}

// Shares the grid's width between the two columns, and stores the result as display widths in the
// fields as well as pixel widths in the grid. It runs after each reading and each resize, and
// leaves without a change when the query is closed or either column is missing.
void TAbaCurriculo::AjustaColunas()
{
    ui::DBGrid* grade = ui->DBGrid4;
    const db::DataSetModel* modelo = grade->dataSetModel();
    db::DataSet& q = QueryCurriculo;
    if (!modelo || !q.isActive())
        return;
    int nome = -1;
    int periodo = -1;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        // Columns are found through the field behind them, since a column's position in the grid
        // need not be the field's position in the query.
        const QString campo = q.fieldDef(modelo->fieldIndexOfColumn(c)).name;
        if (campo.compare(QLatin1String("NomeCurriculo"), Qt::CaseInsensitive) == 0)
            nome = c;
        else if (campo.compare(QLatin1String("PeriodoInicioAluno"), Qt::CaseInsensitive) == 0)
            periodo = c;
    }
    if (nome < 0 || periodo < 0)
        return;
    // The period whole; the name in what is left of the grid (its whole text
    // is in its box). Kept in characters by the fields, measured as the grid
    // measures a column from its field, so that the grid keeps both when it
    // reads the rows anew (a refused save puts them back).
    const int caractere = grade->fontMetrics().averageCharWidth();
    const QHeaderView* cabecalho = grade->horizontalHeader();
    // Width in pixels for a number of characters: two are added as margin, the title counts as a
    // minimum, and the header's own size hint is the floor. With 7 pixels a character, 16
    // characters and a shorter title give (16 + 2) * 7 = 126.
    const auto medida = [&](int coluna, int caracteres) {
        const auto titulo = q.fieldDef(modelo->fieldIndexOfColumn(coluna)).label().size();
        return std::max((std::max(caracteres, int(titulo)) + 2) * caractere,
                        cabecalho->sectionSizeHint(coluna));
    };
    grade->resizeColumnToContents(periodo);
    grade->resizeColumnToContents(nome);
    // Rounded up so that the period is not cut: a content width of 120 at 7 pixels a character
    // gives 126 / 7 = 18, less the margin of 2, so 16 characters, which medida turns back into 126
    // pixels.
    const int caracteresPeriodo =
        std::max(1, (grade->columnWidth(periodo) + caractere - 1) / caractere - 2);
    const int larguraPeriodo = medida(periodo, caracteresPeriodo);
    const int livre = grade->viewport()->width() - larguraPeriodo;
    // Rounded down so that the name stays within the room left: 300 free pixels at 7 a character
    // give 42, less 2, so 40 characters and 294 pixels. At least one character is kept, even when
    // the grid is narrower than the period column.
    const int caracteresNome =
        std::max(1, std::min(grade->columnWidth(nome), livre) / caractere - 2);
    q.field(QStringLiteral("PeriodoInicioAluno")).setDisplayWidth(caracteresPeriodo);
    q.field(QStringLiteral("NomeCurriculo")).setDisplayWidth(caracteresNome);
    grade->setColumnWidth(periodo, larguraPeriodo);
    grade->setColumnWidth(nome, medida(nome, caracteresNome));
}

bool TAbaCurriculo::eventFilter(QObject* objeto, QEvent* evento)
{
    // The name's column follows the room the grid has.
    if (evento->type() == QEvent::Resize && objeto == ui->DBGrid4->viewport())
        AjustaColunas();
    // The resize is only observed, not consumed: the event goes on to the base class, and the
    // viewport still handles it.
    return TAbaVinculoAluno::eventFilter(objeto, evento);
}

// Besides filling the header texts, keeps two values of the link for later. The ingress date is
// proposed in a first row and limits the pickers by year; the concentration area narrows the
// choice of curriculum.
void TAbaCurriculo::MostraCabecalho()
{
    const DadosVinculo dados = TAbaVinculoAluno::MostraCabecalho(
        m_contexto.db, ui->TextNomeAluno, ui->TextCurso, ui->TextNivel, ui->TextIngresso);
    m_ingresso = dados.DataIngresso;
    m_areaConcentracao = dados.CodAreaConcentracao;
}

QString TAbaCurriculo::ProximoPeriodo(qlonglong periodo)
{
    // The last order of the period's kind closes its year: order 2 of a
    // semester, order 4 of a trimester.
    const db::RowSet atual = db::select(
        m_contexto.db,
        QStringLiteral("select P.AnoPeriodo, P.OrdemPeriodo, SUBSTR(P.SiglaPeriodo, 1, 1) as "
                       "Sigla, (select MAX(T.OrdemPeriodo) from TIPOPERIODO T where "
                       "T.SiglaPeriodo = P.SiglaPeriodo) as UltimaOrdem "
                       "from PERIODOLETIVO P where P.CodPeriodoLetivo = :C"),
        {{QStringLiteral("C"), periodo}});
    QVariant proximo;
    if (!atual.isEmpty()) {
        int ano = int(atual.integer(0, QStringLiteral("AnoPeriodo")));
        int ordem = int(atual.integer(0, QStringLiteral("OrdemPeriodo")));
        const QVariant ultima = atual.value(0, QStringLiteral("UltimaOrdem"));
        // With a last order of 2, period 2023/2 leads to 2024/1 and 2023/1 to 2023/2. When the
        // period's kind has no registered order to take a maximum from, 2 is assumed.
        if (ordem >= (ultima.isNull() ? 2 : ultima.toInt())) {
            ++ano;
            ordem = 1;
        } else {
            ++ordem;
        }
        proximo = db::selectValue(
            m_contexto.db,
            QStringLiteral("select CodPeriodoLetivo from PERIODOLETIVO where AnoPeriodo = :A and "
                           "OrdemPeriodo = :O and SUBSTR(SiglaPeriodo, 1, 1) = :S"),
            {{QStringLiteral("A"), ano},
             {QStringLiteral("O"), ordem},
             {QStringLiteral("S"), atual.text(0, QStringLiteral("Sigla"))}});
    }
    // Reached both when the given period is not found and when the computed one is not registered.
    // The person has been told by the time the empty text is returned, so callers need no message
    // of their own.
    if (proximo.isNull()) {
        avisa("O Periodo Letivo anterior ao atual precisa ser cadastrado! Verifique!");
        return {};
    }
    return proximo.toString();
}

// Decides whether a row may be appended and leaves the proposal in m_primeiro, m_inicioProposto
// and m_textoProposto for NovoRegistro. Without a saved link, or during an edit, it refuses
// without a message.
bool TAbaCurriculo::PreparaNovo()
{
    db::DataSet& q = QueryCurriculo;
    if (Vinculo().NrSeqAlunoCursoPG <= 0 || editando(q))
        return false;
    m_primeiro = q.isEmpty();
    // Cleared first, so that a proposal left by an earlier call cannot reach a row for which none
    // was found.
    m_inicioProposto = 0;
    m_textoProposto.clear();
    if (m_primeiro)
        return true;
    // One open curriculum at a time: the current row and the latest one
    // must both be closed.
    const bool atualAberto = q.field(kPeriodoFim).isNull();
    const int atual = q.recNo();
    q.last();
    if (atualAberto || q.field(kPeriodoFim).isNull()) {
        q.setRecNo(atual);
        avisa("O currículo anterior deve estar fechado! \r\nPara isto, selecione um período "
              "letivo de fim!");
        return false;
    }
    // After the end of the list's last row.
    const QString proximo = ProximoPeriodo(q.field(kPeriodoFim).asInteger());
    // When the next period is not registered, ProximoPeriodo has already said so. The new row is
    // still allowed, only without a proposed start, and the person picks one.
    if (!proximo.isEmpty()) {
        m_inicioProposto = proximo.toLongLong();
        m_textoProposto =
            db::selectValue(m_contexto.db,
                            QStringLiteral("select ") + textoPeriodo("P") +
                                QStringLiteral(" from PERIODOLETIVO P where P.CodPeriodoLetivo = "
                                               ":C"),
                            {{QStringLiteral("C"), m_inicioProposto}})
                .toString();
    }
    return true;
}

// Runs when the dataset creates a row. The three link columns have no box on the page, so they are
// filled here; without them the insert would have no owner.
void TAbaCurriculo::NovoRegistro(db::DataSet& q)
{
    q.field(kCodPessoa).setValue(Vinculo().CodPessoa);
    q.field(kNrSeq).setValue(Vinculo().NrSeqAlunoCursoPG);
    q.field(kCodCurso).setValue(Vinculo().CodCurso);
    // The ingress date is proposed only for the link's first curriculum. A later one gets a start
    // period instead, the one that follows the previous end.
    if (m_primeiro && m_ingresso.isValid())
        q.field(kInicio).setValue(m_ingresso);
    if (m_inicioProposto > 0) {
        q.field(kPeriodoInicio).setValue(m_inicioProposto);
        // The text is set beside the code because it comes from a join, which is not run for a row
        // that exists only in memory.
        q.field(QStringLiteral("PeriodoInicioAluno")).setValue(m_textoProposto);
    }
    // An earlier edit may have left the end period locked; a new row starts with it free.
    m_fimLivre = true;
}

// Must run on the row about to be edited, before the edit state is shown. An open row returns
// early with its end period free, so it can be closed.
void TAbaCurriculo::PreparaAlteracao()
{
    db::DataSet& q = QueryCurriculo;
    m_fimLivre = true;
    if (!q.isActive() || q.isEmpty() || q.field(kPeriodoFim).isNull())
        return;
    // Asked of the database and not of the list in memory, so that a curriculum added at another
    // desk since the last reading counts as well.
    const qlonglong ultimoInicio =
        db::selectValue(m_contexto.db,
                        QStringLiteral("select MAX(PeriodoLetivoInicio) from ALUNOCURRICULOPG "
                                       "where CodPessoa = :P and NrSeqAlunoCursoPG = :N and "
                                       "CodCurso = :C"),
                        {{QStringLiteral("P"), Vinculo().CodPessoa},
                         {QStringLiteral("N"), Vinculo().NrSeqAlunoCursoPG},
                         {QStringLiteral("C"), Vinculo().CodCurso}})
            .toLongLong();
    // A row ending in 2023002 is locked when the latest start is 2024001, as moving its end could
    // overlap the curriculum that followed. If the latest start is 2023001, the end stays free.
    m_fimLivre = ultimoInicio < q.field(kPeriodoFim).asInteger();
}

// Checks the current row against a table of rules and stops at the first that fails, so the person
// sees one message at a time. Every condition is worked out before the loop starts, so each must
// be harmless on empty fields.
bool TAbaCurriculo::ConsisteCurriculo()
{
    db::DataSet& q = QueryCurriculo;
    const QDate inicio = q.field(kInicio).value().toDate();
    const QDate fim = q.field(kFim).value().toDate();
    const bool temFim = !q.field(kPeriodoFim).isNull();
    const qlonglong periodoInicio = q.field(kPeriodoInicio).asInteger();
    const qlonglong periodoFim = q.field(kPeriodoFim).asInteger();
    // The first four digits of a period's code are its year.
    auto ano = [](qlonglong periodo) { return int(periodo / 1000); };
    // The order matters. An invalid date has year 0 and would also fail the year comparison, so
    // the rules for missing values come first and give the fitting message. Only a date in an
    // earlier year than its period is refused: 15/12/2023 fails for 2024001, while a later year
    // passes. Equal dates and equal periods pass.
    const struct
    {
        bool falha;
        const char* mensagem;
    } regras[] = {
        {q.field(kCodCurriculo).isNull(), "Selecione um currículo!"},
        {q.field(kPeriodoInicio).isNull(), "Selecione um período letivo de início!"},
        {!inicio.isValid(), "Selecione uma data de início!"},
        {temFim && !fim.isValid(), "Selecione uma data de fim!"},
        {fim.isValid() && !temFim, "Selecione um período de fim!"},
        {inicio.year() < ano(periodoInicio),
         "Data início não é válida para o período selecionado!"},
        {fim.isValid() && fim < inicio, "Data de início deve ser menor que data de saída!"},
        {temFim && periodoFim < periodoInicio,
         "Período de início não pode ser maior que o de fim!"},
        {fim.isValid() && fim.year() < ano(periodoFim),
         "Data fim não é válida para o período selecionado!"},
    };
    for (const auto& r : regras) {
        if (r.falha) {
            avisa(r.mensagem);
            return false;
        }
    }
    return true;
}

// Runs inside the window's save transaction: an edit removes the row as it
// was read (refused when another desk changed or deleted it) and writes it
// anew, so a failure of either leaves the old row.
db::UpdateAction TAbaCurriculo::GravaCurriculo(db::DataSet& q, db::UpdateKind tipo)
{
    // The old row goes first because an edit may keep its key, and inserting beside the stored row
    // would then repeat that key.
    if (tipo != db::UpdateKind::Insert)
        q.applyUpdateObject(db::UpdateKind::Delete);
    if (tipo != db::UpdateKind::Delete)
        insere(q);
    return db::UpdateAction::Applied;
}

// Writes the eight stored columns by name. The names and period texts in the dataset come from the
// joins and have no column in ALUNOCURRICULOPG.
void TAbaCurriculo::insere(db::DataSet& q)
{
    db::exec(
        m_contexto.db,
        QStringLiteral("insert into ALUNOCURRICULOPG (CodPessoa, NrSeqAlunoCursoPG, CodCurso, "
                       "CodCurriculoPG, PeriodoLetivoInicio, DataInicio, PeriodoLetivoFim, "
                       "DataFim) values (:P, :N, :C, :K, :I, :DI, :F, :DF)"),
        {{QStringLiteral("P"), q.field(kCodPessoa).value()},
         {QStringLiteral("N"), q.field(kNrSeq).value()},
         {QStringLiteral("C"), q.field(kCodCurso).value()},
         {QStringLiteral("K"), q.field(kCodCurriculo).value()},
         {QStringLiteral("I"), q.field(kPeriodoInicio).value()},
         {QStringLiteral("DI"), diaGravado(q.field(kInicio))},
         {QStringLiteral("F"), q.field(kFim).isNull() ? QVariant(QMetaType::fromType<qlonglong>())
                                                      : q.field(kPeriodoFim).value()},
         {QStringLiteral("DF"), diaGravado(q.field(kFim))}});
}

void TAbaCurriculo::Exclui()
{
    db::DataSet& q = QueryCurriculo;
    if (!q.isActive() || q.isEmpty()) {
        msg().show(ui::MessageKind::Information, u8("Não há registros para exclusão!"));
        return;
    }
    // No is the default button, so pressing Enter by habit does not delete.
    if (msg().show(ui::MessageKind::Question, u8("Confirma exclusão?"),
                   QMessageBox::Yes | QMessageBox::No, {}, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Through the update object: a row another desk changed or deleted since
    // it was read is refused, and the list is read again, on the row the
    // person chose.
    // The list is read again as part of the delete, so that a failure there
    // is told as a record deleted, the list read where the connection is back.
    const db::Bookmark escolhida = q.bookmark();
    q.deleteRecord();
    frame::ExcluiComoFeito(
        [&] {
            frame::ReleAposRecusa(
                db::UpdateKind::Delete,
                [&] {
                    try {
                        db::saveUpdates(m_contexto.db, {&q});
                    } catch (...) {
                        // The row is brought back into the list and made current before the error
                        // goes on, so that the reading that follows a refusal can return to it.
                        // Rethrowing lets the enclosing steps know that nothing was deleted.
                        q.cancelUpdates();
                        q.gotoBookmark(escolhida);
                        throw;
                    }
                },
                [this] { Abre(); });
            Abre();
        },
        [this] { Abre(); }, db::engineOf(m_contexto.db));
}

// Guards both period pickers, which take the kind of period from the chosen curriculum and would
// otherwise offer periods of every kind.
bool TAbaCurriculo::temCurriculo()
{
    if (!QueryCurriculo.field(kCodCurriculo).isNull())
        return true;
    avisa("Selecione um currículo!");
    return false;
}

void TAbaCurriculo::EscolheCurriculo()
{
    db::DataSet& q = QueryCurriculo;
    if (!editando(q))
        return;
    using localiza::Campo;
    QStringList sql{
        QStringLiteral("select C.*, CAST(C.CodCurriculoPG AS VARCHAR(3)) || ' - ' || "
                       "C.NomeCurriculo as Curriculo, ") +
            textoPeriodo("PI") + QStringLiteral(" as PeriodoInicioAluno, ") + textoPeriodo("PF") +
            QStringLiteral(" as PeriodoFimAluno"),
        QStringLiteral("from CURRICULOPG C left join PERIODOLETIVO PI on "
                       "PI.CodPeriodoLetivo = C.PeriodoLetivoInicio left join PERIODOLETIVO PF "
                       "on PF.CodPeriodoLetivo = C.PeriodoLetivoFim")};
    // Offers the course's curricula that are still open or that ended in the ingress year or
    // later. For an ingress in 2022, an end of 2021002 divides to 2021 and is left out, while
    // 2022001 stays. Without an ingress date the year is 0 and no curriculum is excluded by it.
    QString onde = QStringLiteral("where C.CodCurso = :Curso and (C.PeriodoLetivoFim is null or "
                                  "C.PeriodoLetivoFim / 1000 >= :Ano)");
    db::Params params = {{QStringLiteral("Curso"), Vinculo().CodCurso},
                         {QStringLiteral("Ano"), m_ingresso.isValid() ? m_ingresso.year() : 0}};
    // The condition and its parameter are added together, so the SQL never names a parameter that
    // has no value. A link without an area sees the curricula of all areas.
    if (!m_areaConcentracao.isNull()) {
        onde += QStringLiteral(" and C.CodAreaConcentracao = :Area");
        params.insert(QStringLiteral("Area"), m_areaConcentracao);
    }
    sql << onde << QStringLiteral("order by C.CodCurriculoPG");
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaCurriculo", "Selecione o Currículo", sql,
        {Campo("Curriculo", "Currículo")
             .tipo("VARCHAR(80)")
             .largura(300)
             .sql(QStringLiteral("CAST(C.CodCurriculoPG AS VARCHAR(3)) || ' - ' || "
                                 "C.NomeCurriculo"))
             .visivel()
             .consulta()
             .atual(),
         Campo("PeriodoInicioAluno", "Início")
             .tipo("VARCHAR(9)")
             .largura(70)
             .sql(textoPeriodo("PI"))
             .visivel(),
         Campo("PeriodoFimAluno", "Fim")
             .tipo("VARCHAR(9)")
             .largura(70)
             .sql(textoPeriodo("PF"))
             .visivel(),
         Campo("CodCurriculoPG").tipo("INTEGER").largura(10).sql("C.CodCurriculoPG"),
         Campo("NomeCurriculo").tipo("VARCHAR(72)").largura(10).sql("C.NomeCurriculo"),
         Campo("PeriodoLetivoInicio").tipo("INTEGER").largura(10).sql("C.PeriodoLetivoInicio")});
    localiza::ParametrosPesquisa(*d, params);
    d->Escolhe([&](db::DataSet& escolha) {
        for (const char* c : {"CodCurriculoPG", "NomeCurriculo", "Curriculo"})
            q.field(QString::fromLatin1(c)).setValue(escolha.field(QString::fromLatin1(c)).value());
        // The curriculum's start goes to PeriodoInicioCurriculo, not to the row's own
        // PeriodoLetivoInicio. The period pickers read it there, so a newly chosen curriculum
        // changes what they offer at once, without a save.
        q.field(QStringLiteral("PeriodoInicioCurriculo"))
            .setValue(escolha.field(kPeriodoInicio).value());
    });
}

// The search shared by both period pickers, latest period first. Each placeholder in condicao
// needs its value in params, and an empty condicao lists every period. The choice sets two fields
// of the row: the text the person sees and the code that is saved.
void TAbaCurriculo::escolhePeriodo(const QString& condicao, const db::Params& params,
                                   const char* campoTexto, const char* campoCodigo)
{
    db::DataSet& q = QueryCurriculo;
    using localiza::Campo;
    QStringList sql{QStringLiteral("select ") + textoPeriodo("P") +
                        QStringLiteral(" as PeriodoLetivo, T.DenominacaoTipoPeriodo, "
                                       "P.CodPeriodoLetivo"),
                    QStringLiteral("from PERIODOLETIVO P left join TIPOPERIODO T on "
                                   "T.CodTipoPeriodo = P.CodTipoPeriodo")};
    if (!condicao.isEmpty())
        sql << QStringLiteral("where ") + condicao;
    sql << QStringLiteral("order by P.CodPeriodoLetivo desc");
    auto d = localiza::CriaPesquisa(
        m_contexto.db, this, "LocalizaPeriodoCurriculo", "Selecione o Período Letivo", sql,
        {Campo("PeriodoLetivo", "Período Letivo")
             .tipo("VARCHAR(9)")
             .largura(90)
             .sql(textoPeriodo("P"))
             .visivel()
             .consulta()
             .atual(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(200)
             .sql("T.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("P.CodPeriodoLetivo")});
    localiza::ParametrosPesquisa(*d, params);
    d->Escolhe([&](db::DataSet& escolha) {
        q.field(QString::fromLatin1(campoTexto))
            .setValue(escolha.field(QStringLiteral("PeriodoLetivo")).value());
        q.field(QString::fromLatin1(campoCodigo))
            .setValue(escolha.field(QStringLiteral("CodPeriodoLetivo")).value());
    });
}

void TAbaCurriculo::EscolhePeriodoInicio()
{
    db::DataSet& q = QueryCurriculo;
    if (!editando(q) || !temCurriculo())
        return;
    // Periods of the curriculum's kind, from the ingress year and the
    // curriculum's own start on.
    QStringList condicoes{QStringLiteral("P.AnoPeriodo >= :Ano")};
    db::Params params{{QStringLiteral("Ano"), m_ingresso.isValid() ? m_ingresso.year() : 0}};
    const QVariant inicioCurriculo = q.field(QStringLiteral("PeriodoInicioCurriculo")).value();
    // One :Base value serves both conditions. For an ingress in 2022 and a curriculum that starts
    // in 2023001, the periods of 2022 pass the year test but fail the second one. A curriculum
    // without a start leaves only the year.
    if (!inicioCurriculo.isNull()) {
        condicoes << QStringLiteral("P.SiglaPeriodo = (select X.SiglaPeriodo from PERIODOLETIVO "
                                    "X where X.CodPeriodoLetivo = :Base)")
                  << QStringLiteral("P.CodPeriodoLetivo >= :Base");
        params.insert(QStringLiteral("Base"), inicioCurriculo);
    }
    escolhePeriodo(condicoes.join(QStringLiteral(" and ")), params, "PeriodoInicioAluno",
                   "PeriodoLetivoInicio");
}

void TAbaCurriculo::EscolhePeriodoFim()
{
    db::DataSet& q = QueryCurriculo;
    if (!editando(q) || !temCurriculo())
        return;
    // Periods of the curriculum's kind, from the row's start on.
    QStringList condicoes;
    db::Params params;
    const QVariant inicioCurriculo = q.field(QStringLiteral("PeriodoInicioCurriculo")).value();
    if (!inicioCurriculo.isNull()) {
        condicoes << QStringLiteral("P.SiglaPeriodo = (select X.SiglaPeriodo from PERIODOLETIVO "
                                    "X where X.CodPeriodoLetivo = :Base)");
        params.insert(QStringLiteral("Base"), inicioCurriculo);
    }
    // The start period itself is offered too, so a curriculum may begin and end in the same
    // period. Until a start is chosen there is no lower limit.
    if (!q.field(kPeriodoInicio).isNull()) {
        condicoes << QStringLiteral("P.CodPeriodoLetivo >= :Inicio");
        params.insert(QStringLiteral("Inicio"), q.field(kPeriodoInicio).value());
    }
    escolhePeriodo(condicoes.join(QStringLiteral(" and ")), params, "PeriodoFimAluno",
                   "PeriodoLetivoFim");
}

} // namespace alunos
