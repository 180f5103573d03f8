/*
 * Asks which academic events to list and turns the answers into SQL, bound parameters and a
 * readable description. Free functions in eventoacademico build the unit, period and event type
 * searches and hand the picked row to a callback; the dialog's methods of the same names wrap them
 * and store the pick as a code plus its text, where code 0 means nothing chosen. Buttons and typed
 * keys both lead to those searches. A unit has to be chosen before a period, because the unit's
 * program decides which periods are offered. The OK button closes the dialog only after Consiste
 * accepts the form, and MontaSelecao relies on that when it binds the stored codes.
 */
#include "ensino/flocalizaeventoacademico.h"

#include "components/localiza/pesquisa.h"
#include "components/ordenacao/panelordenacao.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "platform/db/clock.h"
#include "platform/db/dataset.h"
#include "platform/db/sql.h"
#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "platform/util/sqlutil.h"
#include "ui_flocalizaeventoacademico.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace ensino {

namespace eventoacademico {

namespace {

// The rights of the events window (or of management) on a unit column.
QString direitosDoOrgao(const QString& coluna)
{
    // The application code goes into the clause as SQL text, so EscolheUnidade has no parameter to
    // bind for it; ProgramaUnico passes a :Aplicacao placeholder to the same helper instead and
    // binds it.
    return frame::existeDireitoNoOrgao(coluna, frame::aplicacaoSql(kAplicacao));
}

// Keys typed in an edit that opens a search.
class Digitacao : public QObject
{
public:
    // The edit becomes the QObject parent, so the filter lives exactly as long as the widget it
    // watches and nobody has to delete it.
    Digitacao(QLineEdit* edit, std::function<void(const QString&)> abre)
        : QObject(edit), m_abre(std::move(abre))
    {
        edit->installEventFilter(this);
    }

protected:
    // Takes a key press only when its text is one letter or digit. Tab, arrows, Backspace and
    // Enter produce no such text and go on to the edit, so keyboard navigation keeps working.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // The cast relies on the type check above: a KeyPress event is a QKeyEvent.
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const QString texto = tecla->text();
        if (texto.size() == 1 && texto.at(0).isLetterOrNumber()) {
            // Qt does not support exceptions leaving an event handler, so the search runs inside
            // reportErrors rather than being called bare.
            ui::reportErrors([&] { m_abre(texto); });
            // Consumes the key; the character has already been handed to the callback and must not
            // be handled again by the edit.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString&)> m_abre;
};

} // namespace

// Returns the unit when the user's rights yield exactly one row, otherwise nothing. CodPrograma
// takes part in the DISTINCT, so one unit with two programs gives two rows and counts as no single
// choice. The name comes back in upper case from the query.
std::optional<Escolha> ProgramaUnico(const QSqlDatabase& db, const QString& aplicacao)
{
    const db::RowSet r = db::select(
        db,
        QStringLiteral("SELECT DISTINCT UPPER(O.NomeOrgao) AS NomeOrgao, O.CodOrgao, "
                       "O.CodOrgaoHierarquicamSuperior, PPG.CodPrograma FROM ADMINI.ORGAO O JOIN "
                       "PROGRAMAPG PPG ON PPG.CodOrgao = O.CodOrgao WHERE %1 ORDER BY NomeOrgao")
            .arg(frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                             QStringLiteral(":Aplicacao"))),
        {{QStringLiteral("Aplicacao"), aplicacao}});
    // Covers both ends: zero rows (no right on a program) and two or more (the user has to
    // choose).
    if (r.size() != 1)
        return std::nullopt;
    return Escolha{r.integer(0, QStringLiteral("CodOrgao")),
                   r.text(0, QStringLiteral("NomeOrgao"))};
}

// Builds the caption shown for a period: year 2024, order 1 and type "Semestral" give "2024 / 1
// [Semestral]". The row must carry AnoPeriodo, OrdemPeriodo and DenominacaoTipoPeriodo, which is
// why the period search selects them all.
QString TextoPeriodo(const db::DataSet& linha)
{
    // field() is called on a non-const data set, hence the cast; the function itself only reads
    // values.
    auto& l = const_cast<db::DataSet&>(linha);
    return l.field(QStringLiteral("AnoPeriodo")).asString() + QStringLiteral(" / ") +
           l.field(QStringLiteral("OrdemPeriodo")).asString() + QStringLiteral(" [") +
           l.field(QStringLiteral("DenominacaoTipoPeriodo")).asString() + QLatin1Char(']');
}

// Searches for a unit. The two flags narrow the list independently: internos keeps units whose
// AmbitoOrgao is 'I', direitos keeps those on which the user has rights. The callback reads its
// values from the data set it receives.
void EscolheUnidade(const QSqlDatabase& db, QObject* dono, bool internos, bool direitos,
                    const std::function<void(db::DataSet&)>& escolhe)
{
    using localiza::Campo;
    // The parentheses matter: AND binds tighter than OR, so without them the filters appended
    // below would apply to unit 1 alone and let every type 11 unit through. The LEFT JOIN lets
    // unit 1 appear even when it has no row in ORGAOQORVA.
    QString onde = QStringLiteral("WHERE (Q.TipoOrgao = 11 OR O.CodOrgao = 1)");
    if (internos)
        onde += QStringLiteral(" AND O.AmbitoOrgao = 'I'");
    if (direitos)
        onde += QStringLiteral(" AND ") + direitosDoOrgao(QStringLiteral("O.CodOrgao"));
    auto d = localiza::CriaPesquisa(
        db, dono, "LocalizaUnidadeEvento", "Selecione o Programa",
        {QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, O.NomeConsulta, "
                        "O.CodOrgaoHierarquicamSuperior"),
         QStringLiteral("FROM ADMINI.ORGAO O LEFT JOIN ADMINI.ORGAOQORVA Q ON Q.CodOrgao = "
                        "O.CodOrgao"),
         onde, QStringLiteral("ORDER BY O.NomeOrgao")},
        {Campo("NomeOrgao", "Nome").tipo("VARCHAR(72)").largura(300).sql("O.NomeOrgao").visivel(),
         localiza::CampoNomeConsulta("Nome", "O.NomeConsulta").atual(),
         Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).sql("O.CodOrgao").visivel(),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(70).sql("O.SiglaOrgao").visivel(),
         Campo("CodOrgaoHierarquicamSuperior")
             .tipo("INTEGER")
             .largura(10)
             .sql("O.CodOrgaoHierarquicamSuperior")});
    d->Escolhe(escolhe);
}

