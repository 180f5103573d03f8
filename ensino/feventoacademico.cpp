/*
 * Shows the academic events the user has rights to in a grid and lets them be located, added and
 * changed. The constructor builds m_sqlBase, describes the dataset's fields and opens a first
 * list; Localiza then builds narrower lists from the same base, and AbreLista remembers the last
 * one so that it can be opened again after a save. In an insertion the unit, period and type come
 * from pickers that write into the current record, hidden columns included. Before a save
 * PassouConsistenciaAntesSalvamento tests the record against its neighbours in the organ
 * hierarchy, and ProcedimentosAposSalvamento reopens the list on the saved event.
 */
#include "ensino/feventoacademico.h"

#include "components/datahora/dbdatetime.h"
#include "ensino/eventos.h"
#include "ensino/flocalizaeventoacademico.h"
#include "frame/aberturacomlinhas.h"
#include "frame/clausuladireitos.h"
#include "frame/controles.h"
#include "frame/dados.h"
#include "platform/db/contaregistros.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dialect.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/binding.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/util/sqlutil.h"
#include "ui_feventoacademico.h"

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ensino {

namespace {

// These names serve both as column names in the SQL and as field names of the dataset, so
// CalcPeriodo has to match the alias given in m_sqlBase.
const QString kPeriodo = QStringLiteral("CodPeriodoLetivo");
const QString kOrgao = QStringLiteral("CodOrgao");
const QString kTipo = QStringLiteral("CodTipoEvento");
const QString kInicio = QStringLiteral("DataHoraInicio");
const QString kFim = QStringLiteral("DataHoraFim");
const QString kEfetivado = QStringLiteral("IndicadorEventoEfetivado");
const QString kNomeOrgao = QStringLiteral("NomeOrgao");
const QString kCalcPeriodo = QStringLiteral("CalcPeriodo");
const QString kAno = QStringLiteral("AnoPeriodo");

// Rows of periods of an even order on a darker background.
class PinturaPeriodoPar : public QStyledItemDelegate
{
public:
    // The grid is passed as the Qt parent and so frees the delegate; setItemDelegate does not take
    // ownership.
    PinturaPeriodoPar(ui::DBGrid* grade) : QStyledItemDelegate(grade), m_grade(grade) {}

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        db::DataSetModel* modelo = m_grade->dataSetModel();
        db::DataSet* d = modelo ? modelo->dataSet() : nullptr;
        // The grid may be painted without a dataset, or with one lacking this field; the row then
        // keeps its ordinary colours.
        if (!d || !d->hasField(QStringLiteral("OrdemPeriodo")))
            return;
        const QVariant ordem =
            d->valueAt(indice.row(), d->fieldIndex(QStringLiteral("OrdemPeriodo")));
        // Period 2024 / 2 is darkened and 2024 / 1 is not. A null order is left alone too, since
        // converting it would give 0 and count as even.
        if (ordem.isNull() || ordem.toLongLong() % 2 != 0)
            return;
        // A selected cell is filled with the Highlight role and the others with Base, so the
        // colour to darken depends on the selection and a selected row keeps its own hue.
        const bool selecionada = opcao->state & QStyle::State_Selected;
        const QPalette::ColorRole papel = selecionada ? QPalette::Highlight : QPalette::Base;
        const QColor base = opcao->palette.color(papel);
        // The mask removes the alpha byte, leaving white as 0xFFFFFF, so the value handed over as
        // an int stays positive. The opaque alpha is put back on the result.
        const QColor escura =
            QColor::fromRgb(QRgb(frame::EscureceCor(int(base.rgb() & 0xFFFFFF), 15)) | 0xFF000000u);
        // Both the background brush and the palette are set, as a style may take the fill from
        // either.
        opcao->backgroundBrush = escura;
        opcao->palette.setColor(papel, escura);
    }

private:
    ui::DBGrid* m_grade;
};

// A date and time as the office reads them.
QString DataHora(const QDateTime& momento)
{
    // In Qt's format MM is the month and mm the minutes, unlike the "dd/mm/yyyy hh:nn" given to
    // the dataset fields.
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString Data(const QDateTime& momento)
{
    return util::FormataDataPorOrdem(0, true, momento.date());
}

} // namespace

// The order matters here: the fields, update object and key are set before the list opens, and the
// fixed unit is known before anything can start an insertion. The selection dialog must exist
// before the timer at the end calls Localiza.
TFEventoAcademico::TFEventoAcademico(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFEventoAcademico>()),
      QueryEventoAcademico(contexto.db)
{
    setObjectName(QStringLiteral("FEventoAcademico"));
    setWindowTitle(QStringLiteral("Eventos Acadêmicos"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    m_localiza = std::make_unique<TFLocalizaEventoAcademico>(contexto, this);
    SetIDENTIFICACAO(eventoacademico::kAplicacao);
    ConfirmaCancelamento = true;
    LocalizaHabilitado = true;
    const bool escopoTotal = usuario().EscopoTotal;

    // Only the graduate types the offices may keep; the user's units unless
    // every unit is seen.
    m_sqlBase = QStringLiteral(
        "SELECT CAST(PL.AnoPeriodo AS VARCHAR(4)) || ' / ' || CAST(PL.OrdemPeriodo AS "
        "VARCHAR(4)) || ' [' || COALESCE(TP.DenominacaoTipoPeriodo, '') || ']' AS CalcPeriodo, "
        "O.NomeOrgao, TE.DenominacaoTipoEvento, EA.DataHoraInicio, EA.DataHoraFim, "
        "EA.CodPeriodoLetivo, EA.CodOrgao, EA.CodTipoEvento, EA.IndicadorEventoEfetivado, "
        "TE.IndicadorVerificarHierarquia, TP.DenominacaoTipoPeriodo, PL.AnoPeriodo, "
        "PL.OrdemPeriodo, PL.SiglaPeriodo FROM EVENTOACADEMICO EA "
        "JOIN TIPOEVENTO TE ON TE.CodTipoEvento = EA.CodTipoEvento "
        "JOIN TIPOEVENTONIVELCURSO TNC ON TNC.CodTipoEvento = EA.CodTipoEvento AND "
        "TNC.CodNivelCurso = 2 AND TNC.IndicadorAtualizacaoRestrita = 'N' "
        "JOIN ADMINI.ORGAO O ON O.CodOrgao = EA.CodOrgao "
        "JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = EA.CodPeriodoLetivo "
        "LEFT JOIN TIPOPERIODO TP ON TP.CodTipoPeriodo = PL.CodTipoPeriodo");
    // The limit on units becomes part of m_sqlBase, so lists built later by Localiza or after a
    // save carry it as well.
    if (!escopoTotal)
        m_sqlBase += QStringLiteral(" WHERE ") +
                     frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                                 frame::aplicacaoSql(eventoacademico::kAplicacao));

    db::QueryDataSet& q = QueryEventoAcademico;
    // The grid's columns (the period as the office reads it: "ano / ordem
    // [tipo]"), then the fields it does not show.
    using db::FieldType;
    // A period of year 2024, order 1 and type "Semestral" reads "2024 / 1 [Semestral]". The type
    // comes from a LEFT JOIN and may be null; COALESCE then leaves "[]", where a null would have
    // emptied the whole text.
    const struct
    {
        QString nome;
        FieldType tipo;
        const char* rotulo; // none: not shown
        int largura = 0;    // characters
    } colunas[] = {
        {kCalcPeriodo, FieldType::String, "Período Letivo", 24},
        {kNomeOrgao, FieldType::String, "Unidade", 48},
        {QStringLiteral("DenominacaoTipoEvento"), FieldType::String, "Tipo de Evento", 32},
        {kInicio, FieldType::DateTime, "Data/Hora Início", 19},
        {kFim, FieldType::DateTime, "Data/Hora fim", 19},
        {kPeriodo, FieldType::Integer, nullptr},
        {kOrgao, FieldType::Integer, nullptr},
        {kTipo, FieldType::Integer, nullptr},
        {kEfetivado, FieldType::String, nullptr},
        {QStringLiteral("IndicadorVerificarHierarquia"), FieldType::String, nullptr},
        {QStringLiteral("DenominacaoTipoPeriodo"), FieldType::String, nullptr},
        {kAno, FieldType::Integer, nullptr},
        {QStringLiteral("OrdemPeriodo"), FieldType::Integer, nullptr},
        {QStringLiteral("SiglaPeriodo"), FieldType::String, nullptr}};
    // Columns without a label are hidden in the grid but still needed: the delegate reads
    // OrdemPeriodo, the checks before saving read AnoPeriodo and IndicadorVerificarHierarquia, and
    // the codes form the key.
    for (const auto& c : colunas)
        q.addField({.name = c.nome,
                    .type = c.tipo,
                    .visible = c.rotulo != nullptr,
                    .displayLabel = c.rotulo ? QString::fromUtf8(c.rotulo) : QString(),
                    .displayWidth = c.largura,
                    .displayFormat = c.tipo == FieldType::DateTime
                                         ? QStringLiteral("dd/mm/yyyy hh:nn")
                                         : QString()});
    // The list joins several tables while only EVENTOACADEMICO is to be written, so changes are
    // held in the dataset and applied through the update object below.
    q.setCachedUpdates(true);
    // The key is fixed once the event exists: updates change the dates and
    // the mark of having been carried out.
    q.setUpdateObject(
        db::UpdateSql::forTable(db::Dialect::of(q.database()), QStringLiteral("EVENTOACADEMICO"),
                                {kPeriodo, kOrgao, kTipo}, {kInicio, kFim, kEfetivado}));
    q.setKeyFields(kPeriodo + QLatin1Char(';') + kOrgao + QLatin1Char(';') + kTipo);
    q.events().newRecord = [this](db::DataSet& d) { NovoRegistro(d); };

    m_fonte = new ui::DataSource(&q, this);
    m_fonte->setObjectName(QStringLiteral("DataSourceEvento"));
    m_fonte->setAutoEdit(false);
    ui->Grid->setDataSource(m_fonte);
    frame::AbreComLinhas(*this, *ui->Grid, 10);
    ui->Grid->setItemDelegate(new PinturaPeriodoPar(ui->Grid));
    ui::bindControls(*this);
    // The date and the time side by side, as tall as the other edits.
    for (components::TDBDateTime* d : {ui->EditInicio, ui->EditFim}) {
        d->setKind(components::TDateTimeKind::dtkDateTime);
        d->setMinimumHeight(ui->DBEditOrgao->sizeHint().height());
        d->setMaximumWidth(200);
    }
    // These three show names for codes that are stored separately. Free typing would let the text
    // and the code drift apart, so typing opens a picker instead.
    for (QLineEdit* e : {ui->DBEditOrgao, ui->DBEditPeriodo, ui->DBEditTipo})
        e->setReadOnly(true);

    connect(ui->BotaoEditOrgao, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheOrgao(); }));
    connect(ui->BotaoEditPeriodo, &QToolButton::clicked, this,
            ui::reporting([this] { EscolhePeriodo({}); }));
    connect(ui->BotaoEditTipo, &QToolButton::clicked, this,
            ui::reporting([this] { EscolheTipo({}); }));
    // The typed text is ignored for the unit, while the period and type pickers receive it as the
    // start of their search.
    eventoacademico::AbreAoDigitar(ui->DBEditOrgao, [this](const QString&) {
        if (Estado() == EstadoForm::Inclusao && m_orgaoFixo == 0)
            EscolheOrgao();
    });
    eventoacademico::AbreAoDigitar(ui->DBEditPeriodo,
                                   [this](const QString& t) { EscolhePeriodo(t); });
    eventoacademico::AbreAoDigitar(ui->DBEditTipo, [this](const QString& t) { EscolheTipo(t); });
    // An empty period reads "/  []": nothing.
    connect(ui->DBEditPeriodo, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // With all parts empty the joined text is " /  []", which trims to this literal. clear()
        // emits textChanged again, but the empty text does not match and the handler stops there.
        if (texto.trimmed() == QLatin1String("/  []"))
            ui->DBEditPeriodo->clear();
    });

    QString sql = m_sqlBase;
    frame::Dados()->AdicionaFiltroDireitos(&sql, QStringLiteral("EA.CodOrgao"),
                                           eventoacademico::kAplicacao);
    // A criterion that is true for every row. ProcedimentosAposSalvamento looks for it in the text
    // as "AND ((1=1))" to take it out again, so the two spellings belong together.
    sql = util::AdicionaCriterioSQL(sql, QStringLiteral("(1=1)"));
    ui->MemoSelecao->setPlainText(QStringLiteral("Nenhum"));

    // A user of one program keeps to it.
    if (!escopoTotal) {
        // When a single programme is found its code goes to m_orgaoFixo. From then on a value
        // other than 0 there locks the unit: the picker stays disabled and NovoRegistro fills the
        // unit in.
        if (const std::optional<eventoacademico::Escolha> unico =
                eventoacademico::ProgramaUnico(Conexao(), eventoacademico::kAplicacao)) {
            m_orgaoFixo = unico->codigo;
            m_nomeOrgaoFixo = unico->texto;
            QFont fonte = ui->DBEditOrgao->font();
            fonte.setPointSize(8);
            ui->DBEditOrgao->setFont(fonte);
        }
    }

    SetDataSetAtivo(&q);
    AbreLista(sql, {});
    FormCreate();
    // The selection comes first, as soon as the window shows.
    QTimer::singleShot(1, this, ui::reporting([this] { Localiza(); }));
}

