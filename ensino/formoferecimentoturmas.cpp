/*
 * Offers classes of an earlier teaching period again in a later one by copying them. The user
 * picks a programme, an origin and a destination period, in that order, since each choice limits
 * the next and a change upstream closes the list. AbreLista first reads what the destination
 * already holds and then the list of origin classes; clicks put S/N marks on its rows, which stay
 * in cached updates. At the save each changed row reaches ClonaLinha, which checks that the
 * destination still matches what was read and then lets m_clonagem copy the class. Both save and
 * cancel reread everything, so the next comparison starts from the current database.
 */
#include "ensino/formoferecimentoturmas.h"

#include "components/localiza/pesquisa.h"
#include "ensino/camposperiodo.h"
#include "ensino/comum.h"
#include "ensino/eventos.h"
#include "ensino/relturma.h"
#include "frame/clausuladireitos.h"
#include "frame/dados.h"
#include "frame/formpreview.h"
#include "frame/verificaerro.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/holdasread.h"
#include "platform/db/sql.h"
#include "platform/db/updatesql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messages.h"
#include "platform/util/validationerror.h"
#include "ui_formoferecimentoturmas.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace ensino {

namespace {

// A check mark of the DejaVu fonts every desk has.
const QString kMarca = QString(QChar(0x2714));

// The offerings of the origin period that may be offered again: no enrolment
// in the destination yet, not an aggregating class, a version valid at the
// origin. The rights criterion is added to the WHERE before the list opens.
const char* const kSqlLista =
    "SELECT DT.CodSemanticoDisciplina, AE.NomeAtividadeEnsino, HT.CodTurma, CASE WHEN EXISTS "
    "(SELECT 1 FROM HISTORICOTURMA D WHERE D.CodAtividadeEnsino = HT.CodAtividadeEnsino AND "
    "D.CodTurma = HT.CodTurma AND D.NrSeqTurma = HT.NrSeqTurma AND D.PeriodoLetivoValidade = "
    ":PeriodoLetivoDestino) THEN 'S' ELSE 'N' END AS indJaOferecida, HT.NrVagasOferecidas, "
    "(SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG M WHERE M.CodAtividadeEnsino = "
    "HT.CodAtividadeEnsino AND M.CodTurma = HT.CodTurma AND M.NrSeqTurma = HT.NrSeqTurma AND "
    "M.PeriodoLetivoValidade = HT.PeriodoLetivoValidade AND M.TipoRelacao NOT IN (4, 5, 7, 8)) "
    "AS VagasOcupadas, 'N' AS indHorario, 'N' AS indProfessor, 'N' AS indOferece, "
    "HT.CodAtividadeEnsino, HT.NrSeqTurma, HT.PeriodoLetivoValidade, 'N' AS indEspacoFisico, "
    "(SELECT SUM(COALESCE(V.NrVagasOferecidas, 0)) FROM "
    "HISTORICOTURMA V JOIN TURMA VT ON VT.CodAtividadeEnsino = V.CodAtividadeEnsino AND "
    "VT.CodTurma = V.CodTurma AND VT.NrSeqTurma = V.NrSeqTurma WHERE V.CodAtividadeEnsino = "
    "HT.CodAtividadeEnsino AND V.PeriodoLetivoValidade = HT.PeriodoLetivoValidade AND "
    "VT.IndicadorAgregacao = 'N') AS TotalVagasDisc, CAST(:PeriodoLetivoOrigem AS INTEGER) AS "
    "PeriodoLetivoOrigem, CAST(:PeriodoLetivoDestino AS INTEGER) AS PeriodoLetivoDestino "
    "FROM HISTORICOTURMA HT JOIN TURMA T ON T.CodAtividadeEnsino = HT.CodAtividadeEnsino AND "
    "T.CodTurma = HT.CodTurma AND T.NrSeqTurma = HT.NrSeqTurma JOIN ATIVIDADEENSINO AE ON "
    "AE.CodAtividadeEnsino = HT.CodAtividadeEnsino JOIN DISCIPLINATEMPORAL DT ON "
    "DT.CodAtividadeEnsino = HT.CodAtividadeEnsino AND DT.PeriodoLetivoInicio <= "
    ":PeriodoLetivoOrigem AND COALESCE(DT.PeriodoLetivoFim, 9999999) >= :PeriodoLetivoOrigem "
    "WHERE HT.PeriodoLetivoValidade = :PeriodoLetivoOrigem AND COALESCE(T.IndicadorAgregacao, "
    "'N') <> 'S' AND AE.CodNivelCurso = 2 AND AE.CodOrgao = :CodOrgao AND NOT EXISTS (SELECT 1 "
    "FROM HISTORICOMATRICULATURMAPG MD WHERE MD.CodAtividadeEnsino = HT.CodAtividadeEnsino AND "
    "MD.CodTurma = HT.CodTurma AND MD.NrSeqTurma = HT.NrSeqTurma AND MD.PeriodoLetivoValidade = "
    ":PeriodoLetivoDestino) "
    "ORDER BY DT.CodSemanticoDisciplina, AE.NomeAtividadeEnsino, HT.CodTurma, HT.NrSeqTurma, "
    "HT.PeriodoLetivoValidade";

// The row key text: activity digits, the class blank-padded to two, sequence.
QString chaveLinha(const QVariant& atividade, const QString& turma, const QVariant& seq)
{
    // Activity 1234, class "A", sequence 1 gives "1234A 1"; a class longer than two characters is
    // cut to two. ReleLista finds the former row again by this text, so it must come out the same
    // on each reading.
    return atividade.toString() + turma.leftJustified(2, QLatin1Char(' '), true) + seq.toString();
}

// How a mark column is drawn: colour, size, weight, background, hint.
struct EstiloMarca
{
    // Compared without regard to case, as the database may return the column name folded.
    const char* campo;
    QColor cor;
    // Scaled by two thirds in integer arithmetic when drawn: 16 becomes 10 points and 20 becomes
    // 13.
    int tamanho;
    bool negrito;
    // A default QColor() is invalid and means that the column keeps the background it would have
    // anyway.
    QColor fundo;
    const char* dica;
};

// Being listed here is what makes a column a mark column: the constructor also asks estiloDe which
// fields show a check mark in place of their text. A new mark column needs its entry here, besides
// its field and its place in GridClick.
const EstiloMarca kEstilos[] = {
    {"indJaOferecida", Qt::red, 16, false, QColor(),
     "Indica se a Turma já está oferecida para o semestre (conforme 'oferecendo para')"},
    {"indHorario", Qt::blue, 20, true, QColor(0xFF, 0xFF, 0xE1),
     "Copiar Horário (clique uma vez apenas para marcar/desmarcar)"},
    {"indProfessor", Qt::blue, 20, true, QColor(0xFF, 0xFF, 0xE1),
     "Copiar Docentes (clique uma vez apenas para marcar/desmarcar)"},
    {"indOferece", Qt::darkGreen, 16, false, QColor(0xFF, 0xFF, 0xB3),
     "Copiar a Turma (reoferecer no semestre [conforme 'oferecendo para']) (clique uma vez "
     "apenas para marcar/desmarcar)"},
};

// A null result means an ordinary column, and callers rely on it: the delegate falls back to the
// row colouring or the general hint, and the constructor leaves the field's text alone. An empty
// name matches no entry.
const EstiloMarca* estiloDe(const QString& campo)
{
    // The entries are static, so the returned pointer stays valid for the whole run.
    for (const EstiloMarca& e : kEstilos)
        if (campo.compare(QLatin1String(e.campo), Qt::CaseInsensitive) == 0)
            return &e;
    // Reached for ordinary columns and for columns without a field.
    return nullptr;
}

// The marks' check glyphs and colours, olive rows marked for offering, and
// the hint of the column under the mouse.
class DesenhoMarcas : public QStyledItemDelegate
{
public:
    // The grid becomes the delegate's parent and owns it. The list is kept by reference, because
    // painting needs values of the row being drawn and not of the current record.
    DesenhoMarcas(ui::DBGrid* grade, db::DataSet& lista)
        : QStyledItemDelegate(grade), m_grade(grade), m_lista(lista)
    {
    }

protected:
    // Runs for each cell painted, so it just reads. Mark columns take their style from kEstilos
    // and leave early; the other columns turn olive when their row is marked for offering.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        // The base class fills the option first; called later, it would overwrite the font and
        // colours set below.
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QString campo = nomeDoCampo(indice);
        if (const EstiloMarca* e = estiloDe(campo)) {
            // A point size must be above zero; the sizes in kEstilos give 10 and 13 here.
            opcao->font.setPointSize(e->tamanho * 2 / 3);
            opcao->font.setBold(e->negrito);
            opcao->displayAlignment = Qt::AlignCenter;
            opcao->palette.setColor(QPalette::Text, e->cor);
            // The selected row is painted with HighlightedText, so both roles are set to keep the
            // colour of the mark under the selection.
            opcao->palette.setColor(QPalette::HighlightedText, e->cor);
            if (e->fundo.isValid())
                opcao->backgroundBrush = e->fundo;
            // Leaving here keeps each mark's own colour on a row that is marked for offering,
            // which would otherwise turn olive.
            return;
        }
        // Looked up by name at each call because the field is absent, with index -1, when the list
        // has no such column. The view's row number is used directly as the data set's row.
        const int oferece = m_lista.fieldIndex(QStringLiteral("indOferece"));
        if (oferece >= 0 && m_lista.valueAt(indice.row(), oferece).toString() == kSim) {
            opcao->palette.setColor(QPalette::Text, QColor(0x80, 0x80, 0x00));
            opcao->palette.setColor(QPalette::HighlightedText, QColor(0x80, 0x80, 0x00));
        }
    }

