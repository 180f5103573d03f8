#include "platform/ui/calendarbutton.h"

#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/util/walltime.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace ui {

namespace {

QDate officeToday()
{
    try {
        return db::Clock::instance().today();
    } catch (const db::DbError&) {
        // No server to ask: the office's day by this machine's clock.
        return util::wallNow().date();
    }
}

// Below the box, or above it where the screen has no room below (a box at
// the bottom of a maximized window); within the screen's sides, however wide
// the calendar is beside the box.
QPoint popupPosition(const QWidget* box, QSize size)
{
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QScreen* screen = QGuiApplication::screenAt(boxRect.center());
    const QRect room = (screen ? screen : box->screen())->availableGeometry();
    int x = box->layoutDirection() == Qt::RightToLeft ? boxRect.right() + 1 - size.width()
                                                      : boxRect.left();
    int y = boxRect.bottom() + 1;
    if (y + size.height() > room.bottom() + 1 && boxRect.top() - size.height() >= room.top())
        y = boxRect.top() - size.height();
    // No room on either side: on the screen, over the box.
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

// F4 and Alt+Down open the calendar, as they drop a combo box's list down;
// for a date edit, so does a press on its arrow.
class CalendarOpener : public QObject
{
public:
    CalendarOpener(QWidget* box, std::function<void()> open)
        : QObject(box), m_box(box), m_open(std::move(open))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool key = type == QEvent::KeyPress || type == QEvent::ShortcutOverride;
        const bool opening = key ? opens(static_cast<const QKeyEvent*>(event))
                                 : type == QEvent::MouseButtonPress &&
                                       onArrow(static_cast<const QMouseEvent*>(event));
        if (!opening)
            return QObject::eventFilter(watched, event);
        // Taken before any shortcut of the window.
        event->accept();
        if (type != QEvent::ShortcutOverride)
            m_open();
        return true;
    }

private:
    static bool opens(const QKeyEvent* event)
    {
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
               (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
    }

    // Where a date edit with calendarPopup finds its arrow.
    bool onArrow(const QMouseEvent* event) const
    {
        if (event->button() != Qt::LeftButton || !qobject_cast<QDateEdit*>(m_box))
            return false;
        QStyleOptionComboBox option;
        option.initFrom(m_box);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        return m_box->style()->hitTestComplexControl(QStyle::CC_ComboBox, &option,
                                                     event->position().toPoint(),
                                                     m_box) == QStyle::SC_ComboBoxArrow;
    }

    QWidget* m_box;
    std::function<void()> m_open;
};

void openCalendar(QWidget* box, QDate current, const std::function<void(QDate)>& chosen)
{
    auto* calendar = new QCalendarWidget(box);
    calendar->setObjectName(QStringLiteral("Calendario"));
    // Placed by its own edges: a popup has no window frame, and one the
    // platform gave it would be added around that place.
    calendar->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    // An empty box opens on the office's today: Qt's own is UTC's day
    // (platform/util/walltime.h), already tomorrow on the office's evening.
    calendar->setSelectedDate(current.isValid() ? current : officeToday());
    const auto pick = [box, calendar, chosen](QDate day) {
        calendar->close();
        chosen(day);
        box->setFocus();
    };
    // A click on a day, or Return on the day the arrow keys reached;
    // Escape closes the calendar, the box as it was.
    QObject::connect(calendar, &QCalendarWidget::clicked, box, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, box, pick);
    calendar->resize(calendar->sizeHint());
    calendar->move(popupPosition(box, calendar->size()));
    // The days' grid takes the keys as the calendar opens: Return types the
    // day offered without a Tab first.
    calendar->setFocus(Qt::PopupFocusReason);
    calendar->show();
}

} // namespace

QAction* addCalendarButton(QLineEdit* edit, std::function<QDate()> current,
                           std::function<void(QDate)> chosen, std::function<bool()> allowed)
{
    QAction* button =
        edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                        QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("BtnCalendario"));
    button->setToolTip(QStringLiteral("Calendário"));
    new CalendarOpener(edit, [button] { button->trigger(); });
    QObject::connect(button, &QAction::triggered, edit, [edit, current, chosen, allowed] {
        if (!edit->isReadOnly() && (!allowed || allowed()))
            openCalendar(edit, current(), chosen);
    });
    return button;
}

void replaceCalendarPopup(QDateEdit* edit)
{
    new CalendarOpener(edit, [edit] {
        if (edit->isReadOnly() || !edit->isEnabled())
            return;
        // The minimum shown as the special text is the box left empty.
        const bool empty =
            !edit->specialValueText().isEmpty() && edit->date() == edit->minimumDate();
        openCalendar(edit, empty ? QDate() : edit->date(),
                     [edit](QDate day) { edit->setDate(day); });
    });
}

} // namespace ui
