/*
 * Maintains the table of school periods: a grid with fields above it for year, order, periodicity
 * and number of weeks. The year box and the periodicity buttons are not bound to the data source,
 * so mostraRegistro copies the record to them, and anoDigitado and periodicidadeEscolhida copy the
 * user's input back while a row is being inserted. The flag m_mostrando separates the two
 * directions: while it is set, changes to the controls do not reach the record. Saving confirms
 * the pending edit, runs the consistency checks, which also fill in the period type, and then goes
 * to the base class; the row's code is computed just before the post.
 */
#include "cursos/formperiodo.h"

#include "frame/controles.h"
#include "frame/dados.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "ui_formperiodo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace cursos {

namespace {

const QString kTabelaPeriodo = QStringLiteral("PERIODOLETIVO");
const QString kCodigo = QStringLiteral("CodPeriodoLetivo");
const QString kSemanas = QStringLiteral("NrSemanas");
const QString kAno = QStringLiteral("AnoPeriodo");
const QString kSigla = QStringLiteral("SiglaPeriodo");
const QString kOrdem = QStringLiteral("OrdemPeriodo");
const QString kPeriodicidade = QStringLiteral("Periodicidade");
const QString kEspecial = QStringLiteral("IndicadorPeriodoEspecial");
const QString kTipo = QStringLiteral("CodTipoPeriodo");
const QString kCorrente = QStringLiteral("IndicadorPeriodoCorrente");

// The letters in the order of the periodicity buttons.
const QString kLetras = QStringLiteral("ASQTBM");

// Builds a field definition for the query. The label and visibility have defaults, so a hidden
// column passes an empty label and false.
db::FieldDef campoPeriodo(const QString& nome, db::FieldType tipo, const QString& rotulo = {},
                          bool visivel = true)
{
    db::FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.displayLabel = rotulo;
    f.visible = visivel;
    return f;
}

using ui::msg;

} // namespace

// Sets up the controls, then the query's fields, update statements and events, then the signal
// connections. FormCreate comes last because it shows the record and so needs all of these in
// place; called from a constructor, it runs this class's version, not one of a further derived
// class.
TFormPeriodo::TFormPeriodo(const frame::Contexto& contexto, QWidget* parent)
    : TFormCadastroAncestral(contexto, parent), ui(std::make_unique<Ui::TFormPeriodo>())
{
    setObjectName(QStringLiteral("FormPeriodo"));
    setWindowTitle(QStringLiteral("Período Letivo"));
    setMinimumSize(338, 338);
    auto* campos = new QWidget(Campos());
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(Campos());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    Query.setSql(QStringLiteral("SELECT CodPeriodoLetivo, NrSemanas, AnoPeriodo, SiglaPeriodo, "
                                "OrdemPeriodo, IndicadorPeriodoEspecial, CodTipoPeriodo, "
                                "IndicadorPeriodoCorrente FROM PERIODOLETIVO "
                                "ORDER BY AnoPeriodo DESC, OrdemPeriodo DESC"));
    Query.addField(campoPeriodo(kCodigo, db::FieldType::Integer, {}, false));
    Query.addField(campoPeriodo(kSemanas, db::FieldType::Integer, QStringLiteral("Nr Semanas")));
    Query.addField(campoPeriodo(kAno, db::FieldType::Integer, QStringLiteral("Ano")));
    Query.addField(campoPeriodo(kSigla, db::FieldType::String, {}, false));
    Query.addField(campoPeriodo(kOrdem, db::FieldType::Integer, QStringLiteral("Ordem")));
    // Not a column of the SELECT: its text is worked out from SiglaPeriodo in calcFields, so it is
    // also left out of the update columns below. The size of 13 fits the longest name,
    // "Quadrimestral".
    db::FieldDef periodicidade = campoPeriodo(kPeriodicidade, db::FieldType::String);
    periodicidade.kind = db::FieldKind::Calculated;
    periodicidade.size = 13;
    Query.addField(periodicidade);
    Query.addField(campoPeriodo(kEspecial, db::FieldType::String, {}, false));
    Query.addField(campoPeriodo(kTipo, db::FieldType::Integer, {}, false));
    Query.addField(campoPeriodo(kCorrente, db::FieldType::String, {}, false));
    Query.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(Query.database()), kTabelaPeriodo, {kCodigo},
                                {kSemanas, kAno, kSigla, kOrdem, kEspecial, kTipo, kCorrente}));
    Query.setKeyFields(kCodigo);
    Query.events().calcFields = [](db::DataSet& q) {
        q.field(kPeriodicidade).setValue(Periodicidade(q.field(kSigla).asString()));
    };
    Query.events().afterInsert = [this](db::DataSet& q) { QueryAfterInsert(q); };
    Query.events().beforePost = [this](db::DataSet& q) { QueryBeforePost(q); };
    // Moving to another row, opening, cancelling and posting can all change what the unbound
    // controls should show, so the four events share one refresh.
    const auto mostra = [this](db::DataSet&) { mostraRegistro(); };
    Query.events().afterScroll = mostra;
    Query.events().afterOpen = mostra;
    Query.events().afterCancel = mostra;
    Query.events().afterPost = mostra;

    ui->DBEdit2->setDataSource(DataSource);
    ui->DBEdit2->setDataField(kOrdem);
    ui->DBEdit7->setDataSource(DataSource);
    ui->DBEdit7->setDataField(kSemanas);
    // The year is carried to the record by hand, on selection as well as on typing. Errors raised
    // on the way are reported here instead of leaving the Qt slot as exceptions.
    connect(ui->DBEdit1, &QComboBox::currentTextChanged, this,
            [this](const QString& texto) { ui::reportErrors([&] { anoDigitado(texto); }); });
    for (QRadioButton* b : ui->rgPeriodicidade->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            // Choosing another button emits toggled twice, once for the button released and once
            // for the one pressed; the released one is ignored.
            if (marcado)
                ui::reportErrors([this] { periodicidadeEscolhida(); });
        });
    FormCreate();
}