    // Answers tooltip requests over a valid cell and passes the rest to the base class. A column
    // without an entry in kEstilos gets the general hint about clicking once.
    bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcao,
                   const QModelIndex& indice) override
    {
        if (evento->type() != QEvent::ToolTip || !indice.isValid())
            return QStyledItemDelegate::helpEvent(evento, vista, opcao, indice);
        const EstiloMarca* e = estiloDe(nomeDoCampo(indice));
        QToolTip::showText(
            evento->globalPos(),
            e ? u8(e->dica) : u8("Clique UMA vez na coluna em que deseja fazer a marcação"), vista);
        // True tells the view that the event was handled, so no other tooltip replaces this one.
        return true;
    }

private:
    QString nomeDoCampo(const QModelIndex& indice) const
    {
        // Grid columns and data set fields are numbered separately, so the model translates one
        // into the other. Without a model the index is -1 and the name comes back empty, which
        // estiloDe answers with null.
        const int f = m_grade->dataSetModel()
                          ? m_grade->dataSetModel()->fieldIndexOfColumn(indice.column())
                          : -1;
        return f >= 0 ? m_lista.fieldDef(f).name : QString();
    }

    // The grid is also the delegate's parent, so it is there whenever a cell is drawn.
    ui::DBGrid* m_grade;
    db::DataSet& m_lista;
};

// "year/order - type" of a chosen period.
QString textoPeriodo(db::DataSet& e)
{
    // The three texts go into one arg call, which replaces all the places in a single pass;
    // chained calls would expand a percent sign and digit found inside a value. Year 2010 and
    // order 1 give "2010/1 - " followed by the type.
    return QStringLiteral("%1/%2 - %3")
        .arg(e.field(QStringLiteral("AnoPeriodo")).asString(),
             e.field(QStringLiteral("OrdemPeriodo")).asString(),
             e.field(QStringLiteral("DenominacaoTipoPeriodo")).asString());
}

} // namespace

