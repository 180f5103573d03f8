/*
 * Keeps the requirements of each postgraduate course level, with their validity dates, value and
 * academic periods, and previews a report of one level's requirements. One cached query feeds the
 * grid and the edits; the pickers write codes and names into the row being edited, while the two
 * period texts are unbound and filled by hand. Saving passes through a check that refuses
 * incomplete, duplicate or badly dated rows and may hold an older validity that the new one meets.
 * The query's before-post event then ends that held validity on the day before the new start. The
 * report side has its own level code and picker, independent of the current row.
 */
#include "cursos/formrequisitonivelcursopg.h"

#include "components/localiza/localizabd.h"
#include "cursos/qrrequisitospornivel.h"
#include "frame/verificaerro.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formrequisitonivelcursopg.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

using localiza::Campo;

namespace {

const QString kTabela = QStringLiteral("REQUISITONIVELCURSOPG");
const QString kNivel = QStringLiteral("CodNivelCursoPG");
const QString kRequisito = QStringLiteral("CodRequisitoTitulo");
const QString kInicio = QStringLiteral("DataInicio");
const QString kSeq = QStringLiteral("NrSeqRequisito");
const QString kFim = QStringLiteral("DataFim");
const QString kValor = QStringLiteral("ValorRequisito");
const QString kDescricao = QStringLiteral("DescricaoRequisito");
const QString kPeriodoInicio = QStringLiteral("PeriodoLetivoInicio");
const QString kPeriodoFim = QStringLiteral("PeriodoLetivoFim");
const QString kNomeNivel = QStringLiteral("NomeNivelCursoPG");
const QString kNomeRequisito = QStringLiteral("DenominacaoTipoRequisitoTitulo");

using ui::msg;

// The defaults give a hidden field without a label, which is how the code and sequence columns are
// declared; columns shown in the grid pass a label and true. Date fields display the day without
// the time.
db::FieldDef campoRequisito(const QString& nome, db::FieldType tipo, const QString& rotulo = {},
                            bool visivel = false)
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = visivel;
    if (tipo == db::FieldType::DateTime)
        f.displayFormat = QStringLiteral("dd/mm/yyyy");
    return f;
}

// Serves both level pickers, the record's and the report's. Their callbacks read CodNivelCursoPG
// and NomeNivelCursoPG from the chosen row, so both columns must stay in the SELECT, even though
// the code is not marked visible.
localiza::DefinicaoLocaliza definicaoNivel()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Nível");
    d.SQL = {QStringLiteral("SELECT NomeNivelCursoPG, AmbitoNivelCursoPG, CodNivelCursoPG"),
             QStringLiteral("FROM NIVELCURSOPG")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamInicialJanela = QSize(525, 350);
    d.CamposDeConsulta = {
        Campo("NomeNivelCursoPG", "Nível")
            .tipo("VARCHAR(72)")
            .largura(450)
            .visivel()
            .consulta()
            .atual(),
        Campo("AmbitoNivelCursoPG", "Âmbito").tipo("VARCHAR(1)").largura(40).visivel(),
        Campo("CodNivelCursoPG").tipo("INTEGER").largura(10),
    };
    return d;
}

