#include "platform/ui/calendarbutton.h"

#include "platform/db/clock.h"
#include "platform/db/dberror.h"
#include "platform/util/walltime.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QStyle>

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

} // namespace

QAction* addCalendarButton(QLineEdit* edit, std::function<QDate()> current,
                           std::function<void(QDate)> chosen, std::function<bool()> allowed)
{
    QAction* button =
        edit->addAction(edit->style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                        QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("BtnCalendario"));
    button->setToolTip(QStringLiteral("Calendário"));
    QObject::connect(button, &QAction::triggered, edit, [edit, current, chosen, allowed] {
        if (edit->isReadOnly() || (allowed && !allowed()))
            return;
        auto* calendar = new QCalendarWidget(edit);
        calendar->setObjectName(QStringLiteral("Calendario"));
        calendar->setWindowFlags(Qt::Popup);
        calendar->setAttribute(Qt::WA_DeleteOnClose);
        // An empty box opens on the office's today: Qt's own is UTC's day
        // (platform/util/walltime.h), already tomorrow on the office's evening.
        const QDate date = current();
        calendar->setSelectedDate(date.isValid() ? date : officeToday());
        const auto pick = [edit, calendar, chosen](QDate day) {
            calendar->close();
            chosen(day);
            edit->setFocus();
        };
        // A click on a day, or Return on the day the arrow keys reached.
        QObject::connect(calendar, &QCalendarWidget::clicked, edit, pick);
        QObject::connect(calendar, &QCalendarWidget::activated, edit, pick);
        calendar->move(edit->mapToGlobal(QPoint(0, edit->height())));
        calendar->show();
    });
    return button;
}

} // namespace ui
