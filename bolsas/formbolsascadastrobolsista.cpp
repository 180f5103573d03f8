/*
 * Runs the window where occupations of scholarships are searched, inserted, changed and deleted,
 * over one dataset with cached updates, QueryCadBolsista. A search or an insertion opens the list
 * through AbreLista, which keeps the SQL and parameters so that the same list can be read again
 * after a save. In an insertion the program comes first: it settles whether a scholarship is
 * picked or a new one is made, and which students are offered. A save passes the question about a
 * changed value, the table of rules and the preparation before the post, then reaches the
 * updateRecord hook. The hook checks again for periods taken meanwhile and hands insertions to
 * GravaInclusao, whose keys the later reread uses.
 */
#include "bolsas/formbolsascadastrobolsista.h"

#include "bolsas/dadosbolsas.h"
#include "bolsas/formbolsaslocalizacadastrados.h"
#include "bolsas/framevinculosbolsista.h"
#include "bolsas/regrasocupacao.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "pessoas/framevinculos.h"
#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/leftchanged.h"
#include "platform/ui/messages.h"
#include "platform/util/product.h"
#include "platform/util/sqlutil.h"
#include "platform/util/validationerror.h"
#include "ui_formbolsascadastrobolsista.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace bolsas {

namespace {

// Names the application both for the window's identification and for the rights criterion of
// SQLComDireitos, so the rights asked for are those of this same window.
const QString kAplicacao = QStringLiteral("pg0234");
// Shared by the generated update commands and the INSERT that GravaInclusao writes by hand; both
// have to address the same table.
const QString kTabela = QStringLiteral("BOLSASNOVO.OCUPACAOBOLSA");
const QString kTodos = QStringLiteral("Todos os bolsistas cadastrados");
const QString kRecentes = QStringLiteral("Apenas Inclusões recentes");
// This text and the next two are used twice: by the rules checked before a save and by the checks
// repeated while the row is written, so the user reads the same words whichever one refuses.
const QString kVagaOcupada =
    QStringLiteral("A Vaga está ocupada nesse período ou está fora do período da bolsa!");
const QString kJaCadastrada =
    QStringLiteral("A Pessoa selecionada já está cadastrada em uma bolsa");
const QString kInicioAnterior =
    QStringLiteral("'Data Inicio' dever ser maior que 'Data Fim' do bolsista anterior");

// The columns an occupation is written with, besides its two keys. The
// weekly hours are the defined ones (CHSPrograma), not the program's.
const char* const kColunas[] = {"CodPessoaBolsista",
                                "NrSeqAlunoCursoPG",
                                "CodOrgaoExercicio",
                                "DataInicio",
                                "DataFim",
                                "CodMotivoFimOcupacao",
                                "CargaHorariaSemanal",
                                "ValorBolsa",
                                "CodBanco",
                                "CodAgencia",
                                "NrContaCorrente",
                                "NrViasAtestado",
                                "NrViasCertificado",
                                "UsuarioUltimaAtualizacao",
                                "DataHoraUltimaAtualizacao"};

// Maps a table column to the dataset field that holds its value. The two names differ for the
// hours alone: the list's SQL gives OB.CargaHorariaSemanal the alias CHSPrograma and keeps the
// name CargaHorariaSemanal for the program's hours. So "CargaHorariaSemanal" yields "CHSPrograma",
// while "DataFim" yields "DataFim".
QString campoDaColuna(const char* coluna)
{
    return qstrcmp(coluna, "CargaHorariaSemanal") == 0 ? QStringLiteral("CHSPrograma")
                                                       : QLatin1String(coluna);
}

// Builds the commands the cached updates use for changed and deleted occupations, keyed by
// scholarship and occupation number. The column list comes from kColunas, which GravaInclusao
// walks too, so a column added there reaches both the update and the insertion and needs a dataset
// field of the matching name.
db::UpdateSql comandosOcupacao(const db::Dialect& dialect)
{
    QStringList colunas;
    for (const char* c : kColunas)
        colunas << QLatin1String(c);
    // Without the readAs step the hours column would take its value from the field of the same
    // name, which holds the program's hours and not the ones defined for this occupation.
    db::UpdateSql u =
        db::UpdateSql::forTable(
            dialect, kTabela, {QStringLiteral("NrSeqBolsa"), QStringLiteral("NrSeqOcupacaoBolsa")},
            colunas)
            .writes(db::UpdateKind::Modify, colunas)
            .readAs(QStringLiteral("CargaHorariaSemanal"), campoDaColuna("CargaHorariaSemanal"));
    // Inserts are written by the window itself (GravaInclusao).
    u.setSql(db::UpdateKind::Insert, {});
    return u;
}

// A date column's value; no date is NULL.
QVariant meiaNoiteOuNulo(const QDate& d)
{
    // The day is written as its midnight, so a period's limits carry no time of day.
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// Typed characters the value and hours fields refuse.
class RecusaCaracteres : public QObject
{
public:
    // The edit is the filter's parent and deletes it, which is why the constructor of the window
    // creates these objects without keeping a pointer.
    explicit RecusaCaracteres(QWidget* edit) : QObject(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true swallows the key before the edit sees it. A key press without text, such
        // as an arrow, or with more than one character goes on to the normal handling.
        if (evento->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(evento)->text();
            if (t.size() == 1 && QStringLiteral(",-./:;\\").contains(t.at(0)))
                return true;
        }
        return QObject::eventFilter(objeto, evento);
    }
};

} // namespace

// Sets the window up in dependent steps: the controls, the list's SQL, the dataset's fields and
// update hook, the data source over them, then the connections and tabs. No list is opened here;
// the search that a timer starts at the end, or an insertion begun from it, does that.
TFormBolsasCadastroBolsista::TFormBolsasCadastroBolsista(const frame::Contexto& contexto,
                                                         QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormBolsasCadastroBolsista>()),
      QueryCadBolsista(contexto.db), m_dados(std::make_unique<TDadosBolsas>(contexto.db))
{
    setObjectName(QStringLiteral("FormBolsasCadastroBolsista"));
    setWindowTitle(QStringLiteral("Ocupação de Bolsas"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // Base of each list this window shows. "WHERE 1=1" gives further criteria a place to attach,
    // and the aliases B and PF are relied on by SQLComDireitos, OB by the list of recent
    // insertions. :Agora and :Sistema are bound by AbreLista. The inner joins leave out
    // occupations whose program has ended or whose student course row is not found.
    m_sqlBase =
        QStringLiteral(
            "SELECT OB.NrSeqOcupacaoBolsa, OB.NrSeqBolsa, OB.CodPessoaBolsista, "
            "OB.CodOrgaoExercicio, OB.DataInicio, OB.DataFim, OB.ValorBolsa, "
            "OB.CodMotivoFimOcupacao, OB.CargaHorariaSemanal AS CHSPrograma, OB.CodBanco, "
            "OB.CodAgencia, OB.NrContaCorrente, OB.NrViasAtestado, OB.NrViasCertificado, "
            "OB.UsuarioUltimaAtualizacao, OB.DataHoraUltimaAtualizacao, OB.NrSeqAlunoCursoPG, "
            "OB.CodPessoaBolsista AS CodPessoa, P.NomePessoa AS NomePessoaBolsista, P.CPF, "
            "PB.CargaHorariaSemanal, PB.NomeProgramaBolsa, "
            "PB.CodProgramaBolsa, PB.IndicadorGeraPagamento, PB.IndicadorVoluntario, "
            "VB.ValorBolsa AS ValorPrograma, MFO.DenominacaoMotivoFimOcupacao, "
            "PR.NomePessoa AS NomePessoaResponsavel, "
            "O.CodOrgao, O.NomeOrgao AS NomeOrgaoAtuacao, ORP.NomeOrgao AS NomeOrgaoResponsavel, "
            "A.DataIngresso, NCPG.TipoVinculoPessoa, BC.NomeBanco, CU.NomeCurso, %1 AS "
            "Responsavel, B.CodOrgaoResponsavel, B.CodPessoaResponsavel, "
            "B.NrSeqBolsa AS NrSeqBolsaB, B.DataFim AS DataFimBolsa "
            "FROM BOLSASNOVO.OCUPACAOBOLSA OB "
            "JOIN BOLSASNOVO.BOLSA B ON B.NrSeqBolsa = OB.NrSeqBolsa "
            "JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = B.CodProgramaBolsa AND "
            "(PB.DataFim IS NULL OR PB.DataFim >= :Agora) "
            // One open value row: the latest, so that no occupation shows twice.
            "LEFT JOIN BOLSASNOVO.VALORBOLSA VB ON VB.CodValorBolsa = (SELECT "
            "MAX(V2.CodValorBolsa) FROM BOLSASNOVO.VALORBOLSA V2 WHERE V2.CodProgramaBolsa = "
            "PB.CodProgramaBolsa AND (V2.DataFim IS NULL OR V2.DataFim >= :Agora)) "
            "JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON PF.CodProgramaFomento = PB.CodProgramaFomento "
            "JOIN BOLSASNOVO.PROGRAMAFOMENTOSISTEMA PFS ON PFS.CodProgramaFomento = "
            "PF.CodProgramaFomento AND PFS.cd_sistema = :Sistema "
            "JOIN ADMINI.PESSOA P ON P.CodPessoa = OB.CodPessoaBolsista "
            "JOIN ALUNOPG A ON A.CodPessoa = OB.CodPessoaBolsista AND A.NrSeqAlunoCursoPG = "
            "OB.NrSeqAlunoCursoPG "
            "JOIN NIVELCURSOPG NCPG ON NCPG.CodNivelCursoPG = A.CodNivelCursoPG "
            "LEFT JOIN CURSOQORVA CU ON CU.CodCurso = A.CodCurso "
            "LEFT JOIN ADMINI.PESSOA PR ON PR.CodPessoa = B.CodPessoaResponsavel "
            "LEFT JOIN BOLSASNOVO.MOTIVOFIMOCUPACAO MFO ON MFO.CodMotivoFimOcupacao = "
            "OB.CodMotivoFimOcupacao "
            "LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = OB.CodOrgaoExercicio "
            "LEFT JOIN ADMINI.ORGAO ORP ON ORP.CodOrgao = B.CodOrgaoResponsavel "
            "LEFT JOIN ADMINI.BANCO BC ON BC.CodBanco = OB.CodBanco "
            "WHERE 1=1 ORDER BY PB.CodProgramaBolsa, P.NomePessoa")
            .arg(SQLResponsavel());

    db::QueryDataSet& q = QueryCadBolsista;
    using db::FieldType;
    // Each column of the SELECT that the code or a control reads has its entry here, under the
    // alias the SQL gives it. An entry with a label is a grid column, with its width; the others
    // stay hidden but hold keys, values to write and texts for the edits.
    const struct
    {
        const char* nome;
        FieldType tipo;
        const char* rotulo; // none: not in the grid
        int largura = 0;
    } campos_[] = {
        {"CodPessoaBolsista", FieldType::Integer, "Cartão", 9},
        {"NomePessoaBolsista", FieldType::String, "Nome", 36},
        {"NomeProgramaBolsa", FieldType::String, "Programa", 30},
        {"Responsavel", FieldType::String, "Responsável", 30},
        {"NrSeqOcupacaoBolsa", FieldType::Integer, nullptr},
        {"NrSeqBolsa", FieldType::Integer, nullptr},
        {"CodOrgaoExercicio", FieldType::Integer, nullptr},
        {"DataInicio", FieldType::DateTime, nullptr},
        {"DataFim", FieldType::DateTime, nullptr},
        {"ValorBolsa", FieldType::Decimal, nullptr},
        {"CodMotivoFimOcupacao", FieldType::Integer, nullptr},
        {"CHSPrograma", FieldType::Integer, nullptr},
        {"CodBanco", FieldType::Integer, nullptr},
        {"CodAgencia", FieldType::String, nullptr},
        {"NrContaCorrente", FieldType::String, nullptr},
        {"NrViasAtestado", FieldType::Integer, nullptr},
        {"NrViasCertificado", FieldType::Integer, nullptr},
        {"UsuarioUltimaAtualizacao", FieldType::Integer, nullptr},
        {"DataHoraUltimaAtualizacao", FieldType::DateTime, nullptr},
        {"NrSeqAlunoCursoPG", FieldType::Integer, nullptr},
        {"CodPessoa", FieldType::Integer, nullptr},
        {"CargaHorariaSemanal", FieldType::Integer, nullptr},
        {"CodProgramaBolsa", FieldType::Integer, nullptr},
        {"IndicadorGeraPagamento", FieldType::String, nullptr},
        {"IndicadorVoluntario", FieldType::String, nullptr},
        {"ValorPrograma", FieldType::Decimal, nullptr},
        {"DenominacaoMotivoFimOcupacao", FieldType::String, nullptr},
        {"CPF", FieldType::Integer, nullptr},
        {"NomePessoaResponsavel", FieldType::String, nullptr},
        {"CodOrgao", FieldType::Integer, nullptr},
        {"NomeOrgaoAtuacao", FieldType::String, nullptr},
        {"NomeOrgaoResponsavel", FieldType::String, nullptr},
        {"DataIngresso", FieldType::Date, nullptr},
        {"TipoVinculoPessoa", FieldType::Integer, nullptr},
        {"NomeBanco", FieldType::String, nullptr},
        {"NomeCurso", FieldType::String, nullptr},
        {"CodOrgaoResponsavel", FieldType::Integer, nullptr},
        {"CodPessoaResponsavel", FieldType::Integer, nullptr},
        {"NrSeqBolsaB", FieldType::Integer, nullptr},
        {"DataFimBolsa", FieldType::DateTime, nullptr},
    };
    // Money fields get 13 digits with 2 decimals; for the other types precision and scale stay 0.
    for (const auto& c : campos_)
        q.addField({.name = QLatin1String(c.nome),
                    .type = c.tipo,
                    .precision = c.tipo == FieldType::Decimal ? 13 : 0,
                    .scale = c.tipo == FieldType::Decimal ? 2 : 0,
                    .visible = c.rotulo != nullptr,
                    .displayLabel = c.rotulo ? QString::fromUtf8(c.rotulo) : QString(),
                    .displayWidth = c.largura});
    // Changes wait in the dataset until the save applies them, and the updateRecord hook below
    // then runs for each changed row.
    q.setCachedUpdates(true);
    q.setUpdateObject(comandosOcupacao(db::Dialect::of(q.database())));
    // The occupation number alone does not identify a row: ProximaOcupacao takes the scholarship,
    // so both numbers form the key.
    q.setKeyFields(QStringLiteral("NrSeqBolsa;NrSeqOcupacaoBolsa"));
    // Writes one pending row. Insertions bypass the update object, which has no insert command;
    // changes and deletions go through it. An exception thrown here stops the row from being
    // written.
    q.events().updateRecord = [this](db::DataSet& d, db::UpdateKind tipo) {
        // The period check that follows is meant for changes only, as GravaInclusao has its own,
        // stricter set of checks.
        if (tipo == db::UpdateKind::Insert)
            return GravaInclusao(d);
        // Another desk may have saved an occupation since the checks.
        if (tipo == db::UpdateKind::Modify && PeriodoAlterado() &&
            OcupacaoSobreposta(Conexao(), Periodo()))
            throw util::ValidationError(kVagaOcupada, util::ValidationError::Severity::Warning);
        d.applyUpdateObject(tipo);
        return db::UpdateAction::Applied;
    };

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceCadBolsista"));
    // Typing in a bound control does not start an edit by itself; the window's states decide when
    // a row may change.
    m_fonte->setAutoEdit(false);
    ui->DBGridBolsistas->setDataSource(m_fonte);
    ui::bindControls(*this);

    m_vinculosPessoa = new pessoas::TFrameVinculosPessoa(ui->TabVinculosQorva);
    m_vinculosPessoa->setObjectName(QStringLiteral("FrameVinculosPessoa"));
    ui->LayoutVinculosQorva->addWidget(m_vinculosPessoa);
    m_vinculosBolsista = new TFrameVinculosBolsista(ui->TabVinculosBolsas);
    m_vinculosBolsista->setObjectName(QStringLiteral("FrameVinculosBolsista"));
    ui->LayoutVinculosBolsas->addWidget(m_vinculosBolsista);
    // These edits show what the pickers and the list put in the row. They stay read-only in every
    // state, so a code and its description cannot be typed apart from each other.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{
             ui->RxDBComboEditBolsa, ui->RxDBComboEditVaga, ui->RxDBComboEditResponsavel,
             ui->RxDBComboEditSelecionarBolsista, ui->DBEditCartao, ui->DBEditCPF, ui->DBEdit1,
             ui->RxDBComboEditCodBanco, ui->DBEditNomeBanco, ui->RxDBComboEditCodAgencia,
             ui->RxDBComboEditMotivoFimOcup})
        e->setReadOnly(true);
    new RecusaCaracteres(ui->DBEditValorDef);
    new RecusaCaracteres(ui->DBEditCHSDef);

    connect(ui->BotaoBolsa, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePrograma(); }));
    connect(ui->BotaoVaga, &QToolButton::clicked, this, ui::reporting([this] { EscolheBolsa(); }));
    connect(ui->SpeedButton1, &QToolButton::clicked, this, ui::reporting([this] { Localiza(); }));
    connect(ui->BotaoSelecionarBolsista, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheBolsista(); }));
    connect(ui->BotaoCodBanco, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheBanco(); }));
    connect(ui->BotaoCodAgencia, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheAgencia(); }));
    connect(ui->BotaoMotivoFimOcup, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheMotivo(); }));
    // Asked only of a value typed, not of one the focus passes through.
    ui::onLeftChanged(ui->DBEditValorDef, [this] {
        // The answer is kept in the flag as well as returned, because Salvamento triggers this
        // same handler and has no other way to learn that the user said no.
        m_valorNaoConfirmado = !PerguntaValorDefinido();
        return m_valorNaoConfirmado;
    });
    connect(ui->CheckBoxC_S_Dados, &QCheckBox::toggled, this, [this] { MostraBancario(); });
    // Moving to another row changes both whether the value may be edited and the totals. The
    // totals query the database, so their errors are reported here instead of leaving a signal
    // handler.
    connect(m_fonte, &ui::DataSource::recordChanged, this, [this] {
        MostraValorDefinido();
        ui::reportErrors([this] { MostraTotais(); });
    });

    // The bond tabs follow the list's person once shown.
    const auto liga = [this](auto* frame) {
        // Links a bond tab to the list when the tab is shown. It follows CodPessoa, which
        // EscolheBolsista also fills, so the tab works for a row still being inserted.
        frame->SetDataSource(m_fonte);
        frame->SetDataField(QStringLiteral("CodPessoa"));
    };
    SetIDENTIFICACAO(kAplicacao);
    DeclaraAbas(
        ui->PageControl1,
        {{.pagina = ui->TabDadosBolsa},
         {.pagina = ui->TabVinculosQorva, .aoMostrar = [this, liga] { liga(m_vinculosPessoa); }},
         {.pagina = ui->TabVinculosBolsas,
          .aoMostrar = [this, liga] { liga(m_vinculosBolsista); }}},
        QString());
    ui->PageControl1->setCurrentIndex(0);
    LocalizaHabilitado = true;
    ui->MemoDescricao->setPlainText(kRecentes);
    SetDataSetAtivo(&q);
    FormCreate();
    AlteraEstadoForm(EstadoForm::Navegando);
    // The search comes first, as soon as the window shows.
    QTimer::singleShot(1, this, ui::reporting([this] { Localiza(); }));
}