void EscolhePeriodo(const QSqlDatabase& db, QObject* dono, qlonglong orgao, bool todos,
                    const QString& digitado, const std::function<void(db::DataSet&)>& escolhe)
{
    using localiza::Campo;
    // The periods of the kind the unit's program counts in.
    QString tipoPeriodo;
    if (!todos) {
        const db::RowSet r = db::select(
            db,
            QStringLiteral("SELECT TP.DenominacaoTipoPeriodo FROM PROGRAMAPG PPG JOIN "
                           "PERIODOLETIVO PL ON PL.CodPeriodoLetivo = PPG.PeriodoLetivoPrograma "
                           "JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo WHERE "
                           "PPG.CodOrgao = :Orgao ORDER BY PPG.CodPrograma"),
            {{QStringLiteral("Orgao"), orgao}});
        // A unit may have several programs; the rows are ordered by CodPrograma, so the lowest
        // code decides the type.
        if (!r.isEmpty())
            tipoPeriodo = r.text(0, QStringLiteral("DenominacaoTipoPeriodo"));
    }
    // Year and order as one text, such as 2024/1. The expression is kept in a variable because the
    // AnoOrdem column needs it twice, in the SELECT and as the field's own SQL, and the two must
    // stay equal. Four characters, a slash and four more give the field's VARCHAR(9).
    const QString ano = QStringLiteral("CAST(PL.AnoPeriodo AS VARCHAR(4)) || '/' || "
                                       "CAST(PL.OrdemPeriodo AS VARCHAR(4))");
    QStringList sql{
        QStringLiteral("SELECT %1 AS AnoOrdem, PL.CodPeriodoLetivo, PL.NrSemanas, "
                       "PL.SiglaPeriodo, TP.DenominacaoTipoPeriodo, PL.IndicadorPeriodoEspecial, "
                       "PL.IndicadorPeriodoCorrente, PL.AnoPeriodo, PL.OrdemPeriodo")
            .arg(ano),
        QStringLiteral("FROM PERIODOLETIVO PL LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = "
                       "PL.CodTipoPeriodo")};
    // The type is compared by its name, not its code, so types sharing a name are listed together.
    // This piece has to come between FROM and ORDER BY, hence the list is built step by step.
    if (!tipoPeriodo.isEmpty())
        sql << QStringLiteral("WHERE TP.DenominacaoTipoPeriodo = :TipoPeriodo");
    sql << QStringLiteral("ORDER BY PL.AnoPeriodo DESC, PL.OrdemPeriodo DESC");
    auto d = localiza::CriaPesquisa(
        db, dono, "LocalizaPeriodoEvento", "Selecione o Período Letivo", sql,
        {Campo("AnoOrdem", "Ano/Ordem")
             .tipo("VARCHAR(9)")
             .largura(70)
             .sql(ano)
             .visivel()
             .consulta()
             .atual(),
         Campo("CodPeriodoLetivo", "Código")
             .tipo("INTEGER")
             .largura(60)
             .sql("PL.CodPeriodoLetivo")
             .visivel(),
         Campo("NrSemanas", "Semanas").tipo("INTEGER").largura(50).sql("PL.NrSemanas").visivel(),
         Campo("SiglaPeriodo", "Letra")
             .tipo("VARCHAR(1)")
             .largura(40)
             .sql("PL.SiglaPeriodo")
             .visivel(),
         Campo("DenominacaoTipoPeriodo", "Tipo")
             .tipo("VARCHAR(81)")
             .largura(150)
             .sql("TP.DenominacaoTipoPeriodo")
             .visivel(),
         Campo("IndicadorPeriodoEspecial", "Especial")
             .tipo("VARCHAR(1)")
             .largura(50)
             .sql("PL.IndicadorPeriodoEspecial")
             .visivel(),
         Campo("IndicadorPeriodoCorrente", "Corrente")
             .tipo("VARCHAR(1)")
             .largura(50)
             .sql("PL.IndicadorPeriodoCorrente")
             .visivel(),
         Campo("AnoPeriodo").tipo("INTEGER").largura(10).sql("PL.AnoPeriodo"),
         Campo("OrdemPeriodo").tipo("INTEGER").largura(10).sql("PL.OrdemPeriodo")});
    // Same condition as for the WHERE piece: the parameter is supplied exactly when the
    // placeholder exists in the SQL.
    if (!tipoPeriodo.isEmpty())
        localiza::ParametrosPesquisa(*d, {{QStringLiteral("TipoPeriodo"), tipoPeriodo}});
    // Carries the key typed in the edit into the search as its starting text; it is empty when the
    // search was opened by the button.
    d->TxtInicialDePesquisa = digitado;
    d->Escolhe(escolhe);
}

