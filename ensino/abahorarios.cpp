/*
 * Shows and edits the weekly class slots of one offering, held as rows of HORARIOTURMA that are
 * valid over a range of periods. The grid's current row fills the edit boxes; a save checks the
 * boxes, gathers them in a Valores and hands them to grava, which writes through db::save. A slot
 * may have begun in an earlier period than the offering's, and then a change must not touch the
 * other periods: duplicaHorarioPeriodo splits such slots first, and the change goes to the copy
 * made for this period. setaHorariosPassados has to run on the loaded rows before a save or a
 * delete, since its flag decides whether that split happens. The tab returns to browsing before
 * the rows are read again, because mostraLinha ignores the grid during an edit.
 */
#include "ensino/abahorarios.h"

#include "frame/dados.h"
#include "platform/db/dberror.h"
#include "platform/db/holdasread.h"
#include "platform/db/save.h"
#include "platform/db/sql.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/leftchanged.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace ensino {

namespace {

// A slot among the tab's rows, and in its table.
const QString kChaveNaGrade = QStringLiteral("PeriodoLetivoInicio;NrSlotTurma");
// The grid's key can leave out activity, class and sequence because its query fixes those three; a
// statement on the table needs all five columns to find one slot.
const QStringList kChaveSlot{QStringLiteral("CodAtividadeEnsino"), QStringLiteral("CodTurma"),
                             QStringLiteral("NrSeqTurma"), QStringLiteral("PeriodoLetivoInicio"),
                             QStringLiteral("NrSlotTurma")};

// Times are typed as hh:mm; the value keeps the digits (HHMM).
const QString kMascaraHora = QStringLiteral("99:99\\h");

// Hours are stored as plain numbers, so leading zeros are lost and must be put back: 730 becomes
// "0730" and 0 becomes "0000". Without them the hh:mm mask would fill from the left and show 73:0.
// Null gives an empty text.
QString textoHora(const QVariant& hora)
{
    if (hora.isNull())
        return {};
    QString t = QString::number(hora.toInt());
    while (t.size() < 4)
        t.prepend(QLatin1Char('0'));
    return t;
}

// The digits of a box; null when there are none.
QVariant numero(const QLineEdit* e)
{
    QString t;
    // The mask's colon and letter are dropped, so "07:30h" is read as 730. The minus sign is kept
    // so that saiNumPeriodos can see a negative number and refuse it. A box with no digits, or
    // with a minus in the middle, fails the conversion and gives null.
    for (QChar c : e->text())
        if (c.isDigit() || c == QLatin1Char('-'))
            t += c;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

// The base receives the grid's query before that member is constructed, so the base constructor
// may keep the reference but must not use the object yet.
TAbaHorarios::TAbaHorarios(const QSqlDatabase& database, QWidget* parent)
    : TAbaOferecimento(database, QueryGradeHorarios, kChaveNaGrade, parent),
      QueryGradeHorarios(database), QueryHorario(database)
{
    setObjectName(QStringLiteral("AbaHorarios"));
    // One row for each different pair of start period and initial week among the class's slots,
    // latest period code first. These rows drive the navigator bar, not the grid, and are not
    // limited to the offering's period.
    QueryHorario.setSql(QStringLiteral(
        "SELECT DISTINCT H.CodTurma, H.CodAtividadeEnsino, H.NrSeqTurma, H.PeriodoLetivoInicio, "
        "H.SemanaInicial FROM HORARIOTURMA H JOIN PERIODOLETIVO P ON P.CodPeriodoLetivo = "
        "H.PeriodoLetivoInicio WHERE H.CodAtividadeEnsino = :Atividade AND H.CodTurma = :Turma "
        "AND H.NrSeqTurma = :Seq ORDER BY H.PeriodoLetivoInicio DESC"));
    FonteHorario = new ui::DataSource(&QueryHorario, this);
    FonteHorario->setObjectName(QStringLiteral("DataSourceHorario"));
    FonteHorario->setAutoEdit(false);
    db::QueryDataSet& q = QueryGradeHorarios;
    // The period condition comes from CondicaoHorarioDoPeriodo, the same text that fazConsistencia
    // puts in its collision count, so both select slots by the same rule. A change to one must
    // keep the other in step.
    q.setSql(QStringLiteral("SELECT D.DenominacaoDiaSemana, H.HoraInicio, H.NrPeriodos, "
                            "H.SemanaInicial, H.SemanaFinal, H.HoraFim, H.DiaSemana, "
                            "H.NrSlotTurma, H.PeriodoLetivoInicio, H.PeriodoLetivoFim, "
                            "H.PeriodoLetivoValidade, H.Campus, H.CodEspacoFisico, "
                            "H.CodAtividadeEnsino, H.CodTurma, H.NrSeqTurma, "
                            "CAST(P.AnoPeriodo AS VARCHAR(4)) || '/' || "
                            "CAST(P.OrdemPeriodo AS VARCHAR(4)) AS PeriodoLetivo "
                            "FROM HORARIOTURMA H "
                            "JOIN PERIODOLETIVO P ON P.CodPeriodoLetivo = H.PeriodoLetivoInicio "
                            "JOIN DIASEMANA D ON D.DiaSemana = H.DiaSemana "
                            "WHERE H.CodAtividadeEnsino = :Atividade AND H.CodTurma = :Turma "
                            "AND H.NrSeqTurma = :Seq AND ") +
             CondicaoHorarioDoPeriodo() +
             QStringLiteral(" ORDER BY H.DiaSemana, H.HoraInicio, H.NrSlotTurma"));
    db::FieldDef hora = ColunaAba("HoraInicio", "Horário de Início", 18, true);
    // Changes the displayed text and not the value: 730 is padded to "0730" and split before the
    // last two digits into "07:30". A null hour stays blank instead of showing a lone colon.
    hora.events.onGetText = [](const db::Field& f) {
        const QString t = textoHora(f.value());
        return t.isEmpty() ? t : t.left(t.size() - 2) + QLatin1Char(':') + t.right(2);
    };
    for (const db::FieldDef& f : {ColunaAba("DenominacaoDiaSemana", "Dia da Semana", 20, true),
                                  hora, ColunaAba("NrPeriodos", "Nº de Períodos", 16, true),
                                  ColunaAba("SemanaInicial", "Semana Inicial", 16, true),
                                  ColunaAba("SemanaFinal", "Semana Final", 15, true)})
        q.addField(f);
    // These have no caption or width, but the code reads them from the current row: the day and
    // the end fill the boxes, and the five key columns locate the slot when it is written, ended
    // or deleted.
    for (const char* c : {"HoraFim", "DiaSemana", "NrSlotTurma", "PeriodoLetivoInicio",
                          "PeriodoLetivoFim", "PeriodoLetivoValidade", "Campus", "CodEspacoFisico",
                          "PeriodoLetivo", "CodAtividadeEnsino", "CodTurma", "NrSeqTurma"})
        q.addField(ColunaAba(c));

    QVBoxLayout* v = montaCabecalho("LabelCabecalhoHorarios");
    v->addWidget(new QLabel(QStringLiteral("Horários:"), this));
    GridHorarios = criaGrade("DataSourceGradeHorarios", "GridHorarios");
    v->addWidget(GridHorarios, 1);

    auto* form = new QFormLayout;
    DBLookupComboDia = new QComboBox(this);
    DBLookupComboDia->setObjectName(QStringLiteral("DBLookupComboDia"));
    form->addRow(QStringLiteral("Dia da Semana:"), DBLookupComboDia);
    MaskEditHoraInicio = CaixaAba(this, "MaskEditHoraInicio", kMascaraHora);
    DBTextHorarioFim = CaixaAba(this, "DBTextHorarioFim", kMascaraHora);
    auto* horas = new QHBoxLayout;
    horas->addWidget(MaskEditHoraInicio);
    horas->addWidget(new QLabel(QStringLiteral("Horário de Fim:"), this));
    horas->addWidget(DBTextHorarioFim);
    form->addRow(QStringLiteral("Horário de Início:"), horas);
    DBEditNumPeriodos = CaixaAba(this, "DBEditNumPeriodos");
    form->addRow(QStringLiteral("Nº de Períodos:"), DBEditNumPeriodos);
    EditSemanaInicial = CaixaAba(this, "EditSemanaInicial");
    EditSemanaFinal = CaixaAba(this, "EditSemanaFinal");
    auto* semanas = new QHBoxLayout;
    semanas->addWidget(EditSemanaInicial);
    semanas->addWidget(new QLabel(QStringLiteral("Semana Final:"), this));
    semanas->addWidget(EditSemanaFinal);
    form->addRow(QStringLiteral("Semana Inicial:"), semanas);
    v->addLayout(form);

    // The end is made again from the start and the periods only when either
    // was changed: an end stored otherwise stays while the focus passes.
    ui::onLeftChanged(MaskEditHoraInicio, [this] {
        // A start is not refused on leaving the box, hence false; its range is checked by
        // fazConsistencia at the save. The step for the periods can refuse, and returns true when
        // it does.
        saiHoraInicio();
        return false;
    });
    ui::onLeftChanged(DBEditNumPeriodos, [this] { return saiNumPeriodos(); });
    // editingFinished also fires when the text was not changed, which is why the two week steps
    // compare the box with the stored value before they complain.
    connect(EditSemanaInicial, &QLineEdit::editingFinished, this,
            ui::reporting([this] { saiSemanaInicial(); }));
    connect(EditSemanaFinal, &QLineEdit::editingFinished, this,
            ui::reporting([this] { saiSemanaFinal(); }));
    // Has to come last: it enables and disables the grid and the boxes, which must all exist by
    // then.
    alteraEstado(EstadoForm::Navegando);
}

TAbaHorarios::~TAbaHorarios() = default;

void TAbaHorarios::aposAbrir()
{
    // The tab can be opened many times, and the days are loaded while the list is still empty so
    // that they are not added twice. Each item carries its DiaSemana code as data; mostraLinha
    // looks the day up by it and fazConsistencia reads it back.
    if (DBLookupComboDia->count() == 0) {
        const db::RowSet dias =
            db::select(m_db, QStringLiteral("SELECT DiaSemana, DenominacaoDiaSemana FROM DIASEMANA "
                                            "ORDER BY DiaSemana"));
        for (int i = 0; i < dias.size(); ++i)
            DBLookupComboDia->addItem(dias.value(i, 1).toString(), dias.value(i, 0));
    }
    setaHorariosPassados();
    QueryHorario.close();
    // With a zero activity code the query stays closed, and MostraNavegador then keeps the
    // navigator disabled.
    if (m_oferecimento.Chave.Turma.CodAtividadeEnsino != 0) {
        const db::Params chave = ParametrosOferecimento(m_oferecimento.Chave);
        for (const char* nome : {"Atividade", "Turma", "Seq"})
            QueryHorario.setParam(QLatin1String(nome), chave.value(QLatin1String(nome)));
        QueryHorario.open();
    }
}

// Does nothing until a bar has been set. Moving to another period is possible only while browsing,
// so that an edit under way does not lose the row it belongs to.
void TAbaHorarios::MostraNavegador() const
{
    if (!m_barra)
        return;
    m_barra->ConfiguraBarra(FonteHorario);
    m_barra->HabilitaNavegador(m_estado == EstadoForm::Navegando && QueryHorario.isActive() &&
                               !QueryHorario.isEmpty());
}

// The flag becomes true as soon as one loaded row starts in a period other than the offering's. It
// describes the rows as they were last read, so Novo, Altera and Exclui work it out again before
// they rely on it. With no open query it is false.
void TAbaHorarios::setaHorariosPassados()
{
    HorariosPassados = false;
    if (!QueryGradeHorarios.isActive())
        return;
    for (int i = 0; i < QueryGradeHorarios.recordCount(); ++i) {
        const QVariant inicio = QueryGradeHorarios.valueAt(
            i, QueryGradeHorarios.fieldIndex(QStringLiteral("PeriodoLetivoInicio")));
        if (inicio.toLongLong() != m_oferecimento.Chave.PeriodoLetivoValidade)
            HorariosPassados = true;
    }
}

// Takes a copy of the current row's values, which stays valid after the cursor moves on. The
// values are given by position, so their order must follow the declaration of Slot.
TAbaHorarios::Slot TAbaHorarios::slotAtual()
{
    db::QueryDataSet& q = QueryGradeHorarios;
    const auto v = [&q](const char* campo) { return q.field(QLatin1String(campo)).value(); };
    return {v("NrSlotTurma").toLongLong(),
            v("PeriodoLetivoInicio").toLongLong(),
            v("DiaSemana"),
            v("HoraInicio"),
            v("HoraFim"),
            v("NrPeriodos"),
            v("SemanaInicial"),
            v("SemanaFinal"),
            v("Campus"),
            v("CodEspacoFisico")};
}

// Builds the condition and parameters that match the current row with the values the tab read.
// Used with execOneRow, a row changed or deleted elsewhere in the meantime matches nothing and the
// statement is refused. The cursor must stand on the intended slot.
db::RowAsRead TAbaHorarios::slotComoLido() const
{
    return QueryGradeHorarios.rowAsRead(QStringLiteral("HORARIOTURMA"), kChaveSlot);
}

// True when the current row began in another period than the offering's, so that it also serves
// periods outside this one. The cast is there because the row is read through a non-const query.
bool TAbaHorarios::linhaHerdada() const
{
    auto& q = const_cast<db::QueryDataSet&>(QueryGradeHorarios);
    return q.field(QStringLiteral("PeriodoLetivoInicio")).asInteger() !=
           m_oferecimento.Chave.PeriodoLetivoValidade;
}

// The grid is locked during an edit because grava takes the key of the edited slot from the
// current row; if the row could change, the boxes would be written over another slot. Going back
// to browsing also clears EditandoHorario, which Cancela and Exclui test.
void TAbaHorarios::alteraEstado(EstadoForm estado)
{
    m_estado = estado;
    const bool edita = estado != EstadoForm::Navegando;
    if (!edita)
        EditandoHorario = false;
    GridHorarios->setEnabled(!edita);
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBLookupComboDia, MaskEditHoraInicio, DBTextHorarioFim,
                                         DBEditNumPeriodos, EditSemanaInicial, EditSemanaFinal})
        w->setEnabled(edita);
    AtualizaBotoes();
    MostraNavegador();
}