// The data source is a child of the window and is deleted by the base destructor, after the
// members of this class are gone. A recordChanged signal arriving then would run MostraTotais on a
// dataset and controls that no longer exist.
TFormBolsasCadastroBolsista::~TFormBolsasCadastroBolsista()
{
    // The list goes after the controls: its last signals find no window.
    disconnect(m_fonte, nullptr, this, nullptr);
}

// Opens the list with the given SQL and remembers both arguments, so that Localiza and
// ProcedimentosAposSalvamento can ask for the same rows again. The description goes to the memo
// and is not remembered. Changes not yet saved have to be settled before the call, since it closes
// the dataset.
void TFormBolsasCadastroBolsista::AbreLista(const QString& sql, const db::Params& parametros,
                                            const QString& descricao)
{
    m_sqlLista = sql;
    m_parametrosLista = parametros;
    db::QueryDataSet& q = QueryCadBolsista;
    q.close();
    q.setSql(sql);
    // The time and the system code go into a copy. The remembered parameters hold the search's own
    // values, and each new reading takes the clock afresh.
    db::Params todos = parametros;
    todos.insert(QStringLiteral("Agora"), db::Clock::nowOn(Conexao()));
    todos.insert(QStringLiteral("Sistema"), QString::fromLatin1(util::kSystemCode));
    for (auto it = todos.cbegin(); it != todos.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    ui->MemoDescricao->setPlainText(descricao);
    // Refreshed here directly, so the value field and the totals match the new list however the
    // data source signals its opening.
    MostraValorDefinido();
    MostraTotais();
}

// The totals of the current row's program and responsible, read for that
// row alone: per row of the list they would cost the whole list's time.
void TFormBolsasCadastroBolsista::MostraTotais()
{
    db::DataSet& q = QueryCadBolsista;
    QLineEdit* const totais[] = {ui->DBEditTotalVagas, ui->DBEditVagasOcupadas,
                                 ui->DBEditVagasLivres};
    // With no row, or one still being inserted, there is no stored scholarship to count for, so
    // the three boxes are emptied instead of keeping the previous row's numbers.
    if (!q.isActive() || q.isEmpty() || q.state() == db::DataSetState::Insert) {
        for (QLineEdit* e : totais)
            e->clear();
        return;
    }
    // The program's open scholarships whose responsible unit or person is
    // the row's; an occupation's empty end counts as far in the future.
    const QString mesmas =
        QStringLiteral("FROM BOLSASNOVO.BOLSA B2 %1 WHERE B2.CodProgramaBolsa = :Programa AND "
                       "(B2.CodOrgaoResponsavel = :Orgao OR B2.CodPessoaResponsavel = :Pessoa) AND "
                       "(B2.DataFim IS NULL OR B2.DataFim >= :Agora)");
    // Same filter with the occupations joined in, so counting its rows counts occupations and not
    // scholarships. A comparison with NULL is not true in SQL: a row with a responsible unit and
    // no person matches by the unit alone.
    const QString ocupacoes =
        mesmas.arg(QStringLiteral("JOIN BOLSASNOVO.OCUPACAOBOLSA O2 ON O2.NrSeqBolsa = "
                                  "B2.NrSeqBolsa"));
    // Reads the three counts in one statement. Ocupadas wants an occupation already begun and not
    // ended; Abertas wants only that it has not ended, so it includes those yet to begin. With 5
    // scholarships, 2 occupations running and 1 starting next month, Total is 5, Ocupadas 2 and
    // Abertas 3.
    const db::RowSet r = db::select(
        Conexao(),
        QStringLiteral("SELECT (SELECT COUNT(*) %1) AS Total, (SELECT COUNT(*) %2 AND "
                       "O2.DataInicio <= :Agora AND COALESCE(O2.DataFim, :FimAberto) >= :Agora) "
                       "AS Ocupadas, (SELECT COUNT(*) %2 AND (O2.DataFim IS NULL OR O2.DataFim "
                       ">= :Agora)) AS Abertas")
            .arg(mesmas.arg(QString()), ocupacoes),
        {{QStringLiteral("Programa"), q.field(QStringLiteral("CodProgramaBolsa")).value()},
         {QStringLiteral("Orgao"), q.field(QStringLiteral("CodOrgaoResponsavel")).value()},
         {QStringLiteral("Pessoa"), q.field(QStringLiteral("CodPessoaResponsavel")).value()},
         {QStringLiteral("Agora"), db::Clock::nowOn(Conexao())},
         {QStringLiteral("FimAberto"), QDateTime(QDate(2200, 1, 1), QTime(0, 0))}});
    const qlonglong total = r.integer(0, QStringLiteral("Total"));
    ui->DBEditTotalVagas->setText(QString::number(total));
    ui->DBEditVagasOcupadas->setText(QString::number(r.integer(0, QStringLiteral("Ocupadas"))));
    // Free places come from Abertas and not from Ocupadas, so a place promised to a future
    // occupation is not shown as free. In the example above this gives 5 - 3 = 2, although just 2
    // are occupied today.
    ui->DBEditVagasLivres->setText(
        QString::number(total - r.integer(0, QStringLiteral("Abertas"))));
}

// Limits a list to what the user may see. Users with total scope or management get the SQL
// unchanged; for the others a criterion on the right to this application is added, matched against
// either of two units. The SQL passed must keep the aliases B and PF of the base query.
QString TFormBolsasCadastroBolsista::SQLComDireitos(const QString& sql) const
{
    // ProtegeCondicoes is applied before the criterion is added, so it works on the search's own
    // conditions and not on the rights.
    if (usuario().EscopoTotal || usuario().Gerencia)
        return sql;
    // The scholarship's unit or its funding program's manager.
    return util::AdicionaCriterioSQL(
        util::ProtegeCondicoes(sql),
        frame::existeDireitoDaAplicacao(
            {QStringLiteral("B.CodOrgaoResponsavel"), QStringLiteral("PF.CodOrgaoGestor")},
            frame::aplicacaoSql(kAplicacao)));
}

// Puts this window's dataset and identification back in force whenever it becomes the active one,
// then applies the current state again so that the buttons agree with it.
void TFormBolsasCadastroBolsista::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryCadBolsista);
    SetIDENTIFICACAO(kAplicacao);
    AlteraEstadoForm(Estado());
}