void EscolheTipo(const QSqlDatabase& db, QObject* dono, bool todos, const QString& digitado,
                 const std::function<void(db::DataSet&)>& escolhe)
{
    using localiza::Campo;
    QStringList sql{QStringLiteral("SELECT TE.DenominacaoTipoEvento, TE.CodTipoEvento, "
                                   "TE.IndicadorExecucaoFuturo, TE.IndicadorExecucaoPresente, "
                                   "TE.IndicadorExecucaoPassado, TE.IndicadorVerificarHierarquia"),
                    QStringLiteral("FROM TIPOEVENTO TE")};
    // EXISTS rather than a join, so a type with several matching level rows still appears once.
    if (!todos)
        sql << QStringLiteral("WHERE EXISTS (SELECT 1 FROM TIPOEVENTONIVELCURSO TNC WHERE "
                              "TNC.CodTipoEvento = TE.CodTipoEvento AND TNC.CodNivelCurso = 2 "
                              "AND TNC.IndicadorAtualizacaoRestrita = 'N')");
    sql << QStringLiteral("ORDER BY TE.DenominacaoTipoEvento");
    auto d =
        localiza::CriaPesquisa(db, dono, "LocalizaTipoEvento", "Selecione o Tipo de Evento", sql,
                               {Campo("DenominacaoTipoEvento", "Tipo de Evento")
                                    .tipo("VARCHAR(72)")
                                    .largura(280)
                                    .sql("TE.DenominacaoTipoEvento")
                                    .visivel()
                                    .consulta()
                                    .atual(),
                                Campo("CodTipoEvento", "Código")
                                    .tipo("INTEGER")
                                    .largura(60)
                                    .sql("TE.CodTipoEvento")
                                    .visivel(),
                                Campo("IndicadorExecucaoFuturo", "Futuro")
                                    .tipo("VARCHAR(1)")
                                    .largura(45)
                                    .sql("TE.IndicadorExecucaoFuturo")
                                    .visivel(),
                                Campo("IndicadorExecucaoPresente", "Presente")
                                    .tipo("VARCHAR(1)")
                                    .largura(45)
                                    .sql("TE.IndicadorExecucaoPresente")
                                    .visivel(),
                                Campo("IndicadorExecucaoPassado", "Passado")
                                    .tipo("VARCHAR(1)")
                                    .largura(45)
                                    .sql("TE.IndicadorExecucaoPassado")
                                    .visivel(),
                                Campo("IndicadorVerificarHierarquia")
                                    .tipo("VARCHAR(1)")
                                    .largura(10)
                                    .sql("TE.IndicadorVerificarHierarquia")});
    d->TxtInicialDePesquisa = digitado;
    d->Escolhe(escolhe);
}

