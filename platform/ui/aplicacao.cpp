#include "platform/ui/aplicacao.h"

#include "platform/ui/messages.h"

#include <QEvent>

namespace ui {

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    // Every event passes here: no work beyond the try while nothing fails.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentError();
    }
    // The handler did not finish: a close it was asked about does not happen,
    // and no other receiver gets the event half handled.
    if (event->type() == QEvent::Close)
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace ui