// The callback reads the code and the name of the requirement from the chosen row by the same
// field names the main query uses, so the columns here must keep those names.
localiza::DefinicaoLocaliza definicaoRequisito()
{
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Requisito");
    d.SQL = {QStringLiteral("SELECT DenominacaoTipoRequisitoTitulo, FormaCalculo, "
                            "CodRequisitoTitulo"),
             QStringLiteral("FROM TIPOREQUISITOTITULO")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(550, 300);
    d.CamposDeConsulta = {
        Campo("DenominacaoTipoRequisitoTitulo", "Denominação")
            .tipo("VARCHAR(200)")
            .largura(440)
            .visivel()
            .consulta()
            .atual(),
        Campo("FormaCalculo", "Cálculo").tipo("VARCHAR(6)").largura(80).visivel(),
        Campo("CodRequisitoTitulo").tipo("INTEGER").largura(10),
    };
    return d;
}

// Builds the period's text in the database: year 2024, order 1 and type Semestre give "2024/1 -
// Semestre". textoPeriodo composes the same layout in the program for stored codes, so a change to
// one belongs in the other too.
localiza::DefinicaoLocaliza definicaoPeriodoRequisito()
{
    const char* periodo = "CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                          "CAST(PL.OrdemPeriodo AS VARCHAR(2)) || ' - ' || "
                          "TP.DenominacaoTipoPeriodo";
    localiza::DefinicaoLocaliza d;
    d.TxtTitulo = QStringLiteral("Selecione o Período");
    // The alias PL is part of the contract with botaoPeriodoFim, whose restriction names
    // PL.CodPeriodoLetivo. Ordering by descending code lists the highest period codes first.
    d.SQL = {QStringLiteral("SELECT %1 AS Periodo, PL.AnoPeriodo, PL.OrdemPeriodo, "
                            "PL.CodPeriodoLetivo")
                 .arg(QLatin1String(periodo)),
             QStringLiteral("FROM PERIODOLETIVO PL JOIN TIPOPERIODO TP ON "
                            "(PL.CodTipoPeriodo = TP.CodTipoPeriodo)"),
             QStringLiteral("ORDER BY PL.CodPeriodoLetivo DESC")};
    d.Opcoes = localiza::OpcoesPadrao() | localiza::olCarregarAoAbrir |
               localiza::olPermitirListarTodosRegistros;
    d.TamMinimoCampoPesquisa = 1;
    d.TamInicialJanela = QSize(492, 290);
    // Periodo is a computed column, and standard SQL does not let a WHERE clause name a SELECT
    // alias, so the field carries the full expression as its SQL. The other fields carry their
    // qualified names.
    d.CamposDeConsulta = {
        Campo("Periodo").tipo("VARCHAR(90)").largura(300).sql(periodo).visivel().consulta().atual(),
        Campo("AnoPeriodo").tipo("INTEGER").largura(10).sql("PL.AnoPeriodo"),
        Campo("OrdemPeriodo").tipo("INTEGER").largura(10).sql("PL.OrdemPeriodo"),
        Campo("CodPeriodoLetivo").tipo("INTEGER").largura(10).sql("PL.CodPeriodoLetivo"),
    };
    return d;
}

} // namespace