// Builds the widgets, the SQL of the destination queries, the fields of the list and its events;
// no list is read yet. The fields are declared by hand because the marks need their own display
// text and the row key is calculated.
TFormOferecimentoTurmas2::TFormOferecimentoTurmas2(const frame::Contexto& contexto, QWidget* parent)
    : TFormAncestral(contexto, parent), ui(std::make_unique<Ui::TFormOferecimentoTurmas2>()),
      QueryAtividadesTurma(contexto.db), QueryDestino(contexto.db),
      QueryDestinoDocentes(contexto.db), QueryDestinoHorarios(contexto.db),
      QueryDestinoDocentesHorario(contexto.db)
{
    setObjectName(QStringLiteral("FormOferecimentoTurmas2"));
    setWindowTitle(u8("Oferecimendo de Turmas"));
    auto* campos = new QWidget(this);
    ui->setupUi(campos);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(campos);

    // Created once and used twice for each class: MarcaOferecimento asks it for impediments and
    // warnings when the row is marked, and ClonaLinha has it make the copy at the save.
    m_clonagem = std::make_unique<TClonagemTurma>(Conexao(), *this);
    // Kept without the rights criterion. AbreLista adds that to a copy, so repeated openings do
    // not pile up filters.
    m_sqlBase = QLatin1String(kSqlLista);
    // Holds the destination's offerings of the whole unit as they stood when the list was opened.
    // HD.* brings each column, so that ExigeDestinoComoLido can notice a change in one the grid
    // does not show.
    QueryDestino.setSql(QStringLiteral(
        "SELECT HD.* FROM HISTORICOTURMA HD JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
        "HD.CodAtividadeEnsino WHERE HD.PeriodoLetivoValidade = :PeriodoLetivoDestino AND "
        "AE.CodOrgao = :CodOrgao"));
    const QString a = QStringLiteral("CodAtividadeEnsino"), t = QStringLiteral("CodTurma"),
                  s = QStringLiteral("NrSeqTurma"), p = QStringLiteral("PeriodoLetivoValidade"),
                  pessoa = QStringLiteral("CodPessoa"), docente = QStringLiteral("NrSeqDocente"),
                  slot = QStringLiteral("NrSlotTurma");
    // Each entry ties a query to its table and to the columns that identify one of its rows.
    // ExigeDestinoComoLido walks this list, so a further table whose rows the copy replaces must
    // be added here to be checked. HORARIOTURMA is identified with PeriodoLetivoInicio, although
    // its rows are chosen by PeriodoLetivoValidade like the others.
    m_detalhesDestino = {
        {&QueryDestinoDocentes, QStringLiteral("DOCENTETURMA"), {pessoa, docente, a, t, s, p}},
        {&QueryDestinoHorarios,
         QStringLiteral("HORARIOTURMA"),
         {a, t, s, slot, QStringLiteral("PeriodoLetivoInicio")}},
        {&QueryDestinoDocentesHorario,
         QStringLiteral("DOCENTEHORARIOTURMA"),
         {pessoa, a, t, s, p, docente, slot}}};
    // The three queries share the parameters of QueryDestino, which lets AbreLista open the four
    // of them in one loop.
    for (const DetalheDestino& d : m_detalhesDestino)
        d.linhas->setSql(QStringLiteral("SELECT X.* FROM ") + d.tabela +
                         QStringLiteral(" X JOIN ATIVIDADEENSINO AE ON AE.CodAtividadeEnsino = "
                                        "X.CodAtividadeEnsino WHERE X.PeriodoLetivoValidade = "
                                        ":PeriodoLetivoDestino AND AE.CodOrgao = :CodOrgao"));

    using db::FieldType;
    // The names must match the aliases in kSqlLista, since the rest of the form reaches the values
    // by name. The columns from CodAtividadeEnsino on serve the code: they identify the class,
    // carry the two periods into the save and hold the marks' room option and the vacancy total.
    for (const db::FieldDef& f :
         {coluna("CodSemanticoDisciplina", "Cód. Semântico", 14, FieldType::String),
          coluna("NomeAtividadeEnsino", "Disciplina", 40, FieldType::String),
          coluna("CodTurma", "Turma", 5, FieldType::String),
          coluna("indJaOferecida", "Existe", 5, FieldType::String),
          coluna("NrVagasOferecidas", "Ofer.", 5, FieldType::Integer),
          coluna("VagasOcupadas", "V.Ocup.", 6, FieldType::Integer),
          coluna("indHorario", "Hora", 5, FieldType::String),
          coluna("indProfessor", "Prof.", 5, FieldType::String),
          coluna("indOferece", "Oferecer", 7, FieldType::String),
          coluna("CodAtividadeEnsino", "CodAtividadeEnsino", 8, FieldType::Integer, false),
          coluna("NrSeqTurma", "NrSeqTurma", 4, FieldType::Integer, false),
          coluna("PeriodoLetivoValidade", "PeriodoLetivoValidade", 8, FieldType::Integer, false),
          coluna("indEspacoFisico", "indEspacoFisico", 1, FieldType::String, false),
          coluna("TotalVagasDisc", "TotalVagasDisc", 6, FieldType::Integer, false),
          coluna("PeriodoLetivoOrigem", "PeriodoLetivoOrigem", 8, FieldType::Integer, false),
          coluna("PeriodoLetivoDestino", "PeriodoLetivoDestino", 8, FieldType::Integer, false)}) {
        db::FieldDef def = f;
        if (estiloDe(def.name))
            def.events.onGetText = [](const db::Field& c) {
                // Changes the displayed text alone: S shows as a check mark and other values as
                // nothing. The stored value stays S or N, which is what the code compares.
                return c.asString() == kSim ? kMarca : QString();
            };
        QueryAtividadesTurma.addField(def);
    }
    // Filled by calcFields and not by the database, so that ReleLista can find a row by one text
    // in place of three columns.
    db::FieldDef calc = coluna("CalcCHAVE", "CalcCHAVE", 20, FieldType::String, false);
    calc.kind = db::FieldKind::Calculated;
    QueryAtividadesTurma.addField(calc);
    // Posting a mark keeps it in memory; the database is not touched until the save. The pending
    // state that switches the save and cancel buttons also comes from this cache.
    QueryAtividadesTurma.setCachedUpdates(true);
    auto& eventos = QueryAtividadesTurma.events();
    eventos.calcFields = [](db::DataSet& d) {
        d.field(QStringLiteral("CalcCHAVE"))
            .setValue(chaveLinha(d.field(QStringLiteral("CodAtividadeEnsino")).value(),
                                 d.field(QStringLiteral("CodTurma")).asString(),
                                 d.field(QStringLiteral("NrSeqTurma")).value()));
    };
    // Takes the place of the usual update statement. The marks are not columns of a table, so
    // applying a changed row means copying the class.
    eventos.updateRecord = [this](db::DataSet& d, db::UpdateKind) { return ClonaLinha(d); };
    // Each post may be the first pending mark, so the buttons and the selection panel are brought
    // in line after it.
    eventos.afterPost = [this](db::DataSet&) { SeguePendencias(); };
    // The total belongs to the activity of the current row and follows the cursor. With no list or
    // an empty one there is no row to read, and the box is cleared.
    eventos.afterScroll = [this](db::DataSet& d) {
        ui->EditTotalVagas->setText(d.isActive() && !d.isEmpty()
                                        ? d.field(QStringLiteral("TotalVagasDisc")).asString()
                                        : QString());
    };

    auto* fonte = new ui::DataSource(&QueryAtividadesTurma, this);
    fonte->setObjectName(QStringLiteral("DSAtividadesTurma"));
    // Typing in the grid must not open a row for editing, as marks have to pass through GridClick
    // and its checks.
    fonte->setAutoEdit(false);
    ui->GridAtividades->setDataSource(fonte);
    ui->GridAtividades->setItemDelegate(
        new DesenhoMarcas(ui->GridAtividades, QueryAtividadesTurma));
    ui->GridAtividades->setMouseTracking(true);
    // Hidden, yet its state is still read when rows are marked, and OpcaoClick still clears it
    // together with the timetable.
    ui->cbOpEspFisico->setVisible(false);

    ui::onClick(ui->EditProgramaButton, this, &TFormOferecimentoTurmas2::EditProgramaButtonClick);
    ui::onClick(ui->EditOrigemButton, this, &TFormOferecimentoTurmas2::EditOrigemButtonClick);
    ui::onClick(ui->EditDestinoButton, this, &TFormOferecimentoTurmas2::EditDestinoButtonClick);
    ui::onClick(ui->bbMarcarTodos, this, &TFormOferecimentoTurmas2::MarcarTodosClick);
    ui::onClick(ui->bbDadosTurma, this, &TFormOferecimentoTurmas2::DadosTurmaClick);
    ui::onClick(ui->bbFazOferecimentos, this, &TFormOferecimentoTurmas2::Salvamento);
    ui::onClick(ui->bbCancela, this, &TFormOferecimentoTurmas2::Cancelamento);
    // The clicked signal comes from the user's action and not from setChecked, so the boxes that
    // OpcaoClick changes do not call it again.
    for (QCheckBox* c : {ui->cbOpHorario, ui->cbOpProf, ui->cbOpEspFisico})
        connect(c, &QCheckBox::clicked, this, [this, c] { OpcaoClick(c); });
    // An exception must not leave a Qt slot. Checking or posting a mark can throw, so the click
    // runs inside reportErrors.
    connect(ui->GridAtividades, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { ui::reportErrors([&] { GridClick(i); }); });

    SetDataSetAtivo(&QueryAtividadesTurma);
    SetIDENTIFICACAO(QStringLiteral("pg0184"));
    FormCreate();
    // Starts in browsing with no list, which leaves the mark, save and cancel buttons off until a
    // destination is chosen.
    AlteraEstadoForm(EstadoForm::Navegando);
}