TFEventoAcademico::~TFEventoAcademico() = default;

// Both the statement and its parameters are kept, since reopening the list after a save needs the
// pair. They are stored as given, so a caller that changes the SQL also changes what the next
// reopening starts from.
void TFEventoAcademico::AbreLista(const QString& sql, const db::Params& parametros)
{
    m_sqlLista = sql;
    m_parametrosLista = parametros;
    QueryEventoAcademico.close();
    QueryEventoAcademico.setSql(sql);
    // Set after setSql, because the parameter names belong to the new statement, and before open,
    // which needs their values.
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        QueryEventoAcademico.setParam(it.key(), it.value());
    QueryEventoAcademico.open();
}

// Sets the active dataset and the identification again, as the constructor did, then reapplies the
// current state so that colours, enabled buttons and focus match it.
void TFEventoAcademico::FormActivate()
{
    TFormAncestral::FormActivate();
    SetDataSetAtivo(&QueryEventoAcademico);
    SetIDENTIFICACAO(eventoacademico::kAplicacao);
    AlteraEstadoForm(Estado());
}

void TFEventoAcademico::Localiza()
{
    // Opening another list would close the dataset under a record still being edited.
    if (emEdicao(&QueryEventoAcademico))
        return;
    switch (ui::DialogRunner::instance().run(*m_localiza)) {
    case TFLocalizaEventoAcademico::Ok: {
        // Started from m_sqlBase each time, so one selection replaces the last and criteria do not
        // pile up.
        QString sql = m_sqlBase;
        frame::Dados()->AdicionaFiltroDireitos(&sql, QStringLiteral("EA.CodOrgao"),
                                               eventoacademico::kAplicacao);
        const TFLocalizaEventoAcademico::Selecao s = m_localiza->MontaSelecao(sql);
        AbreLista(s.sql, s.parametros);
        ui->MemoSelecao->setPlainText(s.descricao);
        // From here a save reopens this selection as it is, without narrowing it to the new
        // event's unit.
        m_novoDoDialogo = false;
        break;
    }
    case TFLocalizaEventoAcademico::NovoEvento:
        // Set before the action is triggered, so that the flag is already in place when the
        // insertion is saved. The toolbar may be absent, and then no insertion starts.
        m_novoDoDialogo = true;
        if (frame::BarraRegistro* barra = contexto().barra)
            barra->Aciona(QStringLiteral("ActionNovo"));
        break;
    // Closing the dialog in another way leaves the list, its description and the flag untouched.
    default:
        break;
    }
}