// The order matters: the widgets exist before the query's events are set, and FormCreate comes
// last because it opens the query, whose afterOpen event writes into the period edits.
TFormRequisitoNivelCursoPG::TFormRequisitoNivelCursoPG(const frame::Contexto& contexto,
                                                       QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormRequisitoNivelCursoPG>()),
      QueryRequisitoNivelCursoPG(Conexao())
{
    setObjectName(QStringLiteral("FormRequisitoNivelCursoPG"));
    setWindowTitle(QStringLiteral("Requisito de Nível de Cursos de Pós"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    db::QueryDataSet& q = QueryRequisitoNivelCursoPG;
    // Changes stay in the dataset until they are applied, so FormClose can still drop them with
    // cancelUpdates.
    q.setCachedUpdates(true);
    // The two names come from joined tables and serve display; the codes beside them are what gets
    // stored. Within a level the latest start date comes first.
    q.setSql(QStringLiteral(
        "SELECT NC.NomeNivelCursoPG, TR.DenominacaoTipoRequisitoTitulo, RN.CodNivelCursoPG, "
        "RN.CodRequisitoTitulo, RN.DataInicio, RN.NrSeqRequisito, RN.DataFim, RN.ValorRequisito, "
        "RN.DescricaoRequisito, RN.PeriodoLetivoInicio, RN.PeriodoLetivoFim "
        "FROM REQUISITONIVELCURSOPG RN "
        "JOIN NIVELCURSOPG NC ON (RN.CodNivelCursoPG = NC.CodNivelCursoPG) "
        "JOIN TIPOREQUISITOTITULO TR ON (RN.CodRequisitoTitulo = TR.CodRequisitoTitulo) "
        "ORDER BY NC.NomeNivelCursoPG, RN.DataInicio DESC"));
    // The grid's columns in their order first.
    db::FieldDef nomeNivel =
        campoRequisito(kNomeNivel, db::FieldType::String, QStringLiteral("Nível do Curso"), true);
    nomeNivel.displayWidth = 16;
    q.addField(nomeNivel);
    db::FieldDef nomeRequisito =
        campoRequisito(kNomeRequisito, db::FieldType::String, QStringLiteral("Requisito"), true);
    nomeRequisito.displayWidth = 24;
    q.addField(nomeRequisito);
    q.addField(campoRequisito(kNivel, db::FieldType::Integer));
    q.addField(campoRequisito(kRequisito, db::FieldType::Integer));
    q.addField(
        campoRequisito(kInicio, db::FieldType::DateTime, QStringLiteral("Data de Início"), true));
    q.addField(campoRequisito(kSeq, db::FieldType::Integer));
    q.addField(campoRequisito(kFim, db::FieldType::DateTime, QStringLiteral("Data de Fim"), true));
    q.addField(campoRequisito(kValor, db::FieldType::Integer, QStringLiteral("Valor"), true));
    q.addField(
        campoRequisito(kDescricao, db::FieldType::String, QStringLiteral("Descrição"), true));
    q.addField(campoRequisito(kPeriodoInicio, db::FieldType::Integer));
    q.addField(campoRequisito(kPeriodoFim, db::FieldType::Integer));
    // The first list is the key and the second the other columns written. The joined names are in
    // neither, since they do not belong to this table.
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(q.database()), kTabela, {kNivel, kRequisito, kSeq},
                                {kInicio, kFim, kValor, kDescricao, kPeriodoInicio, kPeriodoFim}));
    q.setKeyFields(QStringLiteral("CodNivelCursoPG;CodRequisitoTitulo;NrSeqRequisito"));
    // The sequence number is generated within a pair of level and requirement, so one pair can
    // hold several validities. Both codes must be set by then; the check before saving refuses a
    // row without them.
    q.addKeyGenerator({.field = kSeq, .table = kTabela, .scopeFields = {kNivel, kRequisito}});
    // Scroll, open and cancel each refill the period texts, because those edits are not bound to
    // the query. Without the cancel handler, a period picked and then given up would remain on
    // screen.
    q.events().beforePost = [this](db::DataSet& d) { QueryBeforePost(d); };
    q.events().afterScroll = [this](db::DataSet&) { mostraPeriodos(); };
    q.events().afterOpen = [this](db::DataSet&) { mostraPeriodos(); };
    q.events().afterCancel = [this](db::DataSet&) { mostraPeriodos(); };

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceRequisito"));
    m_fonte->setAutoEdit(false);
    // The two period edits are absent on purpose: their columns hold codes, and the text shown for
    // them is looked up by mostraPeriodos.
    const struct
    {
        ui::DBEdit* edit;
        const QString& campo;
    } ligados[] = {{ui->EditNivel, kNomeNivel},   {ui->EditRequisito, kNomeRequisito},
                   {ui->EditDataInicio, kInicio}, {ui->EditDataFim, kFim},
                   {ui->EditValor, kValor},       {ui->EditDescricao, kDescricao}};
    for (const auto& l : ligados) {
        l.edit->setDataSource(m_fonte);
        l.edit->setDataField(l.campo);
    }
    // A name typed here would leave the code unchanged, so level and requirement are set through
    // the pickers, which write both fields together.
    ui->EditNivel->setReadOnly(true);
    ui->EditRequisito->setReadOnly(true);
    ui->DBGrid1->setDataSource(m_fonte);

    const QSqlDatabase base = Conexao();
    m_localizaNivel = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoNivel(), this);
    m_localizaNivel->setObjectName(QStringLiteral("LocalizaNivel"));
    // A second dialog with the same definition, so that choosing a level for the report does not
    // share a dialog with choosing one for the record.
    m_localizaNivel2 = std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoNivel(), this);
    m_localizaNivel2->setObjectName(QStringLiteral("LocalizaNivel2"));
    m_localizaRequisito =
        std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoRequisito(), this);
    m_localizaRequisito->setObjectName(QStringLiteral("LocalizaRequisito"));
    m_localizaPeriodo =
        std::make_unique<localiza::TLocalizaBDDialog>(base, definicaoPeriodoRequisito(), this);
    m_localizaPeriodo->setObjectName(QStringLiteral("LocalizaPeriodo"));

    connect(ui->BotaoNivel, &QToolButton::clicked, this, ui::reporting([this] { botaoNivel(); }));
    connect(ui->BotaoRequisito, &QToolButton::clicked, this,
            ui::reporting([this] { botaoRequisito(); }));
    connect(ui->BotaoPeriodoInicio, &QToolButton::clicked, this,
            ui::reporting([this] { botaoPeriodoInicio(); }));
    connect(ui->BotaoPeriodoFim, &QToolButton::clicked, this,
            ui::reporting([this] { botaoPeriodoFim(); }));
    connect(ui->BotaoComboEdit3, &QToolButton::clicked, this,
            ui::reporting([this] { botaoNivelRelatorio(); }));
    // Clearing the box by hand also clears the chosen level, so the report cannot run for a level
    // no longer shown. Qt emits textEdited for the user's edits and not for setText, so
    // EscolheNivelRelatorio does not call back into this.
    connect(ui->ComboEdit3, &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (texto.trimmed().isEmpty())
            EscolheNivelRelatorio(0, {});
    });
    connect(ui->BitBtn1, &QPushButton::clicked, this, ui::reporting([this] { BitBtn1Click(); }));
    FormCreate();
}