// Defined here, where the generated Ui class is complete; unique_ptr needs the full type to delete
// it.
TFormOferecimentoTurmas2::~TFormOferecimentoTurmas2() = default;

// The ancestor sets the general state first and this form then adjusts its own buttons. Marking
// needs the edit state; saving and cancelling need pending marks as well.
void TFormOferecimentoTurmas2::AlteraEstadoForm(EstadoForm estado)
{
    TFormAncestral::AlteraEstadoForm(estado);
    const bool edicao = estado == EstadoForm::Edicao;
    Estado_dos_Botoes(edicao ? BotoesBarra{} : BotoesBarra{.alterar = Botao::Liga});
    ui->PanelSelecao->setEnabled(true);
    ui->bbMarcarTodos->setEnabled(edicao);
    // The edit state alone is not enough: right after the list opens there is nothing to save or
    // undo, and both buttons stay off.
    const bool pendente = edicao && QueryAtividadesTurma.updatesPending();
    ui->bbFazOferecimentos->setEnabled(pendente);
    ui->bbCancela->setEnabled(pendente);
}

// Sets the buttons by the marks waiting in the cache and locks the selection panel meanwhile, so
// that the programme and periods do not change under marks made for others. Called after each
// post, after opening the list and after a cancel.
void TFormOferecimentoTurmas2::SeguePendencias()
{
    // A call that arrives while this one is still at work returns at once.
    if (m_aposPost)
        return;
    m_aposPost = true;
    const bool pendente = QueryAtividadesTurma.updatesPending();
    ui->bbFazOferecimentos->setEnabled(pendente);
    ui->bbCancela->setEnabled(pendente);
    ui->PanelSelecao->setEnabled(!pendente);
    m_aposPost = false;
}

void TFormOferecimentoTurmas2::Alteracao()
{
    // The marks are made by clicks: the list itself is never put in edit.
    if (QueryAtividadesTurma.isActive())
        AlteraEstadoForm(EstadoForm::Edicao);
}

void TFormOferecimentoTurmas2::limpaPeriodos()
{
    // Zero stands for "not chosen": EditDestinoButtonClick refuses to go on while m_origem is
    // zero.
    m_origem = m_destino = 0;
    ui->EditOrigem->clear();
    ui->EditDestino->clear();
}

// The list and both periods are dropped before the dialog opens, because they belong to the former
// programme. Leaving the dialog without a choice therefore still requires picking the periods
// again, while the former programme stays selected.
void TFormOferecimentoTurmas2::EditProgramaButtonClick()
{
    QueryAtividadesTurma.close();
    limpaPeriodos();
    AlteraEstadoForm(EstadoForm::Navegando);
    QStringList sql{QStringLiteral("SELECT DISTINCT O.NomeOrgao, O.CodOrgao, O.SiglaOrgao, "
                                   "O.NomeConsulta, O.CodOrgaoHierarquicamSuperior, "
                                   "PG.PeriodoLetivoPrograma, PL.SiglaPeriodo"),
                    QStringLiteral("FROM ADMINI.ORGAO O JOIN PROGRAMAPG PG ON PG.CodOrgao = "
                                   "O.CodOrgao JOIN PERIODOLETIVO PL ON PL.CodPeriodoLetivo = "
                                   "PG.PeriodoLetivoPrograma")};
    // A user without full scope is offered just the units where a right to this application
    // exists. The clause has to be added between the joins and the ORDER BY, as the pieces are
    // joined in this order.
    if (!usuario().EscopoTotal)
        sql << QStringLiteral("WHERE ") +
                   frame::existeDireitoNoOrgao(QStringLiteral("O.CodOrgao"),
                                               frame::aplicacaoSql(QStringLiteral("pg0184")));
    sql << QStringLiteral("ORDER BY O.NomeOrgao");
    using localiza::Campo;
    auto d = localiza::CriaPesquisa(
        Conexao(), this, "LocalizaPrograma", "Selecione o Programa", sql,
        {Campo("NomeOrgao", "Programa")
             .tipo("VARCHAR(72)")
             .largura(300)
             .visivel()
             .consulta()
             .atual()
             .sql("O.NomeOrgao"),
         Campo("SiglaOrgao", "Sigla").tipo("VARCHAR(8)").largura(60).visivel().sql("O.SiglaOrgao"),
         Campo("CodOrgao", "Código").tipo("INTEGER").largura(60).visivel().sql("O.CodOrgao"),
         Campo("PeriodoLetivoPrograma").tipo("INTEGER").largura(10),
         Campo("SiglaPeriodo").tipo("VARCHAR(1)").largura(5)});
    d->Escolhe([this](db::DataSet& e) {
        // The unit filters the list and the destination queries; the period sigla and the
        // programme's own period limit what the origin search offers.
        m_orgao = e.field(QStringLiteral("CodOrgao")).asInteger();
        m_siglaPeriodo = e.field(QStringLiteral("SiglaPeriodo")).asString();
        m_periodoPrograma = e.field(QStringLiteral("PeriodoLetivoPrograma")).asInteger();
        ui->EditPrograma->setText(e.field(QStringLiteral("NomeOrgao")).asString());
    });
}