// Ignored outside browsing, so that a row event cannot overwrite what is being typed. Callers must
// therefore fill the boxes before entering an edit, as Altera does, or after leaving it, as
// Cancela does.
void TAbaHorarios::mostraLinha()
{
    if (m_estado != EstadoForm::Navegando)
        return;
    db::QueryDataSet& q = QueryGradeHorarios;
    if (!q.isActive() || q.isEmpty()) {
        limpaEditor();
        return;
    }
    // A day that is not in the list gives index -1, which leaves the combo with nothing selected.
    DBLookupComboDia->setCurrentIndex(
        DBLookupComboDia->findData(q.field(QStringLiteral("DiaSemana")).asString()));
    MaskEditHoraInicio->setText(textoHora(q.field(QStringLiteral("HoraInicio")).value()));
    DBTextHorarioFim->setText(textoHora(q.field(QStringLiteral("HoraFim")).value()));
    DBEditNumPeriodos->setText(q.field(QStringLiteral("NrPeriodos")).asString());
    EditSemanaInicial->setText(q.field(QStringLiteral("SemanaInicial")).asString());
    EditSemanaFinal->setText(q.field(QStringLiteral("SemanaFinal")).asString());
}

void TAbaHorarios::limpaEditor()
{
    DBLookupComboDia->setCurrentIndex(-1);
    for (QLineEdit* e : {MaskEditHoraInicio, DBTextHorarioFim, DBEditNumPeriodos, EditSemanaInicial,
                         EditSemanaFinal})
        e->clear();
}