// Defined here, where the generated Ui::TFormPeriodo is a complete type, as deleting the object
// that ui owns requires.
TFormPeriodo::~TFormPeriodo() = default;

// Turns a periodicity letter into its name by position: the names must stay in the order of
// kLetras. "T" is at index 3 and gives "Trimestral"; an unknown letter gives an empty text.
QString TFormPeriodo::Periodicidade(const QString& letra)
{
    static const char* const nomes[] = {"Anual",      "Semestral", "Quadrimestral",
                                        "Trimestral", "Bimestral", "Mensal"};
    // The length is tested first because indexOf finds an empty text at 0, which would read as
    // "Anual", and would also find a run such as "SQ".
    const auto i = letra.size() == 1 ? kLetras.indexOf(letra) : -1;
    return i < 0 ? QString() : QString::fromLatin1(nomes[i]);
}

void TFormPeriodo::FormCreate()
{
    TFormCadastroAncestral::FormCreate();
    SetIDENTIFICACAO(QStringLiteral("pg0007"));
    mostraRegistro();
}

void TFormPeriodo::showEvent(QShowEvent* event)
{
    TFormCadastroAncestral::showEvent(event);
    // The sizing is done at the first showing; later ones keep whatever size the user has given
    // the window.
    if (m_dimensionada)
        return;
    m_dimensionada = true;
    // The fields take their whole height above the grid, and the window is
    // taller than the other small tables' for the periodicity's rows.
    if (auto* caixa = findChild<QScrollArea*>(QStringLiteral("ScrollBox"));
        caixa && caixa->widget())
        caixa->setMinimumHeight(caixa->widget()->minimumSizeHint().height() + 4);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->resize(400, 480);
}

void TFormPeriodo::FormActivate()
{
    TFormCadastroAncestral::FormActivate();
    Escreve_na_TitleBar(QStringLiteral(" - ") + windowTitle());
}

// Year, order and periodicity identify a period and go into its code, so they are open during
// insertion but not in editing, where the weeks can still be changed. The grid and the locator
// work just while browsing, so they cannot move to another row in the middle of a change.
void TFormPeriodo::AlteraEstadoForm(EstadoForm estado)
{
    TFormCadastroAncestral::AlteraEstadoForm(estado);
    const bool inclusao = estado == EstadoForm::Inclusao;
    ui->DBEdit1->setEnabled(inclusao);
    ui->DBEdit2->setEnabled(inclusao);
    ui->rgPeriodicidade->setEnabled(inclusao);
    ui->DBEdit7->setEnabled(estado == EstadoForm::Inclusao || estado == EstadoForm::Edicao);
    Grid()->setEnabled(estado == EstadoForm::Navegando);
    EditLocalizador()->setEnabled(estado == EstadoForm::Navegando);
}

QString TFormPeriodo::letraEscolhida() const
{
    // Same order as kLetras: the index of the checked button picks the letter, so the fourth,
    // RadioTrimestral, gives "T". With none checked the result is empty.
    const QList<QRadioButton*> botoes = {ui->RadioAnual,         ui->RadioSemestral,
                                         ui->RadioQuadrimestral, ui->RadioTrimestral,
                                         ui->RadioBimestral,     ui->RadioMensal};
    for (int i = 0; i < botoes.size(); ++i)
        if (botoes[i]->isChecked())
            return kLetras.mid(i, 1);
    return {};
}