// Defaulted here, where the generated form header makes the Ui class complete, as deleting it
// through a unique_ptr requires.
TFormRequisitoNivelCursoPG::~TFormRequisitoNivelCursoPG() = default;

// The query is made the active dataset and opened before the base step runs, because the form's
// state is taken from it.
void TFormRequisitoNivelCursoPG::FormCreate()
{
    SetDataSetAtivo(&QueryRequisitoNivelCursoPG);
    QueryRequisitoNivelCursoPG.open();
    SetIDENTIFICACAO(QStringLiteral("pg0027"));
    TFormAncestral::FormCreate();
}

// Calls the base FormCreate and not this class's own, so returning to the window refreshes its
// state without opening the query again.
void TFormRequisitoNivelCursoPG::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryRequisitoNivelCursoPG);
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
    // The state follows the query's, as at creation.
    TFormAncestral::FormCreate();
}

void TFormRequisitoNivelCursoPG::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool inclusao = estado == EstadoForm::Inclusao;
    const bool edicao = estado == EstadoForm::Edicao;
    // True while editing a validity that has no end date yet. The test on the edit state comes
    // first, so the field is not read in the other states.
    const bool aberto = edicao && QueryRequisitoNivelCursoPG.field(kFim).isNull();
    // The level, the requirement and the periods can be picked for a new row but not changed on a
    // stored one; level and requirement are also part of its key.
    for (QWidget* w :
         {static_cast<QWidget*>(ui->EditNivel), static_cast<QWidget*>(ui->BotaoNivel),
          static_cast<QWidget*>(ui->EditRequisito), static_cast<QWidget*>(ui->BotaoRequisito),
          static_cast<QWidget*>(ui->BotaoPeriodoInicio),
          static_cast<QWidget*>(ui->BotaoPeriodoFim)})
        w->setEnabled(inclusao);
    ui->EditDataInicio->setEnabled(inclusao || edicao);
    // Once a validity has an end date, its end and value are locked, and an edit can change just
    // the start date and the description. A row ended on 29/02/2024, for instance, keeps its
    // value.
    ui->EditDataFim->setEnabled(inclusao || aberto);
    ui->EditValor->setEnabled(inclusao || aberto);
    ui->EditDescricao->setEnabled(inclusao || edicao);
    // The grid is disabled during an insertion or edit, so the user cannot move to another row
    // through it.
    ui->DBGrid1->setEnabled(estado == EstadoForm::Navegando);
}

