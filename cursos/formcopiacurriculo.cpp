/*
 * Lets the user pick a source curriculum, a target curriculum and a teaching period, and lists the
 * source's activities in a read-only grid. Each search button opens a lookup dialog, and a
 * confirmed choice goes to the matching Escolhe method, which shows the name and keeps the codes
 * in the public fields. Only the source choice reruns the grid's query, with the course and
 * curriculum codes as its two parameters. The constructor describes the columns and builds the
 * dialogs before it opens that query for the first time.
 */
#include "cursos/formcopiacurriculo.h"

#include "components/localiza/localizabd.h"
#include "cursos/camposcurso.h"
#include "cursos/localizacurriculo.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formcopiacurriculo.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace cursos {

namespace {

// The same text names the placeholder in kSqlCurriculo and the column that escolheCurriculo reads
// from the chosen row, so a statement given to that search has to return a column of this name.
const QString kCodCurriculoPG = QStringLiteral("CodCurriculoPG");

// One row per prerequisite component of each activity of the curriculum; an
// activity without prerequisites gives one row with none.
const char* const kSqlCurriculo =
    "SELECT AE.NomeAtividadeEnsino AS Atividades, C.DenominacaoCarater AS Carater, "
    "AE1.NomeAtividadeEnsino AS PreRequisito, CAST('Sim' AS VARCHAR(3)) AS Copiar "
    "FROM CURRICULOPG CPG "
    "JOIN ATIVIDADECURRICULARPG AC ON (AC.CodCurso = CPG.CodCurso AND "
    "AC.CodCurriculoPG = CPG.CodCurriculoPG) "
    "JOIN ATIVIDADEENSINO AE ON (AE.CodAtividadeEnsino = AC.CodAtividadeEnsino) "
    "LEFT JOIN GRUPOPREREQPG GPR ON (GPR.CodAtividadeEnsino = AC.CodAtividadeEnsino AND "
    "GPR.PeriodoLetivoInicio = AC.PeriodoLetivoInicio) "
    "LEFT JOIN COMPONENTEGRUPOPREREQPG CGPR ON (CGPR.CodAtividadeEnsino = "
    "GPR.CodAtividadeEnsino AND CGPR.PeriodoLetivoInicio = GPR.PeriodoLetivoInicio AND "
    "CGPR.CodGrupoPreRequisitoPG = GPR.CodGrupoPreRequisitoPG) "
    "LEFT JOIN ATIVIDADEENSINO AE1 ON (AE1.CodAtividadeEnsino = CGPR.CodAtivPreReq) "
    "JOIN CARATER C ON (C.CodCarater = AC.CodCarater) "
    "WHERE CPG.CodCurso = :CodCurso AND CPG.CodCurriculoPG = :CodCurriculoPG "
    "ORDER BY AE.NomeAtividadeEnsino, AC.PeriodoLetivoInicio, GPR.CodGrupoPreRequisitoPG, "
    "CGPR.CodComponentePreReqPG";

} // namespace

TFormCopiaCurriculo::TFormCopiaCurriculo(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormCopiaCurriculo>()),
      QueryCurriculo(Conexao(), QLatin1String(kSqlCurriculo))
{
    setObjectName(QStringLiteral("FormCopiaCurriculo"));
    setWindowTitle(QStringLiteral("Cópia Estrutura Curricular"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);
    resize(620, 420);

    // The names have to match the column aliases in kSqlCurriculo, because each field is tied to
    // its column by name alone.
    const struct
    {
        const char* nome;
        int tamanho;
    } colunas[] = {{"Atividades", 72}, {"Carater", 20}, {"PreRequisito", 72}, {"Copiar", 3}};
    for (const auto& c : colunas) {
        db::FieldDef f;
        f.name = QLatin1String(c.nome);
        // PostgreSQL hands the names back in lower case.
        f.displayLabel = f.name;
        f.size = c.tamanho;
        f.readOnly = true;
        // Long columns are cut to 30 and the others get two extra characters: 72 gives 30, 20
        // gives 22 and 3 gives 5.
        f.displayWidth = c.tamanho > 20 ? 30 : c.tamanho + 2;
        QueryCurriculo.addField(f);
    }
    m_fonte = new ui::DataSource(&QueryCurriculo, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceCurriculo"));
    m_fonte->setAutoEdit(false);
    ui->DBGrid1->setDataSource(m_fonte);

    const QSqlDatabase base = Conexao();
    // The unique_ptr owns the dialog although this window is passed to it as well. Members are
    // destroyed before the QWidget base deletes its children, so the dialog is gone by then and is
    // not deleted twice.
    m_localizaCurriculo =
        std::make_unique<localiza::TLocalizaBDDialog>(base, DefinicaoLocalizaCurriculo(), this);
    m_localizaCurriculo->setObjectName(QStringLiteral("LocalizaCurriculo"));
    m_localizaPeriodo =
        std::make_unique<localiza::TLocalizaBDDialog>(base, DefinicaoLocalizaPeriodoLetivo(), this);
    m_localizaPeriodo->setObjectName(QStringLiteral("LocalizaPeriodo"));

    // Runs each click handler inside ui::reportErrors, since Qt does not support exceptions that
    // leave a slot and a search can fail in the database. The handler is captured by value because
    // the temporary lambda is gone when the click comes.
    const auto passo = [](auto f) { return [f] { ui::reportErrors(f); }; };
    connect(ui->EditCurriculoOrigemBotao, &QToolButton::clicked, this,
            passo([this] { EditCurriculoOrigemButtonClick(); }));
    connect(ui->EditCurriculoDestinoBotao, &QToolButton::clicked, this,
            passo([this] { EditCurriculoDestinoButtonClick(); }));
    connect(ui->EditPeriodoBotao, &QToolButton::clicked, this,
            passo([this] { EditPeriodoButtonClick(); }));
    // Comes last because it opens the query, which needs the fields added above. Called from a
    // constructor, it runs this class's version even if a class is derived from it.
    FormCreate();
}

// Defined here, where the generated Ui class and the dialog are complete types; the header only
// declares them, and unique_ptr needs the full type to delete them.
TFormCopiaCurriculo::~TFormCopiaCurriculo() = default;

void TFormCopiaCurriculo::FormCreate()
{
    SetDataSetAtivo(&QueryCurriculo);
    // During construction both codes are still 0, so the first opening gives the grid its columns
    // before a source has been chosen.
    QueryCurriculo.setParam(kCodCurso, CodCursoOrigem);
    QueryCurriculo.setParam(kCodCurriculoPG, CodCurriculoOrigem);
    QueryCurriculo.open();
    SetIDENTIFICACAO(QStringLiteral("pg0155"));
    TFormAncestral::FormCreate();
}

void TFormCopiaCurriculo::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryCurriculo);
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
    TFormAncestral::FormCreate();
}