// Maps the state to the controls. An insertion opens the pickers and the dates, an edit opens only
// the dates because the key is fixed, and browsing closes all of these but gives the grid back.
void TFEventoAcademico::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool navegando = estado == EstadoForm::Navegando;
    const bool inclusao = estado == EstadoForm::Inclusao;
    ui->DBEditOrgao->setReadOnly(true);
    ui->DBEditPeriodo->setReadOnly(true);
    ui->DBEditTipo->setReadOnly(true);
    ui->BotaoEditOrgao->setEnabled(inclusao && m_orgaoFixo == 0);
    ui->BotaoEditPeriodo->setEnabled(inclusao);
    ui->BotaoEditTipo->setEnabled(inclusao);
    ui->EditInicio->setReadOnly(navegando);
    ui->EditFim->setReadOnly(navegando);
    // Disabled outside browsing, so the current record cannot be changed by moving to another row
    // in the middle of an edit.
    ui->Grid->setEnabled(navegando);
    const auto cor = [](QWidget* w, bool editavel) {
        frame::CorDoControle(w, editavel ? frame::CorObrigatorio : frame::CorSomenteLeitura);
    };
    cor(ui->DBEditOrgao, inclusao && m_orgaoFixo == 0);
    cor(ui->DBEditPeriodo, inclusao);
    cor(ui->DBEditTipo, inclusao);
    // The focus goes to the first thing still to be filled: the period when the unit is fixed,
    // otherwise the unit, and in an edit the start date.
    if (inclusao) {
        if (m_orgaoFixo != 0)
            ui->DBEditPeriodo->setFocus();
        else
            ui->DBEditOrgao->setFocus();
    } else if (estado == EstadoForm::Edicao) {
        ui->EditInicio->DateCtrl()->setFocus();
    }
}