// Copies the current record to the year box and the periodicity buttons. With no row to show, both
// are left blank.
void TFormPeriodo::mostraRegistro()
{
    // Setting the controls below emits their change signals; the flag makes the handlers ignore
    // them and stops this method from entering itself again.
    if (m_mostrando)
        return;
    m_mostrando = true;
    const bool ativo = Query.isActive() && !Query.isEmpty();
    const QVariant ano =
        ativo || Query.state() == db::DataSetState::Insert ? Query.field(kAno).value() : QVariant();
    // During insertion the box holds the list of years made by QueryAfterInsert and perhaps a year
    // being typed; clearing it would lose both.
    if (Query.state() != db::DataSetState::Insert) {
        ui->DBEdit1->clear();
        ui->DBEdit1->setEditText(ano.isNull() ? QString() : ano.toString());
    }
    const QString letra = ativo || Query.state() == db::DataSetState::Insert
                              ? Query.field(kSigla).asString()
                              : QString();
    const QList<QRadioButton*> botoes = {ui->RadioAnual,         ui->RadioSemestral,
                                         ui->RadioQuadrimestral, ui->RadioTrimestral,
                                         ui->RadioBimestral,     ui->RadioMensal};
    const auto i = letra.size() == 1 ? kLetras.indexOf(letra) : -1;
    // An exclusive group does not let its checked button be unchecked directly, so exclusivity is
    // lifted while the buttons are set. Without this, a record with no valid letter would keep
    // showing the previous one's periodicity.
    for (QRadioButton* b : botoes)
        b->setAutoExclusive(false);
    for (int k = 0; k < botoes.size(); ++k)
        botoes[k]->setChecked(k == i);
    for (QRadioButton* b : botoes)
        b->setAutoExclusive(true);
    m_mostrando = false;
}

// Takes the year from the box to the record, during insertion only. " 2025 " is stored as 2025;
// text that is not a whole number clears the field, so an earlier year does not stay behind.
void TFormPeriodo::anoDigitado(const QString& texto)
{
    if (m_mostrando || Query.state() != db::DataSetState::Insert)
        return;
    bool ok = false;
    const int ano = texto.trimmed().toInt(&ok);
    if (ok)
        Query.field(kAno).setValue(ano);
    else
        Query.field(kAno).clear();
}

void TFormPeriodo::periodicidadeEscolhida()
{
    if (m_mostrando || Query.state() != db::DataSetState::Insert)
        return;
    Query.field(kSigla).setValue(letraEscolhida());
}

void TFormPeriodo::QueryAfterInsert(db::DataSet& query)
{
    // Five years from the last one stored.
    const int maior =
        db::selectValue(Conexao(), QStringLiteral("SELECT MAX(AnoPeriodo) FROM PERIODOLETIVO"))
            .toInt();
    // Filling the box changes its current text, which would reach anoDigitado and write a year
    // nobody chose. If the largest year is 2024, the list runs from 2024 to 2028.
    m_mostrando = true;
    ui->DBEdit1->clear();
    for (int i = 0; i < 5; ++i)
        ui->DBEdit1->addItem(QString::number(maior + i));
    // Leaves the year blank, so the user has to pick or type one.
    ui->DBEdit1->setCurrentIndex(-1);
    ui->DBEdit1->setEditText(QString());
    m_mostrando = false;
    query.field(kSigla).setValue(QStringLiteral("S"));
    query.field(kEspecial).setValue(QStringLiteral("N"));
    query.field(kCorrente).setValue(QStringLiteral("N"));
    // Shows the default "S" just written as the checked button; the flag was released above
    // because this call returns at once while it is set.
    mostraRegistro();
}

// Refuses the deletion, with a message, when a row in one of the listed tables refers to this
// period.
bool TFormPeriodo::PassouConsistenciaAntesExclusao(QString& mensagem, bool& /*pergunta*/)
{
    // The constraints refuse it too; asking first spares the question.
    const qlonglong periodo = Query.field(kCodigo).asInteger();
    // Who refers to a period: the current periods, classes, registrations
    // and ingress groups.
    static const char* const kUsos[][2] = {{"CONTROLETRELMOSIS", "CodPeriodoLetivo"},
                                           {"HISTORICOTURMA", "PeriodoLetivoValidade"},
                                           {"ALUNOCURSOPG", "CodPeriodoLetivo"},
                                           {"REGISTROALUNOPG", "CodPeriodoLetivo"},
                                           {"GRUPOINGRESSOPG", "PeriodoLetivoIngresso"}};
    bool emUso = false;
    // The short circuit ends the queries at the first table with a match. Table and column names
    // come from the constant list above, since a bound parameter can stand only for a value, as
    // the period's code does.
    for (const auto& [tabela, coluna] : kUsos)
        emUso = emUso || db::selectValue(Query.database(),
                                         QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :P")
                                             .arg(QLatin1String(tabela), QLatin1String(coluna)),
                                         {{QStringLiteral("P"), periodo}})
                                 .toLongLong() > 0;
    if (emUso)
        mensagem = QString::fromUtf8("Este Período Letivo é usado por cursos, turmas ou alunos e "
                                     "não pode ser excluído!");
    return !emUso;
}