// Runs the search dialog and acts on its three outcomes: a new list, an insertion, or giving up.
// Does nothing while a row is being edited, because opening a list would close the dataset under
// the edit.
void TFormBolsasCadastroBolsista::Localiza()
{
    if (emEdicao(&QueryCadBolsista))
        return;
    TFormBolsasLocalizaCadastrados dialogo(contexto(), *m_dados, this);
    switch (ui::DialogRunner::instance().run(dialogo)) {
    case TFormBolsasLocalizaCadastrados::Ok: {
        const TFormBolsasLocalizaCadastrados::Selecao s = dialogo.MontaSQL(m_sqlBase);
        // From here on the list is the result of a search, so a save rereads that search and not
        // the list of recent insertions.
        m_listaDeRecentes = false;
        AbreLista(SQLComDireitos(s.sql), s.parametros, s.descricao);
        AlteraEstadoForm(EstadoForm::Navegando);
        break;
    }
    case TFormBolsasLocalizaCadastrados::Novo:
        // An open list is read again before the insertion starts, with the SQL and parameters it
        // had. Without an open one, Inclusao creates an empty list itself.
        if (QueryCadBolsista.isActive())
            AbreLista(m_sqlLista, m_parametrosLista, ui->MemoDescricao->toPlainText());
        Inclusao();
        break;
    default:
        // Giving up the search with nothing on screen closes the window; with rows shown the list
        // simply stays. Inside an MDI area the frame around the window has to be closed, as
        // closing the window alone would leave that frame behind.
        if (!QueryCadBolsista.isActive() || QueryCadBolsista.isEmpty()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
        }
        break;
    }
}

