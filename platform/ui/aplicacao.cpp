#include "platform/ui/aplicacao.h"

#include "platform/ui/messages.h"

#include <QEvent>

namespace ui {

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    bool tratado = false;
    if (reportErrors([&] { tratado = QApplication::notify(receiver, event); }))
        return tratado;
    // The handler did not finish: a close it was asked about does not happen,
    // and no other receiver gets the event half handled.
    if (event->type() == QEvent::Close)
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace ui