// Tells the level and requirement pickers whether they may write. An insert or edit under way is
// accepted, and an empty query starts an inclusion; with rows present and none being edited the
// answer is false and the choice is dropped.
bool TFormRequisitoNivelCursoPG::garanteEdicao()
{
    db::QueryDataSet& q = QueryRequisitoNivelCursoPG;
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
        return true;
    // With no requirement stored at all, choosing starts the first one.
    if (q.isEmpty()) {
        Inclusao();
        return true;
    }
    return false;
}

// Sets the code, which is stored and which the check demands, and the name, which the bound edit
// and the grid show. Setting one without the other would make the screen disagree with the saved
// row.
void TFormRequisitoNivelCursoPG::EscolheNivel(qlonglong codigo, const QString& nome)
{
    if (!garanteEdicao())
        return;
    QueryRequisitoNivelCursoPG.field(kNivel).setValue(codigo);
    QueryRequisitoNivelCursoPG.field(kNomeNivel).setValue(nome);
}

void TFormRequisitoNivelCursoPG::EscolheRequisito(qlonglong codigo, const QString& nome)
{
    if (!garanteEdicao())
        return;
    QueryRequisitoNivelCursoPG.field(kRequisito).setValue(codigo);
    QueryRequisitoNivelCursoPG.field(kNomeRequisito).setValue(nome);
}

// Unlike the level and requirement choices, this does not start an inclusion: outside an insert or
// edit the choice is ignored. The text goes straight to the edit because no field of the query
// holds it.
void TFormRequisitoNivelCursoPG::EscolhePeriodoInicio(qlonglong codigo, const QString& texto)
{
    if (!emEdicao(&QueryRequisitoNivelCursoPG))
        return;
    QueryRequisitoNivelCursoPG.field(kPeriodoInicio).setValue(codigo);
    ui->EditPeriodoInicio->setText(texto);
}

void TFormRequisitoNivelCursoPG::EscolhePeriodoFim(qlonglong codigo, const QString& texto)
{
    if (!emEdicao(&QueryRequisitoNivelCursoPG))
        return;
    QueryRequisitoNivelCursoPG.field(kPeriodoFim).setValue(codigo);
    ui->EditPeriodoFim->setText(texto);
}

void TFormRequisitoNivelCursoPG::botaoNivel()
{
    localiza::TLocalizaBDDialog& d = *m_localizaNivel;
    d.Escolhe([&](db::DataSet& q) {
        EscolheNivel(q.field(kNivel).asInteger(), q.field(kNomeNivel).asString());
    });
}

void TFormRequisitoNivelCursoPG::botaoRequisito()
{
    localiza::TLocalizaBDDialog& d = *m_localizaRequisito;
    d.Escolhe([&](db::DataSet& q) {
        EscolheRequisito(q.field(kRequisito).asInteger(), q.field(kNomeRequisito).asString());
    });
}

void TFormRequisitoNivelCursoPG::botaoPeriodoInicio()
{
    localiza::TLocalizaBDDialog& d = *m_localizaPeriodo;
    // The dialog is shared with the end period, whose restriction stays in it after use. Without
    // this clearing, the start picker would still list just the periods above an earlier start.
    d.StrRestricaoParaClausulaWhere.clear();
    d.Escolhe([&](db::DataSet& q) {
        EscolhePeriodoInicio(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                             q.field(QStringLiteral("Periodo")).asString());
    });
}

// The end period must follow the start period by code: with start code 120 the restriction becomes
// "PL.CodPeriodoLetivo > 120", so 120 itself is not offered. With no start there is nothing to
// compare with, and the picker does not open.
void TFormRequisitoNivelCursoPG::botaoPeriodoFim()
{
    const db::Field inicio = QueryRequisitoNivelCursoPG.field(kPeriodoInicio);
    if (inicio.isNull()) {
        msg().warning(QStringLiteral("Periodo de início deve estar preenchido!"));
        return;
    }
    localiza::TLocalizaBDDialog& d = *m_localizaPeriodo;
    // A number the program holds, not typed text.
    d.StrRestricaoParaClausulaWhere =
        QStringLiteral("PL.CodPeriodoLetivo > %1").arg(inicio.asInteger());
    d.Escolhe([&](db::DataSet& q) {
        EscolhePeriodoFim(q.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                          q.field(QStringLiteral("Periodo")).asString());
    });
}