// Starts an insertion, making sure there is an open dataset to insert into. Refused silently while
// another edit is in progress.
void TFormBolsasCadastroBolsista::Inclusao()
{
    if (emEdicao(&QueryCadBolsista))
        return;
    // The condition 1<>1 opens the list with its fields and no rows. This also begins a new series
    // of recent insertions: each occupation saved from now on is added to the list shown, until a
    // search replaces it.
    if (!QueryCadBolsista.isActive()) {
        m_recentes.clear();
        m_listaDeRecentes = true;
        AbreLista(util::AdicionaCriterioSQL(m_sqlBase, QStringLiteral("1<>1")), {}, kRecentes);
    }
    ui->MemoDescricao->setPlainText(kRecentes);
    // 0 means that no program has been picked yet. Both values are reset before the base class
    // starts the insertion, since AlteraEstadoForm reads them and would otherwise apply the choice
    // made for the previous occupation.
    m_programa = 0;
    m_programaPos = false;
    TFormAncestral::Inclusao();
}

// Enables the controls for a state, after the base class has done its part. It must agree with
// ProgramaPosEscolhido, which changes the same controls when a program is picked, because
// FormActivate may call this in the middle of an insertion.
void TFormBolsasCadastroBolsista::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool inclusao = estado == EstadoForm::Inclusao;
    const bool edicao = estado == EstadoForm::Edicao;
    // A program picked while inserting decides the scholarship picker and
    // the end date (ProgramaPosEscolhido).
    const bool escolhido = inclusao && m_programa != 0;
    // Program and student can be chosen during an insertion only; a later edit keeps them.
    ui->BotaoBolsa->setEnabled(inclusao);
    ui->BotaoSelecionarBolsista->setEnabled(inclusao);
    // When m_programaPos is set, GravaInclusao makes the scholarship, so there is none to pick.
    // Before a program is chosen the button is still enabled.
    ui->BotaoVaga->setEnabled(inclusao && !(escolhido && m_programaPos));
    ui->BotaoMotivoFimOcup->setEnabled(edicao);
    ui->DBDateEditDtInicio->setReadOnly(navegando);
    ui->DBDateEditDtFim->setReadOnly(navegando);
    // Closed in one case, an insertion whose chosen program leaves m_programaPos false: the end
    // then comes from the scholarship picked, in EscolheBolsa. With no program yet, or in an edit,
    // escolhido is false and the field is open.
    ui->DBDateEditDtFim->setEnabled(!escolhido || m_programaPos);
    ui->DBEditCHSDef->setReadOnly(navegando);
    ui->CheckBoxC_S_Dados->setEnabled(!navegando);
    // The grid is locked during an edit or insertion, so the user cannot move to another row and
    // leave the one being changed.
    ui->DBGridBolsistas->setEnabled(navegando);
    ui->SpeedButton1->setEnabled(navegando);
    // The program's value and hours open up only when a graduate program's
    // funding is picked while inserting.
    for (QLineEdit* e : {ui->DBEditValorBolsa, ui->DBEditCHSem}) {
        e->setReadOnly(!(inclusao && m_programaPos));
        frame::CorDoControle(e, inclusao && m_programaPos ? frame::CorNormal
                                                          : frame::CorSomenteLeitura);
    }
    MostraBancario();
    MostraValorDefinido();
    if (inclusao)
        ui->RxDBComboEditBolsa->setFocus();
}

// Opens or closes the bank fields by the tick and the state. The tick alone enables the boxes, so
// the data can be read while navigating; picking and typing also need an edit or insertion.
void TFormBolsasCadastroBolsista::MostraBancario()
{
    const EstadoForm estado = Estado();
    const bool ticado = ui->CheckBoxC_S_Dados->isChecked();
    const bool editando = estado != EstadoForm::Navegando;
    ui->BotaoCodBanco->setEnabled(editando && ticado);
    const bool temBanco = QueryCadBolsista.isActive() && !QueryCadBolsista.isEmpty() &&
                          !QueryCadBolsista.field(QStringLiteral("CodBanco")).isNull();
    // In an insertion the branch waits until the row has a bank. In an edit the button is open at
    // once, and EscolheAgencia itself asks for the bank if it is missing.
    ui->BotaoCodAgencia->setEnabled(editando && ticado &&
                                    (estado == EstadoForm::Edicao || temBanco));
    ui->DBEditNrConta->setReadOnly(!(editando && ticado));
    ui->DBEditNrConta->setEnabled(ticado);
    ui->RxDBComboEditCodBanco->setEnabled(ticado);
    ui->RxDBComboEditCodAgencia->setEnabled(ticado);
}