// Calls abre with the typed character whenever a letter or digit is pressed in the edit. This
// suits read-only edits, whose content comes from a search and not from the keyboard.
void AbreAoDigitar(QLineEdit* edit, std::function<void(const QString&)> abre)
{
    // Not a leak: the filter is parented to the edit and deleted with it.
    new Digitacao(edit, std::move(abre));
}

} // namespace eventoacademico

// Fills in the starting values first and connects the signals last. The order matters: the date
// handlers tick their check boxes on any change, so connecting them earlier would make the initial
// dates look like criteria chosen by the user.
TFLocalizaEventoAcademico::TFLocalizaEventoAcademico(const frame::Contexto& contexto,
                                                     QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFLocalizaEventoAcademico>()), m_contexto(contexto)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("FLocalizaEventoAcademico"));
    // A context without a user counts as restricted, which turns on the rights filter for units
    // and the reduced list of event types.
    m_escopoTotal = contexto.usuario && contexto.usuario->EscopoTotal;

    // Read-only edits keep the shown text and the stored code together, since both change only
    // when a search returns a row.
    for (QLineEdit* e : {ui->EditUnidade, ui->EditPeriodo, ui->EditTipo})
        e->setReadOnly(true);
    // An empty date reads as blank.
    for (QDateEdit* d : {ui->DataInicial, ui->DataFinal}) {
        // A QDateEdit has no empty state of its own, so its minimum, 1 January 1900, plays that
        // part: the special text is shown at the minimum date, and Consiste treats that date as
        // not filled in.
        d->setMinimumDate(QDate(1900, 1, 1));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDate(d->minimumDate());
    }
    ui->DataVigencia->setDate(db::Clock::nowOn(contexto.db).date());
    for (QDateEdit* d : {ui->DataVigencia, ui->DataInicial, ui->DataFinal})
        ui::replaceCalendarPopup(d); // every date box's calendar
    // The unit criterion starts ticked, so a user with no unit filled in must choose one or untick
    // it before OK is accepted.
    ui->CheckPrograma->setChecked(true);

    using components::TCampoOrdenacao;
    using components::TTipoOrdenacao;
    // These SQL fragments, like the criteria in MontaSelecao, use the aliases PL, EA, TE and O;
    // the base query given to MontaSelecao has to define them.
    ui->PanelOrdenacao->setCampos(
        {TCampoOrdenacao(QStringLiteral("Período Letivo"),
                         QStringLiteral("PL.AnoPeriodo, PL.OrdemPeriodo"),
                         TTipoOrdenacao::toDescendente),
         TCampoOrdenacao(QStringLiteral("Data Início"), QStringLiteral("EA.DataHoraInicio")),
         TCampoOrdenacao(QStringLiteral("Tipo Evento"), QStringLiteral("TE.DenominacaoTipoEvento")),
         TCampoOrdenacao(QStringLiteral("Nome Órgão"), QStringLiteral("O.NomeOrgao"))});

    // A user of one program finds it chosen, under the enrolled-students code
    // as the other selection windows do.
    if (!m_escopoTotal) {
        if (const std::optional<eventoacademico::Escolha> unico =
                eventoacademico::ProgramaUnico(contexto.db, QStringLiteral("pg0162"))) {
            // Code and text are stored just as a search would leave them, so the period search and
            // Consiste work without the user touching the unit.
            m_orgao = *unico;
            ui->EditUnidade->setText(unico->texto);
            QFont fonte = ui->EditUnidade->font();
            fonte.setPointSize(8);
            ui->EditUnidade->setFont(fonte);
            // There is nothing else to choose. The disabled button also serves as the flag that
            // the key handler of EditUnidade checks.
            ui->BotaoUnidade->setEnabled(false);
        }
    }

    connect(ui->CheckTodos, &QCheckBox::toggled, this, [this] { MostraOpcoes(); });
    connect(ui->BotaoUnidade, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheUnidade(); }));
    connect(ui->BotaoPeriodo, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePeriodo({}); }));
    connect(ui->BotaoTipo, &QToolButton::clicked, this, ui::reporting([this] { EscolheTipo({}); }));
    // The typed character is dropped because the unit search takes no starting text. The key
    // filter works even when the button is disabled, so the test is needed to keep a fixed unit
    // from being changed by typing.
    eventoacademico::AbreAoDigitar(ui->EditUnidade, [this](const QString&) {
        if (ui->BotaoUnidade->isEnabled())
            EscolheUnidade();
    });
    eventoacademico::AbreAoDigitar(ui->EditPeriodo,
                                   [this](const QString& t) { EscolhePeriodo(t); });
    eventoacademico::AbreAoDigitar(ui->EditTipo, [this](const QString& t) { EscolheTipo(t); });
    // Changing either date ticks the criterion, sparing the user a second click. It stays ticked
    // if a date is set back to blank, and Consiste then asks for it.
    for (QDateEdit* d : {ui->DataInicial, ui->DataFinal})
        connect(d, &QDateEdit::dateChanged, this, [this] { ui->CheckIniciam->setChecked(true); });
    connect(ui->DataVigencia, &QDateEdit::dateChanged, this,
            [this] { ui->CheckVigencia->setChecked(true); });
    // When Consiste returns false the dialog stays open, with its message already shown and the
    // faulty control marked or focused.
    connect(ui->BotaoOk, &QPushButton::clicked, this, ui::reporting([this] {
                if (Consiste())
                    done(Ok);
            }));
    // Leaves with its own result code and skips Consiste, since a new event needs no search
    // criteria.
    connect(ui->BotaoNovo, &QPushButton::clicked, this, [this] { done(NovoEvento); });
    connect(ui->BotaoFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFLocalizaEventoAcademico::~TFLocalizaEventoAcademico()
{
    // Has to run here, while ui and the stored choices still exist. The base class deletes the
    // child widgets only after these members are gone, and the handlers connected in the
    // constructor use them through this.
    ui::detachChildren(*this);
}

// Hides the criteria while "all" is ticked. Their values are kept, so unticking it brings the
// earlier choices back.
void TFLocalizaEventoAcademico::MostraOpcoes()
{
    ui->PanelOpcoes->setVisible(!ui->CheckTodos->isChecked());
}

// Offers internal units only, and limits them by rights unless the user has total scope. The
// qualified call is required: the bare name would find this method, not the free function.
void TFLocalizaEventoAcademico::EscolheUnidade()
{
    eventoacademico::EscolheUnidade(m_contexto.db, this, true, !m_escopoTotal,
                                    [this](db::DataSet& e) {
                                        m_orgao = {e.field(QStringLiteral("CodOrgao")).asInteger(),
                                                   e.field(QStringLiteral("NomeOrgao")).asString()};
                                        ui->EditUnidade->setText(m_orgao.texto);
                                    });
}

// Needs a chosen unit, because the list is narrowed to the period type of that unit's program. A
// successful pick also ticks the period criterion.
void TFLocalizaEventoAcademico::EscolhePeriodo(const QString& digitado)
{
    if (m_orgao.codigo == 0) {
        ui::msg().information(QStringLiteral("Precisa selecionar um Programa antes."));
        return;
    }
    eventoacademico::EscolhePeriodo(
        m_contexto.db, this, m_orgao.codigo, false, digitado, [this](db::DataSet& e) {
            // Code and caption are replaced together: the code goes into the query, the caption
            // into the edit and from there into the description.
            m_periodo = {e.field(QStringLiteral("CodPeriodoLetivo")).asInteger(),
                         eventoacademico::TextoPeriodo(e)};
            ui->EditPeriodo->setText(m_periodo.texto);
            ui->CheckPeriodo->setChecked(true);
        });
}

// Users with total scope see all event types, others the reduced list. As with the period, picking
// one ticks its criterion.
void TFLocalizaEventoAcademico::EscolheTipo(const QString& digitado)
{
    eventoacademico::EscolheTipo(
        m_contexto.db, this, m_escopoTotal, digitado, [this](db::DataSet& e) {
            m_tipo = {e.field(QStringLiteral("CodTipoEvento")).asInteger(),
                      e.field(QStringLiteral("DenominacaoTipoEvento")).asString()};
            ui->EditTipo->setText(m_tipo.texto);
            ui->CheckTipo->setChecked(true);
        });
}

// Checks the form before a search: "all" needs nothing more, otherwise at least one criterion must
// be ticked and each ticked one must have its value. Stops at the first problem, so the user sees
// one message at a time.
bool TFLocalizaEventoAcademico::Consiste()
{
    if (ui->CheckTodos->isChecked())
        return true;
    // Returns false in every case, which lets the checks report and fail in a single return
    // statement. With destaca the control is highlighted in blue, otherwise it just receives the
    // focus.
    const auto falha = [this](QWidget* controle, const QString& texto, bool destaca) {
        if (destaca)
            frame::DestacaControle(this, controle, QColor(Qt::blue));
        else
            controle->setFocus();
        ui::msg().information(texto);
        return false;
    };
    if (!ui->CheckVigencia->isChecked() && !ui->CheckPeriodo->isChecked() &&
        !ui->CheckPrograma->isChecked() && !ui->CheckTipo->isChecked() &&
        !ui->CheckIniciam->isChecked())
        return falha(ui->EditPeriodo, QStringLiteral("Faça alguma seleção"), false);
    const QDate vazia = ui->DataInicial->minimumDate();
    // One row per criterion, holding the failure condition, the control to mark and the message.
    // The order of the rows decides which problem is reported first: with both period and type
    // missing, the period's message appears.
    const struct
    {
        bool falta;
        QWidget* controle;
        const char* texto;
    } regras[] = {
        {ui->CheckVigencia->isChecked() && !ui->DataVigencia->date().isValid(), ui->DataVigencia,
         "Desmarque a opção de Vigência ou a informe"},
        {ui->CheckPeriodo->isChecked() && m_periodo.codigo == 0, ui->EditPeriodo,
         "Desmarque 'Do Período Letivo' ou o informe"},
        {ui->CheckPrograma->isChecked() && m_orgao.codigo == 0, ui->EditUnidade,
         "Desmarque a opção de Unidade ou a informe"},
        {ui->CheckTipo->isChecked() && m_tipo.codigo == 0, ui->EditTipo,
         "Desmarque 'Do Tipo' ou o informe"},
        {ui->CheckIniciam->isChecked() &&
             (ui->DataInicial->date() == vazia || ui->DataFinal->date() == vazia),
         ui->DataInicial, "Desmarque a opção de Período ou o informe"},
    };
    for (const auto& r : regras)
        if (r.falta)
            return falha(r.controle, QString::fromUtf8(r.texto), true);
    return true;
}

// Builds the query from sqlBase without changing the dialog. Each ticked criterion adds a line to
// the description, a condition to the SQL and its parameters, and these three must stay in step.
// Values are not checked again here: a ticked criterion with code 0 would be bound as 0.
TFLocalizaEventoAcademico::Selecao
TFLocalizaEventoAcademico::MontaSelecao(const QString& sqlBase) const
{
    Selecao s;
    s.sql = sqlBase;
    if (ui->CheckTodos->isChecked()) {
        s.descricao = QStringLiteral("Todos os Eventos Acadêmicos");
    } else {
        const bool ou = ui->RadioOu->isChecked();
        s.descricao =
            QStringLiteral("Eventos Acadêmicos que: ") +
            (ou ? QStringLiteral(" (conjunção 'ou')") : QStringLiteral(" (conjunção 'e')"));
        QString criterios;
        // Joins each condition to those before it with the connective the user picked. With unit
        // and type ticked, 'e' asks for events meeting both and 'ou' for events meeting either.
        // Conditions that contain an AND keep their meaning under 'ou', as AND binds tighter than
        // OR.
        const auto adiciona = [&](const QString& descricao, const QString& criterio) {
            s.descricao += QLatin1Char('\n') + descricao;
            criterios = util::CombinaCriterios(criterios, criterio, ou ? util::tcOr : util::tcAnd);
        };
        const auto texto = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
        // Dates count from their midnight; an event without an end runs
        // until the far end the office has always used.
        if (ui->CheckVigencia->isChecked()) {
            // For 15 March the moment compared is 15 March 00:00. An event from 10 March 08:00 to
            // 20 March 18:00 is in force; one that ended on 14 March at 18:00 is not.
            const QDateTime dia = ui->DataVigencia->date().startOfDay();
            adiciona(QStringLiteral(" - que estão vigentes na data: ") +
                         texto(ui->DataVigencia->date()),
                     QStringLiteral("EA.DataHoraInicio <= :Vigencia AND "
                                    "COALESCE(EA.DataHoraFim, :FimAberto) >= :VigenciaFim"));
            s.parametros.insert(QStringLiteral("Vigencia"), dia);
            s.parametros.insert(QStringLiteral("VigenciaFim"), dia);
            // Stands in for a missing end, so an open event passes the end test for any date up to
            // 31 December 2078 and fails it from the next day on.
            s.parametros.insert(QStringLiteral("FimAberto"),
                                QDateTime(QDate(2078, 12, 31), QTime(0, 0)));
        }
        if (ui->CheckPeriodo->isChecked()) {
            adiciona(QStringLiteral(" - são do Período Letivo: (") + ui->EditPeriodo->text() +
                         QLatin1Char(')'),
                     QStringLiteral("EA.CodPeriodoLetivo = :Periodo"));
            s.parametros.insert(QStringLiteral("Periodo"), m_periodo.codigo);
        }
        if (ui->CheckPrograma->isChecked()) {
            // Compares the unit's own code for equality, so events of units above or below it are
            // left out; the word "Exclusivo" in the description tells the user so.
            adiciona(QStringLiteral(" - são da Unidade: [") + ui->EditUnidade->text() +
                         QStringLiteral("] - Exclusivo "),
                     QStringLiteral("EA.CodOrgao = :Orgao"));
            s.parametros.insert(QStringLiteral("Orgao"), m_orgao.codigo);
        }
        if (ui->CheckTipo->isChecked()) {
            adiciona(QStringLiteral(" - são do Tipo: (") + ui->EditTipo->text() + QLatin1Char(')'),
                     QStringLiteral("EA.CodTipoEvento = :Tipo"));
            s.parametros.insert(QStringLiteral("Tipo"), m_tipo.codigo);
        }
        if (ui->CheckIniciam->isChecked()) {
            adiciona(QStringLiteral(" - que iniciam no período: [") +
                         texto(ui->DataInicial->date()) + QStringLiteral(" - ") +
                         texto(ui->DataFinal->date()) + QLatin1Char(']'),
                     QStringLiteral("EA.DataHoraInicio BETWEEN :IniciaDe AND :IniciaAte"));
            // BETWEEN includes both ends: 1 to 10 March covers starts from 1 March 00:00 up to and
            // including 10 March 00:00.
            s.parametros.insert(QStringLiteral("IniciaDe"), ui->DataInicial->date().startOfDay());
            s.parametros.insert(QStringLiteral("IniciaAte"), ui->DataFinal->date().startOfDay());
        }
        // With no criterion ticked the base query stays unfiltered instead of receiving an empty
        // condition.
        if (!criterios.isEmpty())
            s.sql = util::AdicionaCriterioSQL(s.sql, criterios);
    }
    // Placed outside the branch so that the chosen order also applies to "all", and after the
    // criteria because ORDER BY follows WHERE. An empty order leaves the query as it is.
    const QString ordem = ui->PanelOrdenacao->MontaOrderBy();
    if (!ordem.isEmpty())
        s.sql = util::AdicionaCriterioSQL(s.sql, ordem, util::tcAnd, util::tcOrderBy, true);
    return s;
}

} // namespace ensino