bool TAbaHorarios::Novo()
{
    if (m_estado != EstadoForm::Navegando)
        return false;
    if (!m_oferecimento.Existe) {
        ui::msg().information(QStringLiteral("Não há oferecimentos para a turma."), kTituloTrelmo);
        return false;
    }
    // Needed for a new slot too: grava splits the inherited slots whenever this flag is set,
    // whether the save is an insert or an edit.
    setaHorariosPassados();
    alteraEstado(EstadoForm::Inclusao);
    limpaEditor();
    // The default is the whole length of the offering: with 15 weeks the boxes start at 1 and 15.
    // It is set after limpaEditor, which would wipe it.
    EditSemanaInicial->setText(QStringLiteral("1"));
    EditSemanaFinal->setText(QString::number(m_oferecimento.NrSemanas));
    DBLookupComboDia->setFocus();
    return true;
}

bool TAbaHorarios::Altera()
{
    // Refused only during an insert. Called again during an edit, it keeps the typed values,
    // because mostraLinha does nothing in that state.
    if (m_estado == EstadoForm::Inclusao)
        return false;
    setaHorariosPassados();
    if (!temLinha()) {
        ui::msg().information(QStringLiteral("Não há registros para Edição."), kTituloTrelmo);
        return false;
    }
    mostraLinha();
    alteraEstado(EstadoForm::Edicao);
    EditandoHorario = true;
    DBLookupComboDia->setFocus();
    return true;
}