// Decides whether the defined value may be typed: during any insertion, and otherwise when the
// row's IndicadorVoluntario is "N". PerguntaValorDefinido relies on the result, as it asks nothing
// about a read-only box.
void TFormBolsasCadastroBolsista::MostraValorDefinido()
{
    db::DataSet& q = QueryCadBolsista;
    bool editavel = Estado() == EstadoForm::Inclusao;
    if (!editavel && q.isActive() && !q.isEmpty())
        editavel = q.field(QStringLiteral("IndicadorVoluntario")).asString() == QLatin1String("N");
    ui->DBEditValorDef->setReadOnly(!editavel);
    frame::CorDoControle(ui->DBEditValorDef,
                         editavel ? frame::CorNormal : frame::CorSomenteLeitura);
}

// Applies the kind of program just picked. When pos is true the end date, value and hours can be
// typed and no scholarship is picked; when false it is the other way round. The flag is kept
// because the student query and GravaInclusao choose their path by it.
void TFormBolsasCadastroBolsista::ProgramaPosEscolhido(bool pos)
{
    m_programaPos = pos;
    ui->DBDateEditDtFim->setEnabled(pos);
    ui->BotaoVaga->setEnabled(!pos);
    for (QLineEdit* e : {ui->DBEditValorBolsa, ui->DBEditCHSem}) {
        e->setReadOnly(!pos);
        frame::CorDoControle(e, pos ? frame::CorNormal : frame::CorSomenteLeitura);
    }
}

// Picks the program of a new occupation and copies its name, value and hours into the row. The
// scholarship and student pickers depend on the program, so this is the first choice of an
// insertion.
void TFormBolsasCadastroBolsista::EscolhePrograma()
{
    if (Estado() != EstadoForm::Inclusao)
        return;
    UsoPesquisa uso = m_dados->LocalizaBolsasProgramaDados(this);
    // Without total scope the user sees programs whose funding the user's unit manages, or with
    // scholarships for which that unit is responsible.
    if (!usuario().EscopoTotal) {
        const QString orgao = QString::number(usuario().CodOrgaoTrabalho);
        uso->StrRestricaoParaClausulaWhere = QStringLiteral("((PF.CodOrgaoGestor=%1)or("
                                                            "B.CodOrgaoResponsavel=%1))")
                                                 .arg(orgao);
    }
    uso->Escolhe([this](db::DataSet& e) {
        db::DataSet& q = QueryCadBolsista;
        m_programa = e.field(QStringLiteral("CodProgramaBolsa")).asInteger();
        q.field(QStringLiteral("CodProgramaBolsa")).setValue(m_programa);
        q.field(QStringLiteral("NomeProgramaBolsa"))
            .setValue(e.field(QStringLiteral("NomeProgramaBolsa")).value());
        q.field(QStringLiteral("IndicadorVoluntario"))
            .setValue(e.field(QStringLiteral("IndicadorVoluntario")).value());
        // The same amount goes to ValorPrograma, kept for comparison, and to ValorBolsa, which is
        // stored with the occupation. They start equal, so PerguntaValorDefinido has nothing to
        // ask until one of them is changed.
        const QVariant valor = e.field(QStringLiteral("ValorBolsa")).value();
        q.field(QStringLiteral("ValorPrograma")).setValue(valor);
        q.field(QStringLiteral("ValorBolsa")).setValue(valor);
        // The hours follow the same pattern: CHSPrograma is the field written with the occupation,
        // CargaHorariaSemanal the program's figure.
        const QVariant horas = e.field(QStringLiteral("CargaHorariaSemanal")).value();
        q.field(QStringLiteral("CHSPrograma")).setValue(horas);
        q.field(QStringLiteral("CargaHorariaSemanal")).setValue(horas);
        // Asked of the database for the program just picked, and done last, once m_programa and
        // the row's fields are filled.
        ProgramaPosEscolhido(EhProgramaPos(Conexao(), m_programa));
    });
}

// Picks an existing scholarship of the chosen program for the new occupation, limited to the
// user's unit unless the user has total scope.
void TFormBolsasCadastroBolsista::EscolheBolsa()
{
    if (Estado() != EstadoForm::Inclusao)
        return;
    UsoPesquisa uso = m_dados->LocalizaBolsasOcupacao(this);
    TDadosBolsas::Parametros(*uso, {{QStringLiteral("CodProgramaBolsa"), m_programa}});
    if (!usuario().EscopoTotal)
        uso->StrRestricaoParaClausulaWhere =
            QStringLiteral("((B.CodOrgaoResponsavel=%1)or(PF.CodOrgaoGestor=%1))")
                .arg(QString::number(usuario().CodOrgaoTrabalho));
    uso->Escolhe([this](db::DataSet& e) {
        db::DataSet& q = QueryCadBolsista;
        const qlonglong bolsa = e.field(QStringLiteral("NrSeqBolsa")).asInteger();
        q.field(QStringLiteral("NrSeqBolsa")).setValue(bolsa);
        // The end field is disabled when the chosen program uses existing scholarships. The user
        // cannot type there, so the occupation takes the end of the scholarship picked. While the
        // field is enabled, what was typed is left alone.
        if (!ui->DBDateEditDtFim->isEnabled())
            q.field(QStringLiteral("DataFim"))
                .setValue(db::selectValue(Conexao(),
                                          QStringLiteral("SELECT DataFim FROM BOLSASNOVO.BOLSA "
                                                         "WHERE NrSeqBolsa = :Bolsa"),
                                          {{QStringLiteral("Bolsa"), bolsa}}));
    });
}