// Builds the search shared by both period buttons: periods with the programme's sigla, from desde
// on. The fixed lower limit holds as well, so the higher of the two decides: a desde of 1990000
// still starts at 2000011. The caller owns the returned dialog.
std::unique_ptr<localiza::TLocalizaBDDialog> TFormOferecimentoTurmas2::periodos(const char* nome,
                                                                                qlonglong desde)
{
    auto d = PesquisaPeriodo(Conexao(), this, nome,
                             QStringLiteral("WHERE PL.SiglaPeriodo = :Sigla AND "
                                            "PL.CodPeriodoLetivo >= :Desde AND "
                                            "PL.CodPeriodoLetivo >= 2000011"));
    localiza::ParametrosPesquisa(
        *d, {{QStringLiteral("Sigla"), m_siglaPeriodo}, {QStringLiteral("Desde"), desde}});
    return d;
}

// Needs a programme, since its sigla and period are the search's limits. The destination is
// cleared because it must be later than the origin, and the list is closed because it was read for
// the former origin.
void TFormOferecimentoTurmas2::EditOrigemButtonClick()
{
    if (m_orgao == 0) {
        ui::msg().information(u8("Selecione um programa antes."));
        return;
    }
    m_destino = 0;
    ui->EditDestino->clear();
    QueryAtividadesTurma.close();
    AlteraEstadoForm(EstadoForm::Navegando);
    // An origin cannot come before the programme's own period.
    auto d = periodos("LocalizaPeriodoOrigem", m_periodoPrograma);
    d->Escolhe([this](db::DataSet& e) {
        m_origem = e.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        ui->EditOrigem->setText(textoPeriodo(e));
    });
}

// Picks the destination, opens the list and puts the form in edit state, then warns when the
// destination has no calendar of classes. The choice is checked in local variables first, so
// m_destino does not receive a period that is refused.
void TFormOferecimentoTurmas2::EditDestinoButtonClick()
{
    if (m_origem == 0) {
        ui::msg().information(u8("Selecione um período de origem antes."));
        return;
    }
    QueryAtividadesTurma.close();
    AlteraEstadoForm(EstadoForm::Navegando);
    auto d = periodos("LocalizaPeriodoDestino", m_origem);
    qlonglong escolhido = 0;
    QString texto;
    d->Escolhe([&](db::DataSet& e) {
        escolhido = e.field(QStringLiteral("CodPeriodoLetivo")).asInteger();
        texto = textoPeriodo(e);
    });
    // Still zero when the dialog was left without a choice; the list was closed above and remains
    // so.
    if (escolhido == 0)
        return;
    // The search starts at the origin itself, so the origin can be picked and has to be refused
    // here: with origin 2005011, choosing 2005011 is turned down and 2005021 is accepted.
    if (escolhido <= m_origem) {
        m_destino = 0;
        ui->EditDestino->clear();
        ui::msg().information(u8("O Período Letivo de Destino precisa ser maior que o de Origem."));
        return;
    }
    m_destino = escolhido;
    // The text must be in place before AbreLista, which takes an empty box as "no destination" and
    // does nothing.
    ui->EditDestino->setText(texto);
    Cancelamento();
    AbreLista();
    // AbreLista leaves the list closed when the user has no rights on any unit; the form then
    // stays in browsing.
    if (!QueryAtividadesTurma.isActive())
        return;
    AlteraEstadoForm(EstadoForm::Edicao);
    if (QueryAtividadesTurma.isEmpty())
        ui::msg().information(u8("Não há nenhuma turma para esse período"));
    // Counts the class calendars of this unit in the destination period; one is enough to skip the
    // question.
    const qlonglong calendarios =
        db::selectValue(Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM EVENTOACADEMICO WHERE CodTipoEvento "
                                       "= :Tipo AND CodOrgao = :Orgao AND CodPeriodoLetivo = :P"),
                        {{QStringLiteral("Tipo"), kEventoCalendarioAulas},
                         {QStringLiteral("Orgao"), m_orgao},
                         {QStringLiteral("P"), m_destino}})
            .toLongLong();
    if (calendarios > 0)
        return;
    // No is the default button, and any answer other than Yes closes the whole form, not just the
    // list.
    if (ui::msg().show(ui::MessageKind::Warning,
                       u8("O calendário acadêmico do Período Letivo de Destino não foi definido.") +
                           kCrLf +
                           u8("As datas de Início para docentes serão consideradas igual a hoje.") +
                           kCrLf + u8("Deseja continuar assim mesmo?"),
                       QMessageBox::Yes | QMessageBox::No, u8("Alerta sobre Calendário Acadêmico"),
                       QMessageBox::No) != QMessageBox::Yes)
        fecha();
}

// Reads the destination's present state and then the list for the chosen unit and periods. Returns
// without opening when there is no destination or no right; callers must test isActive afterwards.
void TFormOferecimentoTurmas2::AbreLista()
{
    if (ui->EditDestino->text().isEmpty())
        return;
    frame::TDados dados;
    dados.setConnectionName(Conexao().connectionName());
    dados.EscopoTotal = usuario().EscopoTotal;
    // A copy, because the filter below is written into the text it is given.
    QString sql = m_sqlBase;
    if (!dados.AdicionaFiltroDireitos(&sql, QStringLiteral("AE.CodOrgao"),
                                      QStringLiteral("pg0184"))) {
        ui::msg().show(ui::MessageKind::Error, u8("Você não tem direitos sobre Órgãos"),
                       QMessageBox::Ok, u8("Sem direitos"));
        return;
    }
    // Read before the list: an offering, teacher or slot another desk makes
    // or removes in between is found changed at the save.
    QList<db::QueryDataSet*> lidas{&QueryDestino};
    for (const DetalheDestino& d : m_detalhesDestino)
        lidas.append(d.linhas);
    // Closed and reopened each time: the unit or the period may have changed, and after a save the
    // former rows no longer show what the database holds.
    for (db::QueryDataSet* q : lidas) {
        q->close();
        q->setParam(QStringLiteral("PeriodoLetivoDestino"), m_destino);
        q->setParam(QStringLiteral("CodOrgao"), m_orgao);
        q->open();
    }
    QueryAtividadesTurma.close();
    QueryAtividadesTurma.setSql(sql);
    QueryAtividadesTurma.setParam(QStringLiteral("PeriodoLetivoOrigem"), m_origem);
    QueryAtividadesTurma.setParam(QStringLiteral("PeriodoLetivoDestino"), m_destino);
    QueryAtividadesTurma.setParam(QStringLiteral("CodOrgao"), m_orgao);
    QueryAtividadesTurma.open();
    // The name column takes what the other columns leave.
    const int nome = QueryAtividadesTurma.fieldIndex(QStringLiteral("NomeAtividadeEnsino"));
    const db::DataSetModel* modelo = ui->GridAtividades->dataSetModel();
    // The column is found through its field index, as its position in the grid need not match the
    // field's. Without a model the loop does not run.
    for (int c = 0; modelo && c < modelo->columnCount(); ++c)
        if (modelo->fieldIndexOfColumn(c) == nome)
            ui->GridAtividades->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // A freshly opened list has no marks, so this turns save and cancel off and frees the
    // selection panel.
    SeguePendencias();
}