void TFormRequisitoNivelCursoPG::botaoNivelRelatorio()
{
    localiza::TLocalizaBDDialog& d = *m_localizaNivel2;
    d.Escolhe([&](db::DataSet& q) {
        EscolheNivelRelatorio(q.field(kNivel).asInteger(), q.field(kNomeNivel).asString());
    });
}

// Code 0 with an empty name means no level chosen, which BitBtn1Click tests. The text is set when
// it differs, so a box that already shows the name is left untouched, and one holding just blanks
// is emptied.
void TFormRequisitoNivelCursoPG::EscolheNivelRelatorio(qlonglong codigo, const QString& nome)
{
    m_nivelRelatorio = codigo;
    m_nomeNivelRelatorio = nome;
    if (ui->ComboEdit3->text() != nome)
        ui->ComboEdit3->setText(nome);
}

// Turns a stored period code into its display text, such as "2024/1 - Semestre". A null code
// returns empty text without a query, and so does a code that finds no period. The LEFT JOIN keeps
// a period whose type is missing; its text then ends after the dash.
QString TFormRequisitoNivelCursoPG::textoPeriodo(const QVariant& codigo) const
{
    if (codigo.isNull() || !codigo.isValid())
        return {};
    const db::RowSet rs = db::select(
        Conexao(),
        QStringLiteral("SELECT PL.AnoPeriodo, PL.OrdemPeriodo, TP.DenominacaoTipoPeriodo FROM "
                       "PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON (PL.CodTipoPeriodo = "
                       "TP.CodTipoPeriodo) WHERE PL.CodPeriodoLetivo = :Codigo"),
        {{QStringLiteral("Codigo"), codigo}});
    if (rs.isEmpty())
        return {};
    return QStringLiteral("%1/%2 - %3")
        .arg(rs.integer(0, QStringLiteral("AnoPeriodo")))
        .arg(rs.integer(0, QStringLiteral("OrdemPeriodo")))
        .arg(rs.text(0, QStringLiteral("DenominacaoTipoPeriodo")).trimmed());
}

// With the query closed or empty there is no current row to read, so both texts are blanked.
// Otherwise each non-null code costs one select every time the row changes.
void TFormRequisitoNivelCursoPG::mostraPeriodos()
{
    db::QueryDataSet& q = QueryRequisitoNivelCursoPG;
    const bool comRegistro = q.isActive() && !q.isEmpty();
    ui->EditPeriodoInicio->setText(comRegistro ? textoPeriodo(q.field(kPeriodoInicio).value())
                                               : QString());
    ui->EditPeriodoFim->setText(comRegistro ? textoPeriodo(q.field(kPeriodoFim).value())
                                            : QString());
}