// Runs when the dataset creates a record and fills what is known beforehand. The code and the name
// of the unit are written together, as the name is not looked up from the code until the list is
// read again.
void TFEventoAcademico::NovoRegistro(db::DataSet& d)
{
    d.field(kEfetivado).setValue(QStringLiteral("N"));
    // Forgets the unit picked in an earlier insertion, which EscolhePeriodo would otherwise prefer
    // to the one in this record.
    m_orgaoEscolhido = 0;
    if (m_orgaoFixo != 0) {
        d.field(kOrgao).setValue(m_orgaoFixo);
        d.field(kNomeOrgao).setValue(m_nomeOrgaoFixo);
        return;
    }
    // The only internal unit the user may keep events of comes filled.
    QString filtro;
    // With no filter returned, or a blank one, a condition that is true for every row keeps the
    // text after AND valid SQL; the count then covers all internal units.
    if (!frame::Dados()->FiltroDireitosOrgao(&filtro, QStringLiteral("O.CodOrgao"),
                                             eventoacademico::kAplicacao, false) ||
        filtro.trimmed().isEmpty())
        filtro = QStringLiteral("(1=1)");
    const QString sql = QStringLiteral("SELECT O.NomeOrgao, O.CodOrgao FROM ADMINI.ORGAO O "
                                       "WHERE O.AmbitoOrgao = 'I' AND ") +
                        filtro + QStringLiteral(" ORDER BY O.NomeOrgao");
    // With none or with several units the choice is left to the user; the unit is filled in only
    // when the count is exactly 1.
    if (db::ContaRegistros(Conexao(), sql) != 1)
        return;
    const db::RowSet r = db::select(Conexao(), sql);
    d.field(kOrgao).setValue(r.integer(0, kOrgao));
    d.field(kNomeOrgao).setValue(r.text(0, kNomeOrgao));
}