// Reopens the list and the destination queries while keeping the user on the same class. The key
// is taken before closing, as there is no row to read afterwards; a class that left the list
// meanwhile is simply not found.
void TFormOferecimentoTurmas2::ReleLista()
{
    QString chaveAtual;
    if (QueryAtividadesTurma.isActive() && !QueryAtividadesTurma.isEmpty())
        chaveAtual = QueryAtividadesTurma.field(QStringLiteral("CalcCHAVE")).asString();
    QueryAtividadesTurma.close();
    AbreLista();
    if (!chaveAtual.isEmpty() && QueryAtividadesTurma.isActive())
        QueryAtividadesTurma.locate(QStringLiteral("CalcCHAVE"), chaveAtual);
    if (QueryAtividadesTurma.isActive())
        AlteraEstadoForm(EstadoForm::Edicao);
}

// Keeps the boxes consistent: clearing the timetable clears teachers and rooms, and ticking either
// of those ticks the timetable. Clearing teachers or rooms leaves the timetable as it was.
void TFormOferecimentoTurmas2::OpcaoClick(QObject* opcao)
{
    // Rooms and teachers go with the timetable only.
    if (opcao == ui->cbOpHorario) {
        if (!ui->cbOpHorario->isChecked()) {
            ui->cbOpProf->setChecked(false);
            ui->cbOpEspFisico->setChecked(false);
        }
    } else if (static_cast<QCheckBox*>(opcao)->isChecked()) {
        ui->cbOpHorario->setChecked(true);
    }
}

// Marks the current row for offering with the given options, after asking m_clonagem about
// impediments. An impediment refuses the mark; mere warnings, and then an existing offering in the
// destination, each need a Yes. Returns false with the row untouched when refused. Nothing is
// copied yet.
bool TFormOferecimentoTurmas2::MarcaOferecimento(bool professores, bool horarios, bool espacoFisico)
{
    db::DataSet& q = QueryAtividadesTurma;
    // The options are bit flags added one by one: teachers and timetable together give
    // ocAtividadeDocente | ocHorarios.
    TOpcoesClonagem opcoes = 0;
    if (professores)
        opcoes |= ocAtividadeDocente;
    if (horarios)
        opcoes |= ocHorarios;
    if (espacoFisico)
        opcoes |= ocEspacoFisico;
    const ChaveTurma turma{q.field(QStringLiteral("CodAtividadeEnsino")).asInteger(),
                           q.field(QStringLiteral("CodTurma")).asString(),
                           q.field(QStringLiteral("NrSeqTurma")).asInteger()};
    bool impedido = false;
    const bool relatou =
        m_clonagem->VerificaOferecimento(impedido, turma, m_origem, m_destino, opcoes, true);
    const QString titulo = q.field(QStringLiteral("NomeAtividadeEnsino")).asString() +
                           QStringLiteral(" - ") + turma.CodTurma + kCrLf + kCrLf;
    const QString mensagens = m_clonagem->Mensagens();
    const auto confirma = [&](const QString& texto) {
        return ui::msg().show(ui::MessageKind::Warning,
                              texto + kCrLf + kCrLf +
                                  u8("Confirma oferecimento desta turma ainda assim?"),
                              QMessageBox::Yes | QMessageBox::No, u8("Avisos Importantes!"),
                              QMessageBox::No) == QMessageBox::Yes;
    };
    bool aceito = true;
    if (relatou && impedido) {
        ui::msg().error(titulo + u8("Há impedimentos para este oferecimento, são eles: ") + kCrLf +
                            mensagens,
                        u8("Impedimento para Oferecimento!"));
        aceito = false;
    } else if (relatou) {
        aceito = confirma(titulo + u8("Há alguns avisos quanto a este oferecimento: ") + kCrLf +
                          mensagens);
    }
    // Asked even after the warnings were accepted, because it is a different loss: the copy
    // replaces the data the destination already has for this class.
    if (aceito && q.field(QStringLiteral("indJaOferecida")).asString() == kSim)
        aceito =
            confirma(titulo + u8("Esta turma já está oferecida para o novo semestre. ") + kCrLf +
                     u8("A sua cópia implicará a perda dos dados atualmente cadastrados "
                        "para este oferecimento.") +
                     kCrLf + mensagens);
    if (!aceito)
        return false;
    // The four marks are written together, so marking again with other options leaves nothing of
    // the former choice. The post triggers SeguePendencias.
    q.edit();
    q.field(QStringLiteral("indOferece")).setValue(kSim);
    q.field(QStringLiteral("indProfessor")).setValue(professores ? kSim : kNao);
    q.field(QStringLiteral("indHorario")).setValue(horarios ? kSim : kNao);
    q.field(QStringLiteral("indEspacoFisico")).setValue(espacoFisico ? kSim : kNao);
    q.post();
    return true;
}

// Toggles the mark in the clicked column and keeps the marks nested: teachers need the timetable,
// and the timetable needs the offering. Clicking teachers on an unmarked row sets all three;
// clicking the timetable then clears it and the teachers, but the class remains marked for
// offering. Clicks outside the edit state or on other columns change nothing.
void TFormOferecimentoTurmas2::GridClick(const QModelIndex& indice)
{
    db::DataSet& q = QueryAtividadesTurma;
    if (Estado() != EstadoForm::Edicao || !q.isActive() || q.isEmpty() || !indice.isValid())
        return;
    const int f = ui->GridAtividades->dataSetModel()->fieldIndexOfColumn(indice.column());
    if (f < 0)
        return;
    // Engines fold the names' case differently.
    const QString campo = q.fieldDef(f).name.toLower();
    const auto marcado = [&q](const char* nome) {
        return q.field(QLatin1String(nome)).asString() == kSim;
    };
    // Clears several marks in one edit and one post, so the form sees a single change and not a
    // half-cleared row.
    const auto desmarca = [&q](std::initializer_list<const char*> nomes) {
        q.edit();
        for (const char* nome : nomes)
            q.field(QLatin1String(nome)).setValue(kNao);
        q.post();
    };
    // The offering column takes its options from the check boxes; the two columns below start from
    // the marks already on the row.
    if (campo == QLatin1String("indoferece")) {
        if (marcado("indOferece"))
            desmarca({"indOferece", "indHorario", "indProfessor", "indEspacoFisico"});
        else
            MarcaOferecimento(ui->cbOpProf->isChecked(), ui->cbOpHorario->isChecked(),
                              ui->cbOpEspFisico->isChecked());
    } else if (campo == QLatin1String("indhorario")) {
        // Teachers and rooms cannot stay without the timetable, so they go with it, while
        // indOferece keeps its value.
        if (marcado("indHorario"))
            desmarca({"indHorario", "indProfessor", "indEspacoFisico"});
        else
            MarcaOferecimento(marcado("indProfessor"), true, marcado("indEspacoFisico"));
    } else if (campo == QLatin1String("indprofessor")) {
        if (marcado("indProfessor"))
            desmarca({"indProfessor"});
        else
            MarcaOferecimento(true, true, marcado("indEspacoFisico"));
    }
    // One click can change several columns and the colour of the whole row, so the entire grid is
    // repainted and not just the clicked cell.
    ui->GridAtividades->viewport()->update();
}

