/*
 * Shows one database field as a date edit, a time edit or both, and writes the two parts back as
 * one value. loadField splits the field into m_data and m_hora, MostraPartes turns them into text,
 * and typing or the calendar changes them and sets m_pendente. Losing the focus leads through Sai
 * to commitField, which joins the parts and writes them through the link. m_commitando keeps a
 * focus change during a message or a write from starting a second commit.
 */
#include "components/datahora/dbdatetime.h"

#include "platform/ui/calendarbutton.h"
#include "platform/ui/messages.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>

namespace components {

namespace {

// Day zero of the stored values: a time without a date lands on it.
const QDate kDiaZero(1899, 12, 30);

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// An empty masked edit still returns its separators, such as "//", so emptiness is judged by the
// digits.
bool SemDigitos(const QString& texto)
{
    return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

TDBDateTime::TDBDateTime(QWidget* parent)
    : QFrame(parent), m_editData(new QLineEdit(this)), m_editHora(new QLineEdit(this))
{
    setFrameShape(QFrame::NoFrame);
    resize(width(), 21);
    m_editData->setObjectName(QStringLiteral("EditData"));
    m_editData->setInputMask(QStringLiteral("00/00/0000;_"));
    ui::addCalendarButton(
        m_editData, [this] { return m_data; },
        [this](QDate escolhida) {
            // MostraPartes sets the text by code, which does not emit textEdited, so the part and
            // m_pendente have to be set here.
            m_data = escolhida;
            m_pendente = true;
            MostraPartes();
        });
    m_editHora->setObjectName(QStringLiteral("EditHora"));
    m_editHora->setInputMask(QStringLiteral("00:00:00;_"));
    for (QLineEdit* edit : {m_editData, m_editHora})
        edit->installEventFilter(this);
    connect(m_editData, &QLineEdit::textEdited, this, &TDBDateTime::DataEditada);
    connect(m_editHora, &QLineEdit::textEdited, this, &TDBDateTime::HoraEditada);
    Dispoe();
    loadField();
}

void TDBDateTime::setKind(TDateTimeKind kind)
{
    m_kind = kind;
    Dispoe();
}

void TDBDateTime::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateEditable();
}

void TDBDateTime::setColor(const QColor& color)
{
    m_color = color;
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_editData),
                       static_cast<QWidget*>(m_editHora)}) {
        QPalette paleta = w->palette();
        paleta.setColor(QPalette::Window, color);
        paleta.setColor(QPalette::Base, color);
        w->setPalette(paleta);
    }
}

void TDBDateTime::setDateCtrlWidth(int width)
{
    m_dateCtrlWidth = width;
    Dispoe();
}

void TDBDateTime::setDateCtrlAlign(TDateCtrlAlign align)
{
    m_align = align;
    Dispoe();
}

void TDBDateTime::setEnableSeconds(bool enable)
{
    m_enableSeconds = enable;
    m_editHora->setInputMask(enable ? QStringLiteral("00:00:00;_") : QStringLiteral("00:00;_"));
    // The mask has just changed its number of digits, so the time is written again from m_hora,
    // which still has its seconds.
    MostraPartes();
}

void TDBDateTime::Dispoe()
{
    const bool comData = m_kind != TDateTimeKind::dtkTime;
    const bool comHora = m_kind != TDateTimeKind::dtkDate;
    m_editData->setVisible(comData);
    m_editHora->setVisible(comHora);
    if (!(comData && comHora)) {
        (comData ? m_editData : m_editHora)->setGeometry(rect());
        return;
    }
    // The limit keeps the time edit's width from going negative. At width 200 with a date width of
    // 90 and daRight, the date starts at 110 and the time takes 0 to 110.
    const int larguraData = std::min(m_dateCtrlWidth, width());
    const bool direita = m_align == TDateCtrlAlign::daRight;
    const int xData = direita ? width() - larguraData : 0;
    m_editData->setGeometry(xData, 0, larguraData, height());
    m_editHora->setGeometry(direita ? 0 : larguraData, 0, width() - larguraData, height());
    if (direita)
        setTabOrder(m_editHora, m_editData);
    else
        setTabOrder(m_editData, m_editHora);
}

QSize TDBDateTime::sizeHint() const
{
    // Laid out by hand: as high as an edit, wide enough for both parts.
    return {m_dateCtrlWidth + m_editHora->sizeHint().width(), m_editData->sizeHint().height()};
}

// The field's type sets the kind only on the load where the field appears (m_ativo still false),
// so a kind set later survives the following loads. Parts typed but not committed are replaced by
// the field's value.
void TDBDateTime::loadField()
{
    const std::optional<db::Field> f = field();
    if (f && !m_ativo) {
        if (f->type() == db::FieldType::Date)
            setKind(TDateTimeKind::dtkDate);
        else if (f->type() == db::FieldType::Time)
            setKind(TDateTimeKind::dtkTime);
    }
    m_ativo = f.has_value();
    m_recusados.clear();
    m_data = QDate();
    m_hora = QTime(0, 0);
    // Tells null from a stored midnight, as m_hora is 00:00 for both.
    m_vazio = !f || f->isNull();
    if (!m_vazio) {
        const QVariant valor = f->value();
        if (valor.typeId() == QMetaType::QTime) {
            m_hora = valor.toTime();
        } else {
            const QDateTime dataHora = f->asDateTime();
            // Undoes the day commitField fills in: a stored 30/12/1899 14:30 shows 14:30 with an
            // empty date.
            if (dataHora.date() != kDiaZero)
                m_data = dataHora.date();
            m_hora = dataHora.time();
        }
    }
    m_pendente = false;
    MostraPartes();
    updateEditable();
}