// Each refusal shows its own message and throws Abort; the method returns true or does not return.
// A validity that must be ended is not written here but left in m_vigenciaEncerrada for
// QueryBeforePost.
bool TFormRequisitoNivelCursoPG::PassouConsistenciaAntesSalvamento(QWidget*&, QString&)
{
    db::DataSet& q = QueryRequisitoNivelCursoPG;
    // Drops what an earlier check held. The member is set again after the user agrees, so a
    // refusal or a Cancel below leaves nothing for the post to end.
    m_vigenciaEncerrada.reset();
    const struct
    {
        const QString& campo;
        const char* texto;
    } obrigatorios[] = {{kNivel, "O campo ''Nível'' deve ser preenchido."},
                        {kRequisito, "O campo ''Requisito'' deve ser preenchido."},
                        {kInicio, "O campo ''Data de Início'' deve ser preenchido."},
                        {kValor, "O campo ''Valor'' deve ser preenchido."},
                        {kPeriodoInicio, "O campo ''Periodo Início'' deve ser preenchido."}};
    // The first empty field in the list's order stops the save, so the user sees one message at a
    // time, starting with the level.
    for (const auto& o : obrigatorios)
        if (q.field(o.campo).isNull()) {
            msg().warning(QString::fromUtf8(o.texto));
            throw db::Abort();
        }
    const QDateTime inicio = q.field(kInicio).asDateTime();
    // A missing end date becomes an invalid QDateTime, which the tests below read as open-ended. A
    // validity may start and end on the same instant, since just an earlier end is refused.
    const QDateTime fim = q.field(kFim).isNull() ? QDateTime() : q.field(kFim).asDateTime();
    if (fim.isValid() && fim < inicio) {
        msg().error(QStringLiteral("A Data de Início não pode ser maior que a Data de Fim."));
        throw db::Abort();
    }
    const bool inclusao = q.state() == db::DataSetState::Insert;
    const QSqlDatabase base = q.database();
    // These parameters serve both the duplicate count and the search for a validity in force; the
    // end date joins them later, when the second query needs it.
    db::Params chave = {{QStringLiteral("Nivel"), q.field(kNivel).asInteger()},
                        {QStringLiteral("Requisito"), q.field(kRequisito).asInteger()},
                        {QStringLiteral("DataInicio"), inicio}};
    // An inclusion with the same level, requirement and start is refused before the overlap
    // search. There an equal start would pass the "earlier than" test, and the stored row would be
    // offered an end before its own beginning.
    if (inclusao &&
        db::selectValue(base,
                        QStringLiteral("SELECT COUNT(*) FROM REQUISITONIVELCURSOPG WHERE "
                                       "CodNivelCursoPG = :Nivel AND CodRequisitoTitulo = "
                                       ":Requisito AND ") +
                            db::Dialect::of(base).sameInstant(QStringLiteral("DataInicio"),
                                                              QStringLiteral(":DataInicio")),
                        chave)
                .toInt() > 0) {
        msg().error(
            QStringLiteral("Já existe um registro igual ao que você está tentando inserir."));
        throw db::Abort();
    }

    // The validity in force that the new one meets; the latest comes first.
    QString sql = QStringLiteral("SELECT CodNivelCursoPG, CodRequisitoTitulo, NrSeqRequisito, "
                                 "DataInicio, DataFim FROM REQUISITONIVELCURSOPG WHERE "
                                 "CodNivelCursoPG = :Nivel AND CodRequisitoTitulo = :Requisito "
                                 "AND (DataFim IS NULL OR DataFim >= :DataInicio)");
    // With an end date, a stored validity that starts on or after that end does not meet the new
    // one. For a new validity from 01/01/2024 to 01/03/2024, a stored one starting on 01/03/2024
    // is left out. Without an end date, later ones count too.
    if (fim.isValid()) {
        sql += QStringLiteral(" AND DataInicio < :DataFim");
        chave.insert(QStringLiteral("DataFim"), fim);
    }
    sql += QStringLiteral(" ORDER BY DataInicio DESC");
    auto vigente = std::make_unique<db::QueryDataSet>(base, sql);
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        vigente->setParam(it.key(), it.value());
    vigente->open();
    // Nothing overlaps, so the save goes on and the before-post event finds no validity to end.
    if (vigente->isEmpty())
        return true;
    const QDateTime existente = vigente->field(kInicio).asDateTime();
    // Just the latest overlapping validity is compared. If it starts on 01/01/2020, a new one from
    // 01/06/2019 is refused, because ending the stored one the day before would put its end ahead
    // of its start; a new one from 01/03/2024 goes on to the question.
    if (inicio < existente) {
        msg().error(QStringLiteral("Já existe um registro com vigência nesta data."));
        throw db::Abort();
    }
    if (msg().show(ui::MessageKind::Question,
                   QStringLiteral("Já existe cadastro para esse requisito.\nA data de fim do "
                                  "registro existente será alterada."),
                   QMessageBox::Ok | QMessageBox::Cancel, {}, QMessageBox::Ok) != QMessageBox::Ok)
        throw db::Abort();
    // The open dataset itself is kept, not just its key, because the post compares the row with
    // the values read here. This is why the query selects the three key columns and both dates.
    m_vigenciaEncerrada = std::move(vigente);
    return true;
}