// Picks the student for a new occupation. The query is put together for the program's kind, so the
// program must be known before; the choice then fills the person, the course and the unit of
// exercise.
void TFormBolsasCadastroBolsista::EscolheBolsista()
{
    if (Estado() != EstadoForm::Inclusao)
        return;
    if (QueryCadBolsista.field(QStringLiteral("NomeProgramaBolsa")).asString().isEmpty()) {
        ui::msg().show(ui::MessageKind::Warning, QStringLiteral("Selecione o Programa antes!"));
        return;
    }
    // Students of an open course of the unit that manages the program's
    // funding (a graduate program's) or of the scholarship's responsible unit.
    const QString unidade =
        m_programaPos ? QStringLiteral("JOIN BOLSASNOVO.PROGRAMAFOMENTO PF ON "
                                       "PF.CodProgramaFomento = PB.CodProgramaFomento")
                      : QStringLiteral("JOIN BOLSASNOVO.BOLSA B ON B.NrSeqBolsa = :Bolsa");
    const QString orgao = m_programaPos ? QStringLiteral("PF.CodOrgaoGestor")
                                        : QStringLiteral("B.CodOrgaoResponsavel");
    UsoPesquisa uso = m_dados->LocalizaBolsasPessoaBolsista(this);
    // The SELECT has to keep the columns read when a student is chosen below, among them
    // NrSeqAlunoCursoPG and CodOrgao. A person with two open courses in the unit appears twice,
    // once per course.
    TDadosBolsas::DefineSQLPessoaBolsista(
        *uso,
        {QStringLiteral("SELECT P.CodPessoa, P.NomePessoa, ACPG.NrSeqAlunoCursoPG, "
                        "P.NomeConsulta, P.NrRegistroGeral, P.CPF, CU.NomeCurso, O.CodOrgao, "
                        "O.NomeOrgao"),
         QStringLiteral("FROM ADMINI.v_PESSOA P"),
         QStringLiteral("JOIN ALUNOPG ACPG ON ACPG.CodPessoa = P.CodPessoa"),
         QStringLiteral("JOIN NIVELCURSOPG N ON N.CodNivelCursoPG = ACPG.CodNivelCursoPG"),
         QStringLiteral("JOIN BOLSASNOVO.PROGRAMABOLSA PB ON PB.CodProgramaBolsa = :Programa"),
         unidade,
         QStringLiteral("LEFT JOIN BOLSASNOVO.PUBLICOALVOPROGRAMABOLSA PA ON "
                        "PA.CodProgramaBolsa = PB.CodProgramaBolsa AND PA.TipoVinculoPessoa = "
                        "N.TipoVinculoPessoa"),
         QStringLiteral("JOIN CURSOQORVA CU ON CU.CodCurso = ACPG.CodCurso"),
         QStringLiteral("JOIN CURSOPG CPG ON CPG.CodCurso = ACPG.CodCurso AND CPG.CodOrgao = ") +
             orgao,
         QStringLiteral("LEFT JOIN ADMINI.ORGAO O ON O.CodOrgao = CPG.CodOrgao"),
         QStringLiteral("WHERE ACPG.DataSaida IS NULL"), QStringLiteral("ORDER BY P.NomePessoa ")});
    db::Params parametros{{QStringLiteral("Programa"), m_programa}};
    // The SQL names :Bolsa only in the branch that joins the scholarship, so the parameter is
    // supplied in that case alone. With no scholarship picked it is 0.
    if (!m_programaPos)
        parametros.insert(QStringLiteral("Bolsa"),
                          QueryCadBolsista.field(QStringLiteral("NrSeqBolsa")).asInteger());
    TDadosBolsas::Parametros(*uso, parametros);
    uso->Escolhe([this](db::DataSet& e) {
        db::DataSet& q = QueryCadBolsista;
        const qlonglong pessoa = e.field(QStringLiteral("CodPessoa")).asInteger();
        // The person goes into two fields: CodPessoaBolsista is the one stored, CodPessoa the one
        // the bond tabs follow.
        q.field(QStringLiteral("CodPessoaBolsista")).setValue(pessoa);
        q.field(QStringLiteral("CodPessoa")).setValue(pessoa);
        // The course number is stored along with the person. The list joins ALUNOPG on both, so an
        // occupation saved without it would not show up in the list.
        q.field(QStringLiteral("NrSeqAlunoCursoPG"))
            .setValue(e.field(QStringLiteral("NrSeqAlunoCursoPG")).value());
        q.field(QStringLiteral("CodOrgaoExercicio"))
            .setValue(e.field(QStringLiteral("CodOrgao")).value());
        q.field(QStringLiteral("NomePessoaBolsista"))
            .setValue(e.field(QStringLiteral("NomePessoa")).value());
        q.field(QStringLiteral("CPF")).setValue(e.field(QStringLiteral("CPF")).value());
        q.field(QStringLiteral("NomeCurso")).setValue(e.field(QStringLiteral("NomeCurso")).value());
    });
}

// Picks the bank of the row being inserted or edited; the name is for display, and the code is
// what kColunas writes.
void TFormBolsasCadastroBolsista::EscolheBanco()
{
    if (!emEdicao(&QueryCadBolsista))
        return;
    m_dados->LocalizaBancos(this)->Escolhe([this](db::DataSet& e) {
        db::DataSet& q = QueryCadBolsista;
        q.field(QStringLiteral("CodBanco")).setValue(e.field(QStringLiteral("CodBanco")).value());
        q.field(QStringLiteral("NomeBanco")).setValue(e.field(QStringLiteral("NomeBanco")).value());
        // In an insertion MostraBancario left this button closed for lack of a bank, and choosing
        // one does not call it again.
        ui->BotaoCodAgencia->setEnabled(true);
    });
}

// Picks a branch of the row's bank. The bank is required first because its code is the parameter
// that limits the search.
void TFormBolsasCadastroBolsista::EscolheAgencia()
{
    if (!emEdicao(&QueryCadBolsista))
        return;
    const db::Field banco = QueryCadBolsista.field(QStringLiteral("CodBanco"));
    if (banco.isNull()) {
        ui::msg().information(
            QStringLiteral("O Código do Banco deve ser preenchido antes da Agência!!"),
            QStringLiteral("Aviso"));
        return;
    }
    UsoPesquisa uso = m_dados->LocalizaAgencia(this);
    TDadosBolsas::Parametros(*uso, {{QStringLiteral("CodBanco"), banco.asInteger()}});
    uso->Escolhe([this](db::DataSet& e) {
        QueryCadBolsista.field(QStringLiteral("CodAgencia"))
            .setValue(e.field(QStringLiteral("CodAgencia")).value());
    });
}

// Picks the reason an occupation ended. The code is stored; the name is copied so that the box
// shows it before the list is read again.
void TFormBolsasCadastroBolsista::EscolheMotivo()
{
    if (!emEdicao(&QueryCadBolsista))
        return;
    m_dados->LocalizaBolsasMotivoFimOcupa(this)->Escolhe([this](db::DataSet& e) {
        for (const char* c : {"CodMotivoFimOcupacao", "DenominacaoMotivoFimOcupacao"})
            QueryCadBolsista.field(QLatin1String(c)).setValue(e.field(QLatin1String(c)).value());
    });
}

// Asks the user to confirm a defined value that differs from the program's. Returns true when the
// save or the focus change may go on, which includes the cases with nothing to ask: no edit in
// progress, or a read-only box.
bool TFormBolsasCadastroBolsista::PerguntaValorDefinido()
{
    db::DataSet& q = QueryCadBolsista;
    if (!emEdicao(&q) || ui->DBEditValorDef->isReadOnly())
        return true;
    // Comes before the fields are read, as the comparison below works on field values and not on
    // the text in the box.
    ConfirmaEdicaoCorrente();
    const db::Field valor = q.field(QStringLiteral("ValorBolsa"));
    const db::Field programa = q.field(QStringLiteral("ValorPrograma"));
    // An empty value, or one equal to the program's, needs no answer. With 1900,00 in both there
    // is no question; 2000,00 against 1900,00 is asked about, and so is a value typed where the
    // program has none.
    if (valor.isNull() || (!programa.isNull() && valor.asDecimal() == programa.asDecimal()))
        return true;
    if (ui::msg().show(ui::MessageKind::Warning,
                       QStringLiteral(" Tem certeza que deseja alterar o valor definido para essa "
                                      "bolsa?\r\n Esse valor será válido somente para a ocupação "
                                      "dessa bolsa!\r\n Confirma a alteração?"),
                       QMessageBox::Yes | QMessageBox::No,
                       QStringLiteral("Confirmação")) == QMessageBox::Yes)
        return true;
    ui->DBEditCHSDef->setFocus();
    return false;
}

void TFormBolsasCadastroBolsista::Salvamento()
{
    // A value typed and saved at once (toolbar, Ctrl+S), the focus still in
    // its box, is asked about as one left, before the save's own messages
    // take the focus; "Não" stores nothing. The step shows the value in the
    // field's format ("1900,00"), the value typed: no reason to stop.
    m_valorNaoConfirmado = false;
    // Runs the handler set in the constructor if the box was changed and not yet left; a "Não"
    // there sets the flag. Clearing the flag just before keeps an earlier refusal from stopping
    // this save.
    ui::leaveIfChanged(ui->DBEditValorDef);
    // Reads and clears the flag in one step, so the next save starts clean. The exception ends the
    // save before the base class begins it.
    if (std::exchange(m_valorNaoConfirmado, false))
        throw db::Abort();
    TFormAncestral::Salvamento();
}

// Takes the keys and dates of the current row as one value for the occupation checks. A null
// number becomes 0 and a null date an invalid QDate, and the callers test for exactly these. On an
// insertion the occupation number is still 0.
PeriodoOcupacao TFormBolsasCadastroBolsista::Periodo() const
{
    auto& q = const_cast<db::QueryDataSet&>(QueryCadBolsista);
    const auto numero = [&q](const char* c) {
        const db::Field f = q.field(QLatin1String(c));
        return f.isNull() ? 0 : f.asInteger();
    };
    const auto dia = [&q](const char* c) {
        const db::Field f = q.field(QLatin1String(c));
        return f.isNull() ? QDate() : f.asDate();
    };
    // The values are given by position, so their order must follow the declaration of
    // PeriodoOcupacao.
    return {numero("NrSeqBolsa"), numero("NrSeqOcupacaoBolsa"), numero("CodPessoaBolsista"),
            dia("DataInicio"), dia("DataFim")};
}