void TDBDateTime::MostraPartes()
{
    m_carregando = true;
    m_editData->setText(m_data.isValid() ? m_data.toString(kFormatoData) : QString());
    QString hora;
    // A null field shows no time, but once a part was changed the time is shown: picking a day in
    // an empty control displays 00:00:00 beside it.
    if (!m_vazio || m_pendente) {
        hora = m_hora.toString(QStringLiteral("HH:mm:ss"));
        // Only the text is cut. m_hora keeps its seconds, so changing just the date of 10:20:30
        // writes 10:20:30 back.
        if (!m_enableSeconds)
            hora = hora.left(5);
    }
    m_editHora->setText(hora);
    m_carregando = false;
}

void TDBDateTime::DataEditada()
{
    if (m_carregando)
        return;
    const QString texto = m_editData->text();
    if (SemDigitos(texto)) {
        m_data = QDate();
    } else {
        const QDate lida = QDate::fromString(texto, kFormatoData);
        // m_data keeps the last whole date meanwhile; commitField reads the text itself, so a
        // half-typed date is not passed over.
        if (!lida.isValid())
            return; // not a whole date yet
        m_data = lida;
    }
    m_pendente = true;
}

void TDBDateTime::HoraEditada()
{
    if (m_carregando)
        return;
    const QString texto = m_editHora->text();
    m_pendente = true;
    if (SemDigitos(texto)) {
        m_hora = QTime(0, 0);
        return;
    }
    QTime hora = QTime::fromString(texto, QStringLiteral("HH:mm:ss"));
    // Covers the mask without seconds and seconds left blank: "10:20:" is cut to "10:20" and read
    // as 10:20:00.
    if (!hora.isValid())
        hora = QTime::fromString(texto.left(5), QStringLiteral("HH:mm"));
    if (hora.isValid())
        m_hora = hora; // an unreadable time keeps the last one
}

// Returns true when the value was written or there was nothing to write. After a refusal
// m_pendente is left as it was, so a later save tries again.
bool TDBDateTime::commitField()
{
    const QString textoData = m_editData->text();
    // Needed besides m_pendente, which a date that never became whole does not set. With dtkTime
    // the date edit is hidden and its text ignored.
    const bool dataInvalida = m_kind != TDateTimeKind::dtkTime && !SemDigitos(textoData) &&
                              !QDate::fromString(textoData, kFormatoData).isValid();
    if (!m_pendente && !dataInvalida)
        return true;
    if (m_commitando) // the message box taking the focus leaves the control again
        return false;
    const std::optional<db::Field> f = field();
    if (!f)
        return false;
    if (dataInvalida) {
        // Kept in the control for correction rather than dropped in silence.
        m_commitando = true;
        ui::MessageService::instance().error(
            QStringLiteral("'%1' não é um valor válido para o campo %2.")
                .arg(textoData, f->def().messageLabel()));
        m_commitando = false;
        return false;
    }
    QVariant valor;
    // No date and midnight together count as empty and leave valor null. A time alone goes on day
    // zero, so 14:30 becomes 30/12/1899 14:30 in a date-time field.
    if (m_data.isValid() || m_hora != QTime(0, 0)) {
        const QDate dia = m_data.isValid() ? m_data : kDiaZero;
        // The field's type decides what is written, not m_kind: a date field gets no time and a
        // time field no day.
        switch (f->type()) {
        case db::FieldType::Date:
            valor = dia;
            break;
        case db::FieldType::Time:
            valor = m_hora;
            break;
        default:
            valor = QDateTime(dia, m_hora);
            break;
        }
    }
    m_commitando = true;
    const bool escrito = m_link.write(valor);
    m_commitando = false;
    if (escrito)
        m_pendente = false;
    return escrito;
}

void TDBDateTime::Sai()
{
    if (m_commitando || !dataSource() || !dataSource()->isEditing())
        return;
    // Leaving again, the focus given back among them included, says a
    // refusal once, until other texts are typed. A save still says it.
    const QString textos = m_editData->text() + QLatin1Char('\n') + m_editHora->text();
    if (textos == m_recusados)
        return;
    // Cleared before the attempt, so that after an accepted value the same refused texts are
    // reported again if they come back.
    m_recusados.clear();
    if (commitField() || !field())
        return;
    m_recusados = textos;
    ui::returnFocus(m_kind == TDateTimeKind::dtkTime ? m_editHora : m_editData);
}

void TDBDateTime::updateEditable()
{
    // Typing is let through only while the dataset is being edited, so a commit on leaving has an
    // edit to write into.
    const bool editavel =
        !m_readOnly && dataSource() && dataSource()->isEditing() && !m_link.isFieldReadOnly();
    m_editData->setReadOnly(!editavel);
    m_editHora->setReadOnly(!editavel);
}

bool TDBDateTime::eventFilter(QObject* watched, QEvent* event)
{
    // Runs for both edits, so moving from the date to the time already commits. The event is only
    // watched and still reaches the edit.
    if (event->type() == QEvent::FocusOut)
        Sai();
    return QFrame::eventFilter(watched, event);
}

void TDBDateTime::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    Sai();
}

void TDBDateTime::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit OnResize();
    Dispoe();
}

} // namespace components