void TAbaHorarios::Cancela()
{
    if (m_estado == EstadoForm::Navegando && !EditandoHorario)
        return;
    // The state goes first, since mostraLinha restores the stored values only while browsing.
    alteraEstado(EstadoForm::Navegando);
    mostraLinha();
}

void TAbaHorarios::saiHoraInicio()
{
    if (m_estado != EstadoForm::Navegando)
        atribuiCamposHorario();
}

// True when the periods were refused.
bool TAbaHorarios::saiNumPeriodos()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // A negative number is cleared and refused. An empty box passes, and is caught at the save.
    // Zero passes too, but the end made from it equals the start, which fazConsistencia refuses
    // unless another end is typed.
    const QVariant periodos = numero(DBEditNumPeriodos);
    if (!periodos.isNull() && periodos.toInt() < 0) {
        ui::msg().warning(QStringLiteral("Valores negativos não são válidos!"), kTituloTrelmo);
        DBEditNumPeriodos->clear();
        return true;
    }
    if (!numero(MaskEditHoraInicio).isNull() && !periodos.isNull())
        atribuiCamposHorario();
    return false;
}

void TAbaHorarios::atribuiCamposHorario()
{
    const QVariant periodos = numero(DBEditNumPeriodos);
    const QVariant inicio = numero(MaskEditHoraInicio);
    if (periodos.isNull() || inicio.isNull())
        return;
    // One hour per period, the minutes kept; no wrap past midnight.
    const int h = inicio.toInt();
    // The start is split into hours and minutes because HHMM cannot be added as a plain number.
    // 1930 with 4 periods gives (19 + 4) * 100 + 30 = 2330. Minutes of 60 or more carry into the
    // hour: 0875 with 2 periods gives 1115. Near midnight 2200 with 3 periods gives 2500, which
    // still compares as later than the start.
    const int fim = (h / 100 + periodos.toInt() + (h % 100) / 60) * 100 + (h % 100) % 60;
    DBTextHorarioFim->setText(textoHora(fim));
}

// A week as the row stored it, in an edit: the focus passing through it is
// no change to check.
bool TAbaHorarios::semanaComoLida(const QLineEdit* caixa, const QString& campo)
{
    // False during an insert, where there is no stored row to compare with, so the weeks of a new
    // slot are checked whenever the focus leaves them. An empty box does not count as unchanged.
    return m_estado == EstadoForm::Edicao && !numero(caixa).isNull() &&
           numero(caixa).toLongLong() == QueryGradeHorarios.field(campo).asInteger();
}

void TAbaHorarios::saiSemanaInicial()
{
    if (m_estado == EstadoForm::Navegando || EditSemanaInicial->text().trimmed().isEmpty() ||
        semanaComoLida(EditSemanaInicial, QStringLiteral("SemanaInicial")))
        return;
    // Text without a usable number reads as null and so as 0, and is refused like any week below
    // 1. An empty box was let through above, so that the person can leave it; the save refuses it.
    if (numero(EditSemanaInicial).toInt() < 1) {
        ui::msg().warning(QStringLiteral("Valor Inválido em Semana Inicial."), kTituloTrelmo);
        EditSemanaInicial->setFocus();
    }
}

void TAbaHorarios::saiSemanaFinal()
{
    // The final week is checked against the initial one: the pair as stored
    // passes, but an initial week moved is checked here too, the final week
    // only passed through.
    if (m_estado == EstadoForm::Navegando || EditSemanaFinal->text().trimmed().isEmpty() ||
        (semanaComoLida(EditSemanaInicial, QStringLiteral("SemanaInicial")) &&
         semanaComoLida(EditSemanaFinal, QStringLiteral("SemanaFinal"))))
        return;
    // The final week may equal the initial one and may go up to the initial week plus the
    // offering's number of weeks: with 15 weeks and an initial week of 3, the values 3 to 18 pass.
    const int inicial = numero(EditSemanaInicial).toInt();
    const int final_ = numero(EditSemanaFinal).toInt();
    if (final_ < inicial || final_ > inicial + m_oferecimento.NrSemanas) {
        ui::msg().warning(QStringLiteral("Valor Inválido em Semana Final."), kTituloTrelmo);
        EditSemanaFinal->setFocus();
    }
}

// Called first by Salva, since a save can be started while the focus is still in a box. The step
// for the start returns false, so the periods box gets its turn. True means the periods were
// refused and the save must stop.
bool TAbaHorarios::saiDoCampoComFoco()
{
    // A box the person is still in has not run its exit step yet. The end
    // made again from the start or the periods follows what was typed.
    return ui::leaveIfChanged(MaskEditHoraInicio) || ui::leaveIfChanged(DBEditNumPeriodos);
}