// For a record being inserted or edited, confirms the pending input before checking it. The
// exception on a failed check keeps the base class's save from being reached.
void TFormPeriodo::Salvamento()
{
    if (emEdicao(&Query)) {
        ConfirmaEdicaoCorrente();
        // Reads the year box once more so that the check sees its final text; it has no effect
        // outside insertion.
        anoDigitado(ui->DBEdit1->currentText());
        if (!FazConsistenciaPeriodoLetivo())
            throw db::Abort();
    }
    TFormCadastroAncestral::Salvamento();
}

// Checks run from required fields to year, order and duplicates, stopping at the first failure. It
// is more than a test: on success it also writes the period type into the record, so it must run
// before the post.
bool TFormPeriodo::FazConsistenciaPeriodoLetivo()
{
    const struct
    {
        QWidget* controle;
        const char* titulo;
    } obrigatorios[] = {{ui->DBEdit1, "Ano"},
                        {ui->DBEdit2, "Período"},
                        {ui->rgPeriodicidade, "Periodicidade"},
                        {ui->DBEdit7, "Nro de Semanas"}};
    // A result of -1 is taken as filled in; anything else ends the check.
    for (const auto& o : obrigatorios)
        if (frame::VerificaPreenchimento(o.controle, QString::fromUtf8(o.titulo),
                                         ui::MessageKind::Error, QMessageBox::Ok) != -1)
            return false;

    const int ano = Query.field(kAno).asInteger();
    if (ano <= 1900) {
        msg().information(QStringLiteral("Ano precisa ser maior que 1900!"));
        ui->DBEdit1->setFocus();
        return false;
    }
    const QString letra = Query.field(kSigla).asString();
    const int ordem = Query.field(kOrdem).asInteger();
    // The number of types registered for the letter is the highest order accepted: with four rows
    // for "T", orders 1 to 4 pass and 5 is refused.
    const int periodos = db::selectValue(Conexao(),
                                         QStringLiteral("SELECT COUNT(CodTipoPeriodo) FROM "
                                                        "TIPOPERIODO WHERE SiglaPeriodo = :Sigla"),
                                         {{QStringLiteral("Sigla"), letra}})
                             .toInt();
    // An order below 1 has no period type either.
    if (ordem < 1 || ordem > periodos) {
        msg().information(QStringLiteral("Período inválido para Periodicidade escolhida!"));
        ui->DBEdit2->setFocus();
        return false;
    }
    const db::Params chave = {{QStringLiteral("Ano"), ano},
                              {QStringLiteral("Sigla"), letra},
                              {QStringLiteral("Ordem"), ordem}};
    // Looked up on insertion only: in editing, the query would find the record itself and refuse
    // it.
    if (Query.state() == db::DataSetState::Insert &&
        !db::select(Conexao(),
                    QStringLiteral("SELECT CodPeriodoLetivo FROM PERIODOLETIVO WHERE AnoPeriodo = "
                                   ":Ano AND SiglaPeriodo = :Sigla AND OrdemPeriodo = :Ordem"),
                    chave)
             .isEmpty()) {
        msg().information(QStringLiteral("Esse período já está cadastrado!"));
        return false;
    }
    const QVariant tipo =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT CodTipoPeriodo FROM TIPOPERIODO WHERE SiglaPeriodo "
                                       "= :Sigla AND OrdemPeriodo = :Ordem"),
                        {{QStringLiteral("Sigla"), letra}, {QStringLiteral("Ordem"), ordem}});
    // The count above does not prove that this exact order exists; if the orders have a gap, no
    // row is found and 0 is stored.
    Query.field(kTipo).setValue(tipo.isValid() ? tipo.toInt() : 0);
    return true;
}

// Derives the key from year, order and letter when a new row is posted. An edited row keeps its
// code, which other tables use to refer to it. An empty letter is passed as a null character,
// since front() needs a text that is not empty.
void TFormPeriodo::QueryBeforePost(db::DataSet& query)
{
    if (query.state() != db::DataSetState::Insert)
        return;
    const QString letra = query.field(kSigla).asString();
    query.field(kCodigo).setValue(frame::CodigoPeriodoLetivo(
        int(query.field(kAno).asInteger()), int(query.field(kOrdem).asInteger()),
        letra.isEmpty() ? QChar() : letra.front()));
}

} // namespace cursos