void TFEventoAcademico::EscolheOrgao()
{
    // Checked here again because the method is reached both from the button and from typing in the
    // edit.
    if (Estado() != EstadoForm::Inclusao || m_orgaoFixo != 0)
        return;
    eventoacademico::EscolheUnidade(
        Conexao(), this, false, !usuario().EscopoTotal, [this](db::DataSet& e) {
            m_orgaoEscolhido = e.field(kOrgao).asInteger();
            QueryEventoAcademico.field(kOrgao).setValue(m_orgaoEscolhido);
            QueryEventoAcademico.field(kNomeOrgao).setValue(e.field(kNomeOrgao).asString());
        });
}

void TFEventoAcademico::EscolhePeriodo(const QString& digitado)
{
    if (Estado() != EstadoForm::Inclusao)
        return;
    // The unit is sought in three places, in this order: the fixed one, the one picked in this
    // insertion, and the one already in the record. The last covers the case where NovoRegistro
    // filled in the only unit, which does not set m_orgaoEscolhido.
    const qlonglong orgao = m_orgaoFixo != 0 ? m_orgaoFixo : m_orgaoEscolhido;
    const qlonglong orgaoDoEvento = QueryEventoAcademico.field(kOrgao).isNull()
                                        ? 0
                                        : QueryEventoAcademico.field(kOrgao).asInteger();
    const qlonglong escolhido = orgao != 0 ? orgao : orgaoDoEvento;
    // The period search depends on the unit, so without one it is not opened.
    if (escolhido == 0) {
        ui::msg().information(QStringLiteral("Precisa selecionar um Órgão antes."));
        return;
    }
    eventoacademico::EscolhePeriodo(
        Conexao(), this, escolhido, escolhido == kOrgaoUniversidade, digitado,
        [this](db::DataSet& e) {
            db::DataSet& q = QueryEventoAcademico;
            q.field(kPeriodo).setValue(e.field(kPeriodo).asInteger());
            // These joined columns would otherwise stay empty until the list is read again, and
            // AnoPeriodo is needed earlier: the checks before saving compare the years of the
            // dates with it.
            for (const char* c :
                 {"DenominacaoTipoPeriodo", "AnoPeriodo", "OrdemPeriodo", "SiglaPeriodo"})
                q.field(QLatin1String(c)).setValue(e.field(QLatin1String(c)).value());
            q.field(kCalcPeriodo).setValue(eventoacademico::TextoPeriodo(e));
        });
}