// The checks run in order and stop at the first refusal, so the person sees one message at a time.
// The values are put in v once the boxes have passed, before the collision count; v is to be used
// only when the result is true.
bool TAbaHorarios::fazConsistencia(Valores& v)
{
    const auto recusa = [](const char* texto) {
        ui::msg().information(QString::fromUtf8(texto), kTituloTrelmo);
        return false;
    };
    if (DBLookupComboDia->currentIndex() < 0)
        return recusa("É necessário selecionar um dia da semana.");
    if (EditSemanaInicial->text().trimmed().isEmpty())
        return recusa("É necessário preencher o campo Semana Inicial.");
    if (EditSemanaFinal->text().trimmed().isEmpty())
        return recusa("É necessário preencher o campo Semana Final.");
    const QVariant inicio = numero(MaskEditHoraInicio);
    // The start must lie from 07:00 to 23:30. An untouched mask has no digits and reads as null,
    // so it is refused here as well.
    if (inicio.isNull() || inicio.toInt() < 700 || inicio.toInt() > 2330)
        return recusa("É necessário informar os horários da turma.");
    const QVariant fim = numero(DBTextHorarioFim);
    // HHMM numbers sort in the same order as the times, so a plain comparison is enough: 730 is
    // less than 930.
    if (fim.isNull() || inicio.toInt() >= fim.toInt())
        return recusa("Hora de Fim deve ser maior que Hora de Inicio.");
    if (DBEditNumPeriodos->text().trimmed().isEmpty())
        return recusa("É necessário informar o número de períodos.");
    v.DiaSemana = DBLookupComboDia->currentData().toString();
    v.HoraInicio = inicio.toInt();
    v.HoraFim = fim.toInt();
    v.NrPeriodos = numero(DBEditNumPeriodos).toInt();
    v.SemanaInicial = numero(EditSemanaInicial).toInt();
    v.SemanaFinal = numero(EditSemanaFinal).toInt();
    // Two slots of a day and start collide when each starts no later than
    // the other ends.
    const ChaveOferecimento& c = m_oferecimento.Chave;
    // An edited slot is left out of the count by its key, or it would collide with itself. A new
    // slot has no key yet and passes -1 for both parts.
    const bool edita = m_estado == EstadoForm::Edicao;
    // The weeks overlap when each range begins no later than the other finishes: weeks 1 to 8
    // collide with 8 to 15, but not with 9 to 15. The bounds are the values just typed, not the
    // stored ones.
    const int colisoes =
        db::selectValue(
            m_db,
            QStringLiteral("SELECT COUNT(*) FROM HORARIOTURMA H WHERE H.CodAtividadeEnsino = "
                           ":Atividade AND H.CodTurma = :Turma AND H.NrSeqTurma = :Seq AND ") +
                CondicaoHorarioDoPeriodo() +
                QStringLiteral(" AND NOT (H.NrSlotTurma = :Slot AND H.PeriodoLetivoInicio = "
                               ":Inicio) AND H.DiaSemana = :Dia AND H.HoraInicio = :Hora AND "
                               "H.SemanaInicial <= :Final AND H.SemanaFinal >= :Inicial"),
            {{QStringLiteral("Atividade"), c.Turma.CodAtividadeEnsino},
             {QStringLiteral("Turma"), c.Turma.CodTurma},
             {QStringLiteral("Seq"), c.Turma.NrSeqTurma},
             {QStringLiteral("Periodo"), c.PeriodoLetivoValidade},
             {QStringLiteral("Slot"),
              edita ? QueryGradeHorarios.field(QStringLiteral("NrSlotTurma")).asInteger() : -1},
             {QStringLiteral("Inicio"),
              edita ? QueryGradeHorarios.field(QStringLiteral("PeriodoLetivoInicio")).asInteger()
                    : -1},
             {QStringLiteral("Dia"), v.DiaSemana},
             {QStringLiteral("Hora"), v.HoraInicio},
             {QStringLiteral("Final"), v.SemanaFinal},
             {QStringLiteral("Inicial"), v.SemanaInicial}})
            .toInt();
    if (colisoes > 0)
        return recusa("Horário Inválido!");
    return true;
}