void TFormRequisitoNivelCursoPG::QueryBeforePost(db::DataSet& q)
{
    // Kept until the next check: a save started over (a duplicate key met)
    // ends it again.
    if (!m_vigenciaEncerrada)
        return;
    // The validity as the check read it: one another desk changed or ended
    // since is refused, told by the person's act (a new requirement is an
    // inclusion), as it runs before the post, outside the frame's rewording.
    // The day before, computed here: the engines' date arithmetic differs.
    const db::UpdateKind ato =
        q.state() == db::DataSetState::Insert ? db::UpdateKind::Insert : db::UpdateKind::Modify;
    try {
        // The time of day is dropped before stepping back: a start on 01/03/2024 at any hour ends
        // the older validity on 29/02/2024 at 00:00. The three key columns identify the row being
        // written.
        const db::RowWrite w = m_vigenciaEncerrada->writeAsRead(
            kTabela, {kNivel, kRequisito, kSeq},
            {{kFim, QDateTime(q.field(kInicio).asDateTime().date().addDays(-1), QTime(0, 0)),
              true}});
        db::writeOrHold(q.database(), kTabela, w);
    } catch (const db::DbError& e) {
        throw frame::RecusaPeloAto(e, ato);
    }
}

void TFormRequisitoNivelCursoPG::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    // A new row or a changed start date may no longer fit the order the query was read in, by
    // level name and latest start.
    ReordenaDataSet(&QueryRequisitoNivelCursoPG);
}

// The report uses the level chosen in the report box, not the one of the current row. A level
// without data gets a message in place of an empty preview, and a preview handler, when set, is
// passed on before Preview runs.
void TFormRequisitoNivelCursoPG::BitBtn1Click()
{
    if (m_nivelRelatorio == 0) {
        msg().information(QStringLiteral("Selecione um Nível primeiro"));
        return;
    }
    TQRRequisitosPorNivel relatorio(Conexao());
    relatorio.CarregaLogotipoOrgao(-1);
    if (!relatorio.InicializaRelatorio(m_nivelRelatorio, m_nomeNivelRelatorio)) {
        msg().information(QStringLiteral("Não há dados para esta consulta!"));
        return;
    }
    if (OnPreviewRelatorio)
        relatorio.OnPreview = OnPreviewRelatorio;
    relatorio.Preview();
}

// Refuses to close while a visible window named FormPreview exists. That test comes before the
// base class's own closing step, so the base is not consulted while a preview is open.
bool TFormRequisitoNivelCursoPG::FormCloseQuery()
{
    // The preview opens as a window of its own or inside the main window.
    QWidgetList janelas = QApplication::topLevelWidgets();
    // Widgets inside the MDI area are not top-level, so they are added separately. The area may be
    // absent, and a subwindow may have no widget, hence the null test in the loop.
    if (const QMdiArea* area = contexto().barra ? contexto().barra->mdiArea() : nullptr)
        for (QMdiSubWindow* sub : area->subWindowList())
            janelas << sub->widget();
    for (const QWidget* w : janelas)
        if (w && w->isVisible() && w->objectName() == QLatin1String("FormPreview")) {
            msg().information(
                QStringLiteral("Feche o relatório antes de fechar a janela de parâmetros!"));
            return false;
        }
    return TFormAncestral::FormCloseQuery();
}

// The row being edited is cancelled first, then the cached changes are discarded, and the query is
// closed last, so nothing pending is left in it.
void TFormRequisitoNivelCursoPG::FormClose()
{
    TFormAncestral::FormClose();
    // What was typed was given up at the closing question.
    db::QueryDataSet& q = QueryRequisitoNivelCursoPG;
    if (emEdicao(&q))
        q.cancel();
    q.cancelUpdates();
    q.close();
}

} // namespace cursos