// Marks the classes not yet offered in the destination, with the options of the check boxes. Rows
// already offered are skipped, so the question about losing their data does not come up here,
// though each row may still show its own warnings or impediments. A row already marked is marked
// again with the present options.
void TFormOferecimentoTurmas2::MarcarTodosClick()
{
    db::DataSet& q = QueryAtividadesTurma;
    if (!q.isActive())
        return;
    ui->GridAtividades->setUpdatesEnabled(false);
    // Painting is switched on again on any way out, including an exception from a check or a post.
    const auto volta = qScopeGuard([this] { ui->GridAtividades->setUpdatesEnabled(true); });
    const db::Bookmark onde = q.bookmark();
    for (q.first(); !q.eof(); q.next())
        if (q.field(QStringLiteral("indJaOferecida")).asString() == kNao)
            MarcaOferecimento(ui->cbOpProf->isChecked(), ui->cbOpHorario->isChecked(),
                              ui->cbOpEspFisico->isChecked());
    // The loop moved the cursor to the end; the user is put back on the row they were on.
    q.gotoBookmark(onde);
}

// Called through updateRecord for a changed row of the list. It looks for enrolments, compares the
// destination with what was read and then copies, in that order, because the copy deletes what the
// checks examine. Any refusal leaves as a ValidationError that names the class.
db::UpdateAction TFormOferecimentoTurmas2::ClonaLinha(db::DataSet& d)
{
    const auto valor = [&d](const char* nome) { return d.field(QLatin1String(nome)); };
    // A row marked and then unmarked may still arrive as changed. There is nothing to copy, and
    // Applied reports it as dealt with.
    if (valor("indOferece").asString() != kSim)
        return db::UpdateAction::Applied;
    const QString nome = valor("NomeAtividadeEnsino").asString() + QStringLiteral(" - ") +
                         valor("CodTurma").asString();
    TOpcoesClonagem opcoes = 0;
    if (valor("indProfessor").asString() == kSim)
        opcoes |= ocAtividadeDocente;
    if (valor("indHorario").asString() == kSim)
        opcoes |= ocHorarios;
    if (valor("indEspacoFisico").asString() == kSim)
        opcoes |= ocEspacoFisico;
    const ChaveTurma turma{valor("CodAtividadeEnsino").asInteger(), valor("CodTurma").asString(),
                           valor("NrSeqTurma").asInteger()};
    // The periods come from the row itself, where the query stored them, so the copy uses those
    // the list was read for.
    const qlonglong origem = valor("PeriodoLetivoOrigem").asInteger();
    const qlonglong destino = valor("PeriodoLetivoDestino").asInteger();
    try {
        // An enrolment made in the destination since the list was read would
        // be lost with the offering the copy replaces.
        const qlonglong matriculas =
            db::selectValue(Conexao(),
                            QStringLiteral("SELECT COUNT(*) FROM HISTORICOMATRICULATURMAPG "
                                           "WHERE CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                           "NrSeqTurma = :S AND PeriodoLetivoValidade = :P"),
                            {{QStringLiteral("A"), turma.CodAtividadeEnsino},
                             {QStringLiteral("T"), turma.CodTurma},
                             {QStringLiteral("S"), turma.NrSeqTurma},
                             {QStringLiteral("P"), destino}})
                .toLongLong();
        // The list already leaves out classes with enrolments in the destination, so a count above
        // zero means one was made after the reading.
        if (matriculas > 0)
            throw util::ValidationError(
                u8("A turma já tem alunos matriculados no Período Letivo de Destino."));
        ExigeDestinoComoLido(d);
        // Written without the check: rows held first: the destination's
        // offering, teachers and slots, compared just above with every
        // column the list read of them (or found still not offered, and no
        // row added), are deleted and written anew from the origin's
        // offering as it stands in this save.
        const QString notas = m_clonagem->Clona(turma, origem, destino, opcoes);
        // Warnings do not stop the copy. They pile up over the rows of one save and Salvamento
        // shows them together at the end.
        if (!notas.isEmpty())
            m_avisos += nome + QStringLiteral(" (ou sua turma agregadora)") + kCrLf + notas;
    } catch (const util::ValidationError& e) {
        // The three kinds of failure keep their text in different places; each is rethrown as the
        // same type with the class in front, so the user knows which row stopped the save.
        throw util::ValidationError(u8("Erro ao copiar ") + nome + kCrLf + e.message());
    } catch (const ExcecaoClonagem& e) {
        throw util::ValidationError(u8("Erro ao copiar ") + nome + kCrLf + e.Texto);
    } catch (const db::DbError& e) {
        throw util::ValidationError(u8("Erro ao copiar ") + nome + kCrLf +
                                    frame::RedacaoDoErro(e).text);
    }
    return db::UpdateAction::Applied;
}

// Throws when the origin's offering is gone or when the destination's offering, teachers or slots
// differ from what AbreLista read. Must run just before the copy: rows found unchanged are held so
// that nobody alters them in between.
void TFormOferecimentoTurmas2::ExigeDestinoComoLido(db::DataSet& d)
{
    const QVariant atividade = d.field(QStringLiteral("CodAtividadeEnsino")).value();
    const QVariant codTurma = d.field(QStringLiteral("CodTurma")).value();
    const QVariant seq = d.field(QStringLiteral("NrSeqTurma")).value();
    const QString daTurma = QStringLiteral("SELECT COUNT(*) FROM HISTORICOTURMA WHERE "
                                           "CodAtividadeEnsino = :A AND CodTurma = :T AND "
                                           "NrSeqTurma = :S AND PeriodoLetivoValidade = :P");
    // Parameter P starts as the origin period for the first count and is switched to the
    // destination for the later ones.
    db::Params p{{QStringLiteral("A"), atividade},
                 {QStringLiteral("T"), codTurma},
                 {QStringLiteral("S"), seq},
                 {QStringLiteral("P"), d.field(QStringLiteral("PeriodoLetivoOrigem")).value()}};
    // The origin is copied as it stands now; gone, it would leave nothing
    // in place of the destination's offering.
    if (db::selectValue(Conexao(), daTurma, p).toLongLong() == 0)
        throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, daTurma);
    // Found means the class was already offered when listed, and its row must still be the same;
    // not found means there must still be no offering now.
    if (QueryDestino.locate(QStringLiteral("CodAtividadeEnsino;CodTurma;NrSeqTurma"),
                            {atividade, codTurma, seq})) {
        // Held on PostgreSQL until the copy replaces it.
        const db::RowAsRead lida = QueryDestino.rowAsRead(
            QStringLiteral("HISTORICOTURMA"),
            {QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
             QStringLiteral("NrSeqTurma"), QStringLiteral("PeriodoLetivoValidade")});
        db::holdAsRead(Conexao(), QStringLiteral("HISTORICOTURMA"), lida);
    } else {
        p.insert(QStringLiteral("P"), d.field(QStringLiteral("PeriodoLetivoDestino")).value());
        // Not offered when listed: an offering another desk made since would
        // be replaced unseen.
        if (db::selectValue(Conexao(), daTurma, p).toLongLong() > 0)
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, daTurma);
    }
    // The teachers and slots the copy deletes with the offering: each row
    // read still as read (held on PostgreSQL), and none added since.
    p.insert(QStringLiteral("P"), d.field(QStringLiteral("PeriodoLetivoDestino")).value());
    // Two tests per table cover both directions: holding each row read catches changed or removed
    // ones, and comparing the counts catches added ones. With two rows read and a third inserted
    // since, the database counts 3 against 2 and the save is refused.
    for (const DetalheDestino& detalhe : m_detalhesDestino) {
        db::QueryDataSet& lidas = *detalhe.linhas;
        const QString& tabela = detalhe.tabela;
        // Stays zero when the class had no rows in this table; then a single row found in the
        // database is enough to refuse.
        int daTurmaLidas = 0;
        // The query holds the rows of the whole unit, so those of this class are picked out here
        // by activity, class and sequence.
        for (lidas.first(); !lidas.eof(); lidas.next()) {
            if (lidas.field(QStringLiteral("CodAtividadeEnsino")).asInteger() !=
                    atividade.toLongLong() ||
                lidas.field(QStringLiteral("CodTurma")).asString() != codTurma.toString() ||
                lidas.field(QStringLiteral("NrSeqTurma")).asInteger() != seq.toLongLong())
                continue;
            ++daTurmaLidas;
            db::holdAsRead(Conexao(), tabela, lidas.rowAsRead(tabela, detalhe.chave));
        }
        const QString guardadas = QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                                  QStringLiteral(" WHERE CodAtividadeEnsino = :A AND CodTurma = "
                                                 ":T AND NrSeqTurma = :S AND "
                                                 "PeriodoLetivoValidade = :P");
        if (db::selectValue(Conexao(), guardadas, p).toLongLong() != daTurmaLidas)
            throw db::rowChangedByAnotherUser(db::UpdateKind::Modify, 0, guardadas);
    }
}