namespace {

// Binds the five names used by kOndeSlot. Callers add their own parameters to the result, and must
// avoid Inicio and Slot for a new key, as those already name the slot being looked for; hence
// Numero, Periodo and Seguinte in the copies.
db::Params chaveSlot(const ChaveTurma& t, qlonglong inicio, qlonglong slot)
{
    return {{QStringLiteral("Atividade"), t.CodAtividadeEnsino},
            {QStringLiteral("Turma"), t.CodTurma},
            {QStringLiteral("Seq"), t.NrSeqTurma},
            {QStringLiteral("Inicio"), inicio},
            {QStringLiteral("Slot"), slot}};
}

const char* const kOndeSlot = " WHERE CodAtividadeEnsino = :Atividade AND CodTurma = :Turma AND "
                              "NrSeqTurma = :Seq AND PeriodoLetivoInicio = :Inicio AND "
                              "NrSlotTurma = :Slot";

// The slot number free among the class's slots starting in a period: the
// given one unless a slot holds it.
qlonglong numeroLivre(const QSqlDatabase& db, const ChaveTurma& t, qlonglong inicio,
                      qlonglong numero)
{
    // The answer holds until the next slot is inserted, so it is asked again for each copy just
    // before that copy is written. Numbers taken by earlier copies of the same save are then
    // counted.
    if (db::selectValue(
            db, QStringLiteral("SELECT COUNT(*) FROM HORARIOTURMA") + QLatin1String(kOndeSlot),
            chaveSlot(t, inicio, numero))
            .toInt() == 0)
        return numero;
    return ProximoNrSlotTurma(db, t, inicio);
}

// The period after P of its letter: the next one registered, or the code the
// next one will take when none is registered yet.
qlonglong periodoSeguinte(const QSqlDatabase& db, qlonglong p)
{
    const db::Params periodo{{QStringLiteral("P"), p}};
    const QVariant registrado = db::selectValue(
        db,
        QStringLiteral("SELECT MIN(S.CodPeriodoLetivo) FROM PERIODOLETIVO S JOIN PERIODOLETIVO P "
                       "ON P.SiglaPeriodo = S.SiglaPeriodo WHERE P.CodPeriodoLetivo = :P AND "
                       "S.CodPeriodoLetivo > :P"),
        periodo);
    // MIN over no rows gives null, which here means that no later period with the same letter is
    // registered.
    if (!registrado.isNull())
        return registrado.toLongLong();
    const db::RowSet r =
        db::select(db,
                   QStringLiteral("SELECT AnoPeriodo, OrdemPeriodo, SiglaPeriodo "
                                  "FROM PERIODOLETIVO WHERE CodPeriodoLetivo = :P"),
                   periodo);
    const QString sigla = r.text(0, QStringLiteral("SiglaPeriodo"));
    const QChar letra = sigla.isEmpty() ? QChar() : sigla.at(0);
    const int ano = int(r.integer(0, QStringLiteral("AnoPeriodo")));
    const int ordem = int(r.integer(0, QStringLiteral("OrdemPeriodo")));
    // The last period of a year is followed by the first of the next year. With two periods a
    // year, order 1 of 2020 leads to order 2 of 2020, and order 2 leads to order 1 of 2021.
    return ordem >= frame::PeriodosPorAno(letra)
               ? frame::CodigoPeriodoLetivo(ano + 1, 1, letra)
               : frame::CodigoPeriodoLetivo(ano, ordem + 1, letra);
}

// A slot written by this tab: valid in its own start period only.
void insereSlot(const QSqlDatabase& db, db::Params p)
{
    // Inicio fills the start, the end and the validity, which keeps the three equal. Campus and
    // Sala must be among the parameters even when they are null.
    db::exec(db,
             QStringLiteral("INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                            "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, "
                            "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                            "SemanaInicial, SemanaFinal, Campus, CodEspacoFisico) VALUES "
                            "(:Atividade, :Turma, :Seq, :Slot, :Inicio, :Inicio, :Inicio, :Dia, "
                            ":HoraInicio, :HoraFim, :NrPeriodos, :SemanaInicial, :SemanaFinal, "
                            ":Campus, :Sala)"),
             p);
}

} // namespace

// Splits each inherited slot around the offering's period P. A slot that runs from A with no end
// becomes three rows: A up to the period before P, P alone, and the period after P onwards. Slots
// that start in P are left alone. The result pairs each old slot with the number of its copy in P,
// so that the caller can find the copy of the row it is changing. Must run inside db::save, so
// that the steps succeed or fail together.
std::vector<std::pair<TAbaHorarios::Slot, qlonglong>> TAbaHorarios::duplicaHorarioPeriodo()
{
    const ChaveOferecimento& c = m_oferecimento.Chave;
    const qlonglong p = c.PeriodoLetivoValidade;
    // The earlier slots stay the timetable of the offerings up to the period
    // before this one, and go on from the period after it as they did.
    const int anterior = frame::PeriodoAnteriorExigido(m_db, int(p));
    const qlonglong seguinte = periodoSeguinte(m_db, p);
    std::vector<std::pair<Slot, qlonglong>> copias;
    // The tab's rows are walked for each slot as read; the shown one is
    // current again afterwards, whatever happens.
    db::QueryDataSet& q = QueryGradeHorarios;
    const db::Bookmark mostrada = q.bookmark();
    const auto volta = qScopeGuard([&q, mostrada] { q.gotoBookmark(mostrada); });
    // The cursor itself is moved, because slotAtual and slotComoLido both read the current row.
    for (q.first(); !q.eof(); q.next()) {
        const Slot s = slotAtual();
        if (s.PeriodoLetivoInicio == p)
            continue;
        db::Params continua = chaveSlot(c.Turma, s.PeriodoLetivoInicio, s.NrSlotTurma);
        continua.insert(QStringLiteral("Seguinte"), seguinte);
        continua.insert(QStringLiteral("Numero"),
                        numeroLivre(m_db, c.Turma, seguinte, s.NrSlotTurma));
        // Has to come before the slot is ended below: this insert copies the slot's end and tests
        // it, and once the end is set to the period before P the test would fail and the later
        // periods would lose the slot. A slot that already ends before the following period
        // inserts nothing, which is not an error, so the count of rows is not checked.
        db::exec(m_db,
                 QStringLiteral(
                     "INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                     "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, PeriodoLetivoValidade, "
                     "DiaSemana, HoraInicio, HoraFim, NrPeriodos, SemanaInicial, SemanaFinal, "
                     "Campus, CodEspacoFisico, CodPredio, NrSeqSolicitacaoEspacoFisico, "
                     "DescricaoLocal) SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                     "CAST(:Numero AS INTEGER), CAST(:Seguinte AS INTEGER), PeriodoLetivoFim, "
                     "PeriodoLetivoValidade, DiaSemana, HoraInicio, HoraFim, NrPeriodos, "
                     "SemanaInicial, SemanaFinal, Campus, CodEspacoFisico, CodPredio, "
                     "NrSeqSolicitacaoEspacoFisico, DescricaoLocal FROM HORARIOTURMA") +
                     QLatin1String(kOndeSlot) +
                     QStringLiteral(" AND (PeriodoLetivoFim IS NULL OR PeriodoLetivoFim >= "
                                    "CAST(:Seguinte AS INTEGER))"),
                 continua);
        // Ended only while still as the tab read it: the copy below is made
        // from what the tab read, and another desk's change or delete since
        // refuses the whole save.
        const db::RowAsRead lido = slotComoLido();
        db::Params fim = lido.params;
        fim.insert(QStringLiteral("Anterior"), anterior);
        db::execOneRow(
            m_db,
            QStringLiteral("UPDATE HORARIOTURMA SET PeriodoLetivoFim = :Anterior WHERE ") +
                lido.asRead,
            fim);
        // The copy keeps its number unless a slot of P holds it. It is made
        // from the slot as stored, which the end above found as read, so
        // that it holds every value exactly as the slot does.
        const qlonglong numero = numeroLivre(m_db, c.Turma, p, s.NrSlotTurma);
        db::Params copia = chaveSlot(c.Turma, s.PeriodoLetivoInicio, s.NrSlotTurma);
        copia.insert(QStringLiteral("Numero"), numero);
        copia.insert(QStringLiteral("Periodo"), p);
        db::exec(m_db,
                 QStringLiteral(
                     "INSERT INTO HORARIOTURMA (CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                     "NrSlotTurma, PeriodoLetivoInicio, PeriodoLetivoFim, PeriodoLetivoValidade, "
                     "DiaSemana, HoraInicio, HoraFim, NrPeriodos, SemanaInicial, SemanaFinal, "
                     "Campus, CodEspacoFisico) SELECT CodAtividadeEnsino, CodTurma, NrSeqTurma, "
                     "CAST(:Numero AS INTEGER), CAST(:Periodo AS INTEGER), CAST(:Periodo AS "
                     "INTEGER), CAST(:Periodo AS INTEGER), DiaSemana, HoraInicio, HoraFim, "
                     "NrPeriodos, SemanaInicial, SemanaFinal, Campus, CodEspacoFisico FROM "
                     "HORARIOTURMA") +
                     QLatin1String(kOndeSlot),
                 copia);
        // Kept even when the number did not change, so that copiaDe finds an entry for each slot
        // that was split.
        copias.emplace_back(s, numero);
    }
    return copias;
}