// Tells whether the start or end day differs from the one read. It keeps the overlap check away
// from edits that leave the period alone, such as a new bank account.
bool TFormBolsasCadastroBolsista::PeriodoAlterado() const
{
    auto& q = const_cast<db::QueryDataSet&>(QueryCadBolsista);
    // Only the day counts: 2 March 00:00 and 2 March 10:30 are equal. Null becomes an invalid
    // date, so two empty ends are equal, while filling in or clearing an end is a change.
    const auto dia = [](const QVariant& v) { return v.isNull() ? QDate() : v.toDate(); };
    for (const char* c : {"DataInicio", "DataFim"}) {
        const db::Field f = q.field(QLatin1String(c));
        if (dia(f.value()) != dia(f.oldValue()))
            return true;
    }
    return false;
}

// Tests the row against the rules below, in their order, before a save. The first one that refuses
// supplies the message and the control it concerns, and the rest are not run. Nothing is written
// here.
bool TFormBolsasCadastroBolsista::PassouConsistenciaAntesSalvamento(QWidget*& controle,
                                                                    QString& mensagem)
{
    db::DataSet& q = QueryCadBolsista;
    const bool inclusao = Estado() == EstadoForm::Inclusao;
    const PeriodoOcupacao o = Periodo();
    const QSqlDatabase base = Conexao();
    const db::Field programa = q.field(QStringLiteral("CodProgramaBolsa"));
    // Worked out from the row's own program and not from m_programaPos, which describes the
    // program picked in an insertion; the rules must hold for an edited row too. When true, a
    // missing scholarship is accepted, since GravaInclusao makes it.
    const bool pos = !programa.isNull() && EhProgramaPos(base, programa.asInteger());
    const auto vazio = [&q](const char* c) {
        return q.field(QLatin1String(c)).asString().trimmed().isEmpty();
    };
    // The two hours rules use this together with vazio: an empty field passes, 0 or less is
    // refused, 1 to 99 is accepted and 100 is refused.
    const auto horas = [&q] { return q.field(QStringLiteral("CHSPrograma")).asInteger(); };
    const bool bancario = ui->CheckBoxC_S_Dados->isChecked();
    // Each rule in order: refused when it holds.
    const struct
    {
        // Kept as functions so that a rule queries the database only when its turn comes, after
        // all the earlier ones have passed.
        std::function<bool()> recusa;
        QWidget* controle;
        QString texto;
    } regras[] = {
        {[&] { return o.bolsa == 0 && !pos; }, ui->RxDBComboEditBolsa,
         QStringLiteral("É necessário informar a Bolsa!")},
        // A changed occupation may not run into another of its scholarship.
        {[&] {
             // An insertion must find its place free. A change is checked only if its days were
             // altered, so an occupation that already overlapped another can still have its other
             // data corrected.
             return inclusao
                        ? !VerificaDataOcupacao(base, o)
                        : o.inicio.isValid() && PeriodoAlterado() && OcupacaoSobreposta(base, o);
         },
         ui->RxDBComboEditVaga, kVagaOcupada},
        {[&] { return o.pessoa == 0; }, ui->RxDBComboEditSelecionarBolsista,
         QStringLiteral("É necessário informar o Bolsista!")},
        {[&] { return !o.inicio.isValid(); }, ui->DBDateEditDtInicio,
         QStringLiteral("É necessário informar uma data de início das bolsas!")},
        {[&] {
             // An end is demanded only for reason 2. The rule after this one compares the days and
             // lets equal ones through, so an occupation may start and end on the same day.
             return q.field(QStringLiteral("CodMotivoFimOcupacao")).asInteger() == 2 &&
                    !o.fim.isValid();
         },
         ui->DBDateEditDtFim, QStringLiteral("Data Fim deve ser preenchida!")},
        {[&] { return o.fim.isValid() && o.inicio > o.fim; }, ui->DBDateEditDtFim,
         QStringLiteral("Data Fim deve ser maior que a Data Início!")},
        {[&] { return FrequenciaAposFim(base, o); }, ui->DBDateEditDtFim,
         QStringLiteral("Existe Registro de Freqüência com Data de Fim posterior a definida .")},
        {[&] { return !VerificaDataBolsa(base, o); }, ui->DBDateEditDtInicio,
         QStringLiteral("A Ocupação deve estar dentro do período da Bolsa!")},
        {[&] { return !vazio("CHSPrograma") && horas() <= 0; }, ui->DBEditCHSDef,
         QStringLiteral(" A carga horária semanal deve ser maior que 0 (Zero)! ")},
        {[&] { return !vazio("CHSPrograma") && horas() > 99; }, ui->DBEditCHSDef,
         QStringLiteral(" A carga horária semanal não pode ultrapassar (99 horas)! ")},
        {[&] { return bancario && vazio("CodBanco"); }, ui->RxDBComboEditCodBanco,
         QStringLiteral("É necessário informar o Código do Banco!")},
        {[&] { return bancario && vazio("CodAgencia"); }, ui->RxDBComboEditCodAgencia,
         QStringLiteral("É necessário informar a Agência!")},
        {[&] { return bancario && vazio("NrContaCorrente"); }, ui->DBEditNrConta,
         QStringLiteral("É necessário informar a Conta Corrente!")},
        {[&] { return q.field(QStringLiteral("CPF")).asInteger() == 0; }, ui->DBEditCPF,
         QStringLiteral("O CPF é obrigatório. Avise o aluno que este campo deve ser atualizado "
                        "no Portal do Aluno")},
        {[&] { return inclusao && PessoaJaCadastrada(base, o); },
         ui->RxDBComboEditSelecionarBolsista, kJaCadastrada},
        {[&] { return inclusao && InicioAntesDoFimAnterior(base, o); }, ui->DBDateEditDtInicio,
         kInicioAnterior},
    };
    for (const auto& r : regras)
        if (r.recusa()) {
            controle = r.controle;
            mensagem = r.texto;
            return false;
        }
    return true;
}

void TFormBolsasCadastroBolsista::MostraMensagem(const QString& texto)
{
    ui::msg().show(ui::MessageKind::Error, texto, QMessageBox::Ok, QStringLiteral("Aviso"));
}

// Prepares the row just before it is posted: drops bank data that was not ticked, normalises the
// value, stamps an insertion and, for some changed rows, moves the scholarship's end.
void TFormBolsasCadastroBolsista::ProcedimentosAntesPostDatasetAtivo(bool inclusao)
{
    db::DataSet& q = QueryCadBolsista;
    // The tick decides and not the content: saving with it off empties the three fields, including
    // data stored earlier.
    if (!ui->CheckBoxC_S_Dados->isChecked())
        for (const char* c : {"CodAgencia", "CodBanco", "NrContaCorrente"})
            q.field(QLatin1String(c)).clear();
    // A value of 0 is no value.
    const db::Field valor = q.field(QStringLiteral("ValorBolsa"));
    if (!valor.isNull() && valor.asDecimal().isZero())
        valor.clear();
    if (inclusao) {
        q.field(QStringLiteral("UsuarioUltimaAtualizacao"))
            .setValue(usuario().CodPessoa.toLongLong());
        q.field(QStringLiteral("DataHoraUltimaAtualizacao")).setValue(db::Clock::nowOn(Conexao()));
        // An insertion needs nothing more here. If its program calls for a new scholarship,
        // GravaInclusao creates it later with the end date already in place, so there is no row to
        // update yet.
        return;
    }
    // A graduate program's scholarship ends with its occupation.
    const db::Field fim = q.field(QStringLiteral("DataFim"));
    // An occupation left open does not touch the scholarship; its end is moved only when the
    // occupation has one.
    if (!fim.isNull() &&
        EhProgramaPos(Conexao(), q.field(QStringLiteral("CodProgramaBolsa")).asInteger())) {
        // The scholarship's end is typed in the scholarships' window too:
        // it takes the occupation's end only while still as this list read it.
        const db::RowAsRead lida =
            q.rowAsRead(QStringLiteral("BOLSASNOVO.BOLSA"), {QStringLiteral("NrSeqBolsaB")});
        // The condition comes with its own parameters, so the new end is added to them. The key is
        // taken from NrSeqBolsaB, the number read from the scholarship's own row.
        db::Params p = lida.params;
        p.insert(QStringLiteral("Fim"), meiaNoiteOuNulo(fim.asDate()));
        db::execOneRow(
            Conexao(),
            QStringLiteral("UPDATE BOLSASNOVO.BOLSA SET DataFim = :Fim WHERE ") + lida.asRead, p);
    }
}