void TFEventoAcademico::EscolheTipo(const QString& digitado)
{
    if (Estado() != EstadoForm::Inclusao)
        return;
    eventoacademico::EscolheTipo(Conexao(), this, false, digitado, [this](db::DataSet& e) {
        db::DataSet& q = QueryEventoAcademico;
        // IndicadorVerificarHierarquia comes along with the code because the checks before saving
        // decide by it whether the units above are consulted.
        for (const char* c :
             {"CodTipoEvento", "DenominacaoTipoEvento", "IndicadorVerificarHierarquia"})
            q.field(QLatin1String(c)).setValue(e.field(QLatin1String(c)).value());
    });
}

// "No" is the default button, and any answer other than "Yes" counts as a refusal.
bool TFEventoAcademico::Pergunta(const QString& texto)
{
    return ui::msg().show(ui::MessageKind::Question, texto, QMessageBox::Yes | QMessageBox::No,
                          QStringLiteral("Confirmação"), QMessageBox::No) == QMessageBox::Yes;
}

// Runs from the cheap checks to the costly ones: required fields, then the order of the dates,
// then the queries on the hierarchy, and last the questions about the year. A refusal returns
// false and sets controle to the widget concerned.
bool TFEventoAcademico::PassouConsistenciaAntesSalvamento(QWidget*& controle, QString& mensagem)
{
    if (!TFormAncestral::PassouConsistenciaAntesSalvamento(controle, mensagem))
        return false;
    db::DataSet& q = QueryEventoAcademico;
    const auto recusa = [&](QWidget* c, const QString& texto) {
        controle = c;
        mensagem = texto;
        return false;
    };
    const struct
    {
        const QString& campo;
        QWidget* controle;
        const char* texto;
    } obrigatorios[] = {
        {kPeriodo, ui->DBEditPeriodo, "Informe o Período Letivo."},
        {kOrgao, ui->DBEditOrgao, "Informe o Órgão / Unidade."},
        {kTipo, ui->DBEditTipo, "Informe o Tipo de Evento."},
        {kInicio, ui->EditInicio, "Informe a Data/Hora de Início do evento."},
        {kFim, ui->EditFim, "Informe a Data/Hora de Fim do evento."},
    };
    for (const auto& o : obrigatorios)
        if (q.field(o.campo).isNull())
            return recusa(o.controle, QString::fromUtf8(o.texto));
    const QDateTime inicio = q.field(kInicio).asDateTime();
    const QDateTime fim = q.field(kFim).asDateTime();
    // Start and end at the same moment pass; only a start after the end is refused.
    if (inicio > fim)
        return recusa(ui->EditInicio,
                      QStringLiteral("Data/Hora de Fim deve ser superior à de Início."));
    const qlonglong periodo = q.field(kPeriodo).asInteger();
    const qlonglong orgao = q.field(kOrgao).asInteger();
    const int tipo = int(q.field(kTipo).asInteger());
    // Inside the span of the nearest unit above, for the types that ask it.
    if (q.field(QStringLiteral("IndicadorVerificarHierarquia")).asString() == QLatin1String("S")) {
        const Limites limites = LimitesEventoOrgaoSuperior(Conexao(), periodo, orgao, tipo);
        // A null start means that no unit above limits the event. With limits of 01/03 08:00 to
        // 31/03 18:00, a start at 08:00 on the first day passes and one at 07:59 is refused, as is
        // an end at 18:01.
        if (!limites.inicio.isNull()) {
            if (inicio < limites.inicio)
                return recusa(ui->EditInicio, QStringLiteral("Data/Hora de Início deve ser no "
                                                             "mínimo [") +
                                                  DataHora(limites.inicio) +
                                                  QStringLiteral("], conforme definido pela "
                                                                 "Unidade superiora."));
            if (fim > limites.fim)
                return recusa(ui->EditFim, QStringLiteral("Data/Hora de Fim deve ser no máximo [") +
                                               DataHora(limites.fim) +
                                               QStringLiteral("], conforme definido pela Unidade "
                                                              "superiora."));
        }
    }
    // The units below, whatever the type.
    EventoForaDosLimites fora;
    // Unlike the limits from above, this is a question and not a refusal. It is asked once, for
    // the first unit found, even when several would fall outside. When the user declines, the
    // message stays empty, as the question has already said why.
    if (!OrgaosDescendentesForaDosLimites(Conexao(), periodo, orgao, tipo, {inicio, fim}, &fora) &&
        !Pergunta(QStringLiteral("Com os Início/Fim definidos, a Unidade [") + fora.NomeOrgao +
                  QStringLiteral("] ficará com o evento fora deste período.\r\nO Início/Fim "
                                 "definido por ela é: [") +
                  Data(fora.evento.inicio) + QStringLiteral(" - ") + Data(fora.evento.fim) +
                  QStringLiteral("].\r\nContinuar mesmo assim?")))
        return recusa(ui->EditInicio, {});
    const qlonglong ano = q.field(kAno).asInteger();
    // Each date is compared on its own: for a 2024 period, an event from 20/12/2024 to 10/01/2025
    // passes here and brings up the question for the end date.
    if (inicio.date().year() != ano &&
        !Pergunta(QStringLiteral("O ano da Data de Início não condiz com o ano do Periodo "
                                 "Letivo!\r\nDeseja continuar mesmo assim?"))) {
        // The declined date is emptied, so a new attempt to save stops at the required fields
        // until another is entered.
        q.field(kInicio).clear();
        return recusa(ui->EditInicio, {});
    }
    if (fim.date().year() != ano &&
        !Pergunta(QStringLiteral("O ano da Data de Fim não condiz com o ano do Periodo "
                                 "Letivo!\r\nDeseja continuar mesmo assim?"))) {
        q.field(kFim).clear();
        return recusa(ui->EditFim, {});
    }
    return true;
}