// Both the start period and the number are compared, since slots of different periods may share a
// number. A slot that was not copied keeps its own number.
qlonglong TAbaHorarios::copiaDe(const std::vector<std::pair<Slot, qlonglong>>& copias,
                                qlonglong inicio, qlonglong slot) const
{
    for (const auto& [s, numero] : copias)
        if (s.PeriodoLetivoInicio == inicio && s.NrSlotTurma == slot)
            return numero;
    return slot;
}

// Returns the key the slot is stored under, which may differ from that of the current row. There
// are three cases: a new slot is inserted in P, a slot of P is updated in place, and an inherited
// slot is changed through its copy in P.
std::pair<qlonglong, qlonglong> TAbaHorarios::grava(const Valores& v)
{
    const ChaveOferecimento& c = m_oferecimento.Chave;
    const qlonglong p = c.PeriodoLetivoValidade;
    const bool edita = m_estado == EstadoForm::Edicao;
    const qlonglong inicioLinha =
        edita ? QueryGradeHorarios.field(QStringLiteral("PeriodoLetivoInicio")).asInteger() : p;
    const qlonglong slotLinha =
        edita ? QueryGradeHorarios.field(QStringLiteral("NrSlotTurma")).asInteger() : 0;
    const db::Params valores{{QStringLiteral("Dia"), v.DiaSemana},
                             {QStringLiteral("HoraInicio"), v.HoraInicio},
                             {QStringLiteral("HoraFim"), v.HoraFim},
                             {QStringLiteral("NrPeriodos"), v.NrPeriodos},
                             {QStringLiteral("SemanaInicial"), v.SemanaInicial},
                             {QStringLiteral("SemanaFinal"), v.SemanaFinal}};
    qlonglong inicio = inicioLinha;
    qlonglong slot = slotLinha;
    db::save(m_db, [&] {
        // Set again inside the block, so that the block depends on the row's own key and not on
        // what an earlier run left in these variables.
        inicio = inicioLinha;
        slot = slotLinha;
        // When any row is inherited, all the inherited ones are split, even if the slot being
        // saved is new or already belongs to P.
        if (HorariosPassados) {
            const auto copias = duplicaHorarioPeriodo();
            // From here the edit is aimed at the copy in P, and the other periods keep the old
            // values. If inherited slot 3 found its number taken in P and was copied as 4, the key
            // becomes P and 4.
            if (edita && inicioLinha != p) {
                slot = copiaDe(copias, inicioLinha, slotLinha);
                inicio = p;
            }
        }
        db::Params linha = chaveSlot(c.Turma, inicio, slot);
        for (auto i = valores.cbegin(); i != valores.cend(); ++i)
            linha.insert(i.key(), i.value());
        if (edita) {
            // Only what the boxes changed is written over the slot as read:
            // a value they show otherwise than stored (another program's
            // fraction in a week, say) stays while its box is left as shown.
            // The slot is valid in its own start period only, whatever it
            // held.
            const db::RowWrite escrita = QueryGradeHorarios.writeAsRead(
                QStringLiteral("HORARIOTURMA"), kChaveSlot,
                {{QStringLiteral("DiaSemana"), v.DiaSemana},
                 {QStringLiteral("HoraInicio"), v.HoraInicio},
                 {QStringLiteral("HoraFim"), v.HoraFim},
                 {QStringLiteral("NrPeriodos"), v.NrPeriodos},
                 {QStringLiteral("SemanaInicial"), v.SemanaInicial},
                 {QStringLiteral("SemanaFinal"), v.SemanaFinal},
                 {QStringLiteral("PeriodoLetivoFim"), inicio, true},
                 {QStringLiteral("PeriodoLetivoValidade"), inicio, true}});
            // A slot of P is still the row that the tab read, so it can be compared with what was
            // read. The copy has another key and was just inserted, so that comparison cannot
            // apply to it.
            if (inicio == inicioLinha) {
                db::writeOrHold(m_db, QStringLiteral("HORARIOTURMA"), escrita);
            } else {
                // The SET part needs the parameters of the changed columns, and the condition
                // needs the key of the copy, which linha brings.
                db::Params copia = escrita.params;
                copia.insert(linha);
                // Written without the check: rows this save inserted: the
                // copy in this period of the inherited slot, made above from
                // the slot as stored, takes what the boxes changed in it.
                db::exec(m_db,
                         QStringLiteral("UPDATE HORARIOTURMA SET ") + escrita.set +
                             QLatin1String(kOndeSlot),
                         copia);
            }
        } else {
            // Asked after the split, so that the copies just inserted in P are counted and the new
            // slot does not take one of their numbers.
            slot = ProximoNrSlotTurma(m_db, c.Turma, p);
            linha.insert(QStringLiteral("Slot"), slot);
            // The tab has no box for campus or room, so a new slot starts without them. The nulls
            // carry a type so that the database driver knows what it is binding.
            linha.insert(QStringLiteral("Campus"), QVariant(QMetaType::fromType<int>()));
            linha.insert(QStringLiteral("Sala"), QVariant(QMetaType::fromType<int>()));
            insereSlot(m_db, linha);
        }
    });
    return {inicio, slot};
}