void TFormCopiaCurriculo::FormClose()
{
    TFormAncestral::FormClose();
    QueryCurriculo.close();
}

void TFormCopiaCurriculo::AlteraEstadoForm(EstadoForm estado)
{
    // The ancestor goes first so that the button set given below is the one that stands.
    TFormAncestral::AlteraEstadoForm(estado);
    // Whatever the rights: the window creates, changes and deletes no record.
    Estado_dos_Botoes({.salvar = Botao::Liga, .localizar = Botao::Liga});
}

void TFormCopiaCurriculo::Localiza()
{
    EditCurriculoOrigemButtonClick();
}

// One dialog serves both curriculum searches, so the statement is set on each call; otherwise a
// target search would still run the source's statement. The three outputs are filled from the
// chosen row, and callers use them only when the result is true.
bool TFormCopiaCurriculo::escolheCurriculo(const QStringList& sql, qlonglong& curso,
                                           qlonglong& curriculo, QString& nome)
{
    localiza::TLocalizaBDDialog& d = *m_localizaCurriculo;
    d.SQL = sql;
    return d.Escolhe([&](db::DataSet& q) {
        curso = q.field(kCodCurso).asInteger();
        curriculo = q.field(kCodCurriculoPG).asInteger();
        nome = q.field(QStringLiteral("NomeCurriculo")).asString();
    });
}

// The join yields one row per activity, so without DISTINCT a curriculum with twelve activities
// would be listed twelve times.
void TFormCopiaCurriculo::EditCurriculoOrigemButtonClick()
{
    // Only curricula with at least one activity.
    const QStringList sql = {
        QStringLiteral("SELECT DISTINCT CPG.NomeCurriculo, CPG.CodCurriculoPG, CPG.CodCurso"),
        QStringLiteral("FROM CURRICULOPG CPG JOIN ATIVIDADECURRICULARPG AC ON (AC.CodCurso = "
                       "CPG.CodCurso AND AC.CodCurriculoPG = CPG.CodCurriculoPG) JOIN "
                       "ATIVIDADEENSINO AE ON (AE.CodAtividadeEnsino = AC.CodAtividadeEnsino)"),
        QStringLiteral("ORDER BY CPG.NomeCurriculo")};
    qlonglong curso = 0;
    qlonglong curriculo = 0;
    QString nome;
    if (escolheCurriculo(sql, curso, curriculo, nome))
        EscolheOrigem(curso, curriculo, nome);
}

void TFormCopiaCurriculo::EditCurriculoDestinoButtonClick()
{
    qlonglong curso = 0;
    qlonglong curriculo = 0;
    QString nome;
    if (escolheCurriculo(DefinicaoLocalizaCurriculo().SQL, curso, curriculo, nome))
        EscolheDestino(curso, curriculo, nome);
}

void TFormCopiaCurriculo::EditPeriodoButtonClick()
{
    qlonglong codigo = 0;
    QString texto;
    if (EscolhePeriodoLetivo(*m_localizaPeriodo, codigo, texto))
        EscolhePeriodo(codigo, texto);
}

void TFormCopiaCurriculo::EscolheOrigem(qlonglong codCurso, qlonglong codCurriculoPG,
                                        const QString& nome)
{
    ui->EditCurriculoOrigem->setText(nome);
    CodCursoOrigem = codCurso;
    CodCurriculoOrigem = codCurriculoPG;
    // The rows on show belong to the previous source, so the query is closed, given the new pair
    // of codes and opened again. Both are set together because the statement filters on course and
    // curriculum at once.
    QueryCurriculo.close();
    QueryCurriculo.setParam(kCodCurso, codCurso);
    QueryCurriculo.setParam(kCodCurriculoPG, codCurriculoPG);
    QueryCurriculo.open();
}

void TFormCopiaCurriculo::EscolheDestino(qlonglong codCurso, qlonglong codCurriculoPG,
                                         const QString& nome)
{
    ui->EditCurriculoDestino->setText(nome);
    CodCursoDestino = codCurso;
    CodCurriculoDestino = codCurriculoPG;
}

void TFormCopiaCurriculo::EscolhePeriodo(qlonglong codigo, const QString& texto)
{
    ui->EditPeriodo->setText(texto);
    CodPeriodoLetivo = codigo;
}

} // namespace cursos