// Applies the marks through the ancestor, which brings each changed row to ClonaLinha, then
// rereads and reports. An exception from the ancestor's step skips both the reread and the success
// message.
void TFormOferecimentoTurmas2::Salvamento()
{
    db::DataSet& q = QueryAtividadesTurma;
    if (!q.isActive() || !q.updatesPending())
        return;
    q.edit();
    // Cleared before the ancestor's save, as ClonaLinha appends to it during that call; otherwise
    // warnings of an earlier save would be shown again.
    m_avisos.clear();
    TFormAncestral::Salvamento();
    // The save has just rewritten rows of the destination. Without a new reading, copying the same
    // class again would compare with the old rows and take this form's own changes for another
    // user's.
    ReleLista();
    QString texto = u8("Oferecimentos selecionados foram realizados com sucesso.");
    if (!m_avisos.isEmpty())
        texto +=
            kCrLf + u8("Porém, alguns avisos foram gerados durante o processo:") + kCrLf + m_avisos;
    ui::msg().show(ui::MessageKind::Information, texto, QMessageBox::Ok, u8("Sucesso"));
}

// Drops the marks, runs the ancestor's cancel and rereads an open list. EditDestinoButtonClick
// also calls it with the list closed; then it has no marks to drop.
void TFormOferecimentoTurmas2::Cancelamento()
{
    if (QueryAtividadesTurma.isActive())
        QueryAtividadesTurma.cancelUpdates();
    TFormAncestral::Cancelamento();
    if (QueryAtividadesTurma.isActive())
        ReleLista();
    // Also needed when the list is closed and ReleLista did not run, to turn the buttons off and
    // free the selection panel.
    SeguePendencias();
}

void TFormOferecimentoTurmas2::DadosTurmaClick()
{
    db::DataSet& q = QueryAtividadesTurma;
    if (!q.isActive() || q.isEmpty())
        return;
    frame::TFormPreviewModal janela(this);
    TRelTurma relatorio(Conexao());
    // Reports the class of the current row as offered in the origin period, not as it would be in
    // the destination.
    relatorio.DefineOferecimento(q.field(QStringLiteral("CodAtividadeEnsino")).asInteger(),
                                 q.field(QStringLiteral("CodTurma")).asString(),
                                 q.field(QStringLiteral("NrSeqTurma")).asInteger(), m_origem);
    relatorio.AbreDados();
    janela.MostraRelatorio(relatorio);
}

// Inside an MDI area the parent is the subwindow that frames the form, and that frame is what has
// to close; elsewhere the form is closed directly.
void TFormOferecimentoTurmas2::fecha()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// Refuses to close while a report preview is visible. The search goes through the whole
// application by object name, so a preview opened from another form counts too; hidden ones do
// not.
bool TFormOferecimentoTurmas2::FormCloseQuery()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("FormPreview")) {
            ui::msg().show(ui::MessageKind::Plain,
                           u8("Feche o relatório antes de fechar a janela de parâmetros!"));
            return false;
        }
    // Pending marks are given up without a question.
    if (QueryAtividadesTurma.isActive())
        QueryAtividadesTurma.cancelUpdates();
    return true;
}

} // namespace ensino