// Writes a new occupation and, when m_programaPos is set, first the scholarship it occupies. The
// conflicts tested before the save are tested again here, since time may have passed while the
// user answered messages. Every exit by exception comes before the first INSERT unless the
// database itself fails.
db::UpdateAction TFormBolsasCadastroBolsista::GravaInclusao(db::DataSet& d)
{
    const QSqlDatabase base = Conexao();
    PeriodoOcupacao o = Periodo();
    // Another desk may have saved an occupation since the checks.
    if (!VerificaDataOcupacao(base, o))
        throw util::ValidationError(kVagaOcupada, util::ValidationError::Severity::Warning);
    if (PessoaJaCadastrada(base, o))
        throw util::ValidationError(kJaCadastrada, util::ValidationError::Severity::Warning);
    if (InicioAntesDoFimAnterior(base, o))
        throw util::ValidationError(kInicioAnterior, util::ValidationError::Severity::Warning);

    const QVariant usuarioAtual = usuario().CodPessoa.toLongLong();
    const QDateTime agora = db::Clock::nowOn(base);
    if (m_programaPos) {
        // Replaces the empty number in this local copy, and everything below uses it: the
        // scholarship's row, the occupation's number and the occupation's row.
        o.bolsa = ProximaChave(base, ChaveBolsas::Bolsa);
        // The new scholarship covers the same days as the occupation and belongs to the user's
        // unit, with no responsible person. It must exist before the occupation that refers to it.
        db::exec(base,
                 QStringLiteral("INSERT INTO BOLSASNOVO.BOLSA (NrSeqBolsa, CodProgramaBolsa, "
                                "DataInicio, DataFim, CodOrgaoResponsavel, CodPessoaResponsavel, "
                                "NrSeqSolicitacaoBolsaMonitoria, NrSeqBolsaRenovada, "
                                "UsuarioUltimaAtualizacao, DataHoraUltimaAtualizacao) VALUES "
                                "(:Bolsa, :Programa, :Inicio, :Fim, :Orgao, NULL, NULL, NULL, "
                                ":Usuario, :Hoje)"),
                 {{QStringLiteral("Bolsa"), o.bolsa},
                  {QStringLiteral("Programa"), m_programa},
                  {QStringLiteral("Inicio"), meiaNoiteOuNulo(o.inicio)},
                  {QStringLiteral("Fim"), meiaNoiteOuNulo(o.fim)},
                  {QStringLiteral("Orgao"), usuario().CodOrgaoTrabalho},
                  {QStringLiteral("Usuario"), usuarioAtual},
                  {QStringLiteral("Hoje"), meiaNoiteOuNulo(agora.date())}});
        // Kept so that the list can be positioned on this scholarship after the save.
        m_nrSeqBolsaCriada = o.bolsa;
    }
    // Needs the final scholarship number, so it comes after the block that may create one.
    const qlonglong ocupacao = ProximaOcupacao(base, o.bolsa);
    // The new keys are not put back into the dataset's row, so this pair is how
    // ProcedimentosAposSalvamento learns which occupation was stored.
    m_gravada = {o.bolsa, ocupacao};
    QStringList colunas{QStringLiteral("NrSeqBolsa"), QStringLiteral("NrSeqOcupacaoBolsa")};
    QStringList valores{QStringLiteral(":NrSeqBolsa"), QStringLiteral(":NrSeqOcupacaoBolsa")};
    db::Params p{{QStringLiteral("NrSeqBolsa"), o.bolsa},
                 {QStringLiteral("NrSeqOcupacaoBolsa"), ocupacao}};
    // Adds each remaining column with a parameter of the same name. The value comes from the
    // mapped field: column CargaHorariaSemanal gets :CargaHorariaSemanal, filled from CHSPrograma.
    for (const char* c : kColunas) {
        const QString coluna = QLatin1String(c);
        colunas << coluna;
        valores << QLatin1Char(':') + coluna;
        p.insert(coluna, d.field(campoDaColuna(c)).value());
    }
    db::exec(
        base,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(kTabela, colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
        p);
    // Tells the dataset that the row is already stored, so it does not look for an insert command,
    // which the update object lacks.
    return db::UpdateAction::Applied;
}

// Reads the list again after a save, returns to navigation, reports success and chooses the row to
// show. In a series of recent insertions the list is rebuilt from the stored keys; otherwise the
// last search is repeated.
void TFormBolsasCadastroBolsista::ProcedimentosAposSalvamento(bool eraInclusao)
{
    // The list read again as it was; a list of recent insertions shows the
    // new occupation too.
    if (m_listaDeRecentes) {
        // An edit changes a row that is already in the list, so its key is not added a second
        // time.
        if (eraInclusao)
            m_recentes.append(m_gravada);
        QStringList chaves;
        db::Params parametros;
        // Each occupation gets its own pair of numbered parameters. With two of them the condition
        // uses RecB0 and RecO0, then RecB1 and RecO1, joined by OR.
        for (qsizetype i = 0; i < m_recentes.size(); ++i) {
            const QString n = QString::number(i);
            chaves << QStringLiteral(
                          "(OB.NrSeqBolsa = :RecB%1 AND OB.NrSeqOcupacaoBolsa = :RecO%1)")
                          .arg(n);
            parametros.insert(QStringLiteral("RecB") + n, m_recentes[i].first);
            parametros.insert(QStringLiteral("RecO") + n, m_recentes[i].second);
        }
        // The outer parentheses make the OR chain a single criterion; without them only its first
        // pair would be tied to the conditions it is added to.
        AbreLista(util::AdicionaCriterioSQL(m_sqlBase, QLatin1Char('(') +
                                                           chaves.join(QStringLiteral(" OR ")) +
                                                           QLatin1Char(')')),
                  parametros, kRecentes);
    } else {
        AbreLista(m_sqlLista, m_parametrosLista, kTodos);
    }
    // Comes after the list is open, because the bank controls and the value box are set from the
    // row now current.
    AlteraEstadoForm(EstadoForm::Navegando);
    ui::msg().information(QStringLiteral("Operação completada!"), QStringLiteral("Aviso"));
    // The first row of the scholarship made last, else the last row; found
    // in one move, not row by row with the totals read at each.
    db::DataSet& q = QueryCadBolsista;
    if (!q.locate(QStringLiteral("NrSeqBolsa"), m_nrSeqBolsaCriada))
        q.last();
}

// Refuses to delete an occupation for which a payment was made, and gives the reason in mensagem.
// When deletion is allowed, mensagem stays as the caller passed it.
bool TFormBolsasCadastroBolsista::PassouConsistenciaAntesExclusao(QString& mensagem,
                                                                  bool& /*pergunta*/)
{
    db::DataSet& q = QueryCadBolsista;
    if (!OcupacaoPaga(Conexao(), q.field(QStringLiteral("NrSeqBolsa")).asInteger(),
                      q.field(QStringLiteral("NrSeqOcupacaoBolsa")).asInteger()))
        return true;
    mensagem = QStringLiteral("Não é possivel fazer a exclusão!\n\rPagamento já efetuado para "
                              "esse Bolsista.");
    return false;
}

} // namespace bolsas