void TFEventoAcademico::ProcedimentosAntesPostDatasetAtivo(bool /*inclusao*/)
{
    // Covers edits of stored events as well as insertions: a null or blank mark is written as "N",
    // and an existing value is kept.
    db::Field efetivado = QueryEventoAcademico.field(kEfetivado);
    if (efetivado.asString().trimmed().isEmpty())
        efetivado.setValue(QStringLiteral("N"));
}

void TFEventoAcademico::ProcedimentosAposSalvamento(bool /*eraInclusao*/)
{
    db::DataSet& q = QueryEventoAcademico;
    // The key is copied before AbreLista closes the dataset, after which these fields can no
    // longer be read.
    const QVariantList chave = {q.field(kPeriodo).value(), q.field(kOrgao).value(),
                                q.field(kTipo).value()};
    QString sql = m_sqlLista;
    db::Params parametros = m_parametrosLista;
    // An event begun from the selection shows its unit's events.
    if (m_novoDoDialogo && !usuario().EscopoTotal) {
        // The neutral criterion gives way to one on the new event's unit. If the text is not
        // present, remove() changes nothing and the unit criterion is added to the ones already
        // there.
        sql.remove(QStringLiteral("AND ((1=1))"));
        sql = util::AdicionaCriterioSQL(sql, QStringLiteral("EA.CodOrgao = :OrgaoDoNovo"));
        parametros.insert(QStringLiteral("OrgaoDoNovo"),
                          m_orgaoFixo != 0 ? m_orgaoFixo : m_orgaoEscolhido);
    }
    SetDataSetAtivo(&q);
    AbreLista(sql, parametros);
    // Puts the cursor back on the saved event. The values in chave must follow the same order as
    // the field names given here.
    q.locate(kPeriodo + QLatin1Char(';') + kOrgao + QLatin1Char(';') + kTipo, chave);
    AlteraEstadoForm(EstadoForm::Navegando);
}

void TFEventoAcademico::ProcedimentosAposExclusao()
{
    // With no row left the bound edit would be blank, so the name of the fixed unit is written
    // straight into the widget; the dataset is not touched.
    if (m_orgaoFixo != 0 && QueryEventoAcademico.isEmpty())
        ui->DBEditOrgao->setText(m_nomeOrgaoFixo);
}

bool TFEventoAcademico::FormCloseQuery()
{
    // The base class may refuse to close the window, and the dataset must then stay open.
    if (!TFormAncestral::FormCloseQuery())
        return false;
    QueryEventoAcademico.close();
    return true;
}

} // namespace ensino