bool TAbaHorarios::Salva()
{
    if (m_estado == EstadoForm::Navegando)
        return false;
    // Periods refused there are seen before anything is saved.
    if (saiDoCampoComFoco())
        throw db::Abort();
    Valores v;
    if (!fazConsistencia(v))
        throw db::Abort();
    // A failure in grava leaves by exception, so the steps below are skipped and the tab stays in
    // its edit with the typed values.
    const auto [inicio, slot] = grava(v);
    HorariosPassados = false;
    // Must come before the rows are read again, or mostraLinha would leave the boxes as they were
    // typed.
    alteraEstado(EstadoForm::Navegando);
    // On the slot just saved, found by the key it was stored under.
    reabreNaLinha({inicio, slot});
    if (AposGravar)
        AposGravar();
    return true;
}

bool TAbaHorarios::Exclui()
{
    if (m_estado != EstadoForm::Navegando || EditandoHorario || !temLinha())
        return false;
    if (!ui::msg().question(QStringLiteral("Tem certeza de que deseja excluir o registro?"),
                            kTituloTrelmo))
        return false;
    const ChaveOferecimento& c = m_oferecimento.Chave;
    const qlonglong inicioLinha =
        QueryGradeHorarios.field(QStringLiteral("PeriodoLetivoInicio")).asInteger();
    const qlonglong slotLinha = QueryGradeHorarios.field(QStringLiteral("NrSlotTurma")).asInteger();
    // Worked out from the rows now loaded, since the flag may be left from an earlier edit or
    // save.
    setaHorariosPassados();
    try {
        db::save(m_db, [&] {
            // Deleting an inherited slot removes it from this period only: the slots are split and
            // the copy in P is deleted, so earlier and later periods keep theirs. A slot of P is
            // deleted directly, with no split of the others.
            if (HorariosPassados && inicioLinha != c.PeriodoLetivoValidade) {
                const qlonglong copia = copiaDe(duplicaHorarioPeriodo(), inicioLinha, slotLinha);
                // Written without the check: rows this save inserted: the
                // copy in this period of the inherited slot, made above
                // from the slot the tab read, which was ended compared as
                // read.
                db::exec(m_db,
                         QStringLiteral("DELETE FROM HORARIOTURMA") + QLatin1String(kOndeSlot),
                         chaveSlot(c.Turma, c.PeriodoLetivoValidade, copia));
                // Leaves the block given to db::save, not Exclui: the list is still read again
                // below.
                return;
            }
            const db::RowAsRead lido = slotComoLido();
            db::execOneRow(m_db, QStringLiteral("DELETE FROM HORARIOTURMA WHERE ") + lido.asRead,
                           lido.params);
        });
    } catch (const db::Abort&) {
        // Rethrown first so that an abort is not taken for a failed delete by the general handler,
        // which would show its warning.
        throw;
    } catch (const std::exception& e) {
        // Another desk's change or delete: the usual refusal, the list as it
        // now stands.
        if (const auto* d = dynamic_cast<const db::DbError*>(&e);
            d && d->kind() == db::DbError::Kind::NoRowAffected)
            throw;
        ui::msg().warning(QStringLiteral("Não foi possível completar Exclusão!"), kTituloTrelmo);
    }
    // Also reached after the warning above, so the list shows what the table holds whether or not
    // the delete went through.
    alteraEstado(EstadoForm::Navegando);
    reabre();
    if (AposGravar)
        AposGravar();
    return true;
}

} // namespace ensino
