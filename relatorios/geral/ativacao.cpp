/*
 * Watches the work area's activation signal and compares each newly active frame with the last
 * known state, so that only a real change of window restores the frame and calls back.
 */
#include "relatorios/geral/ativacao.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

namespace relgeral {

void VoltaAoNormalAoAtivar(QWidget& janela, std::function<void()> aoVoltar)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(janela.parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    // Shared with the handler, which outlives this call; a frame already active starts as true, so
    // its next signal is no return.
    auto ativa = std::make_shared<bool>(sub->mdiArea()->activeSubWindow() == sub);
    QObject::connect(sub->mdiArea(), &QMdiArea::subWindowActivated, &janela,
                     [sub, ativa, aoVoltar](QMdiSubWindow* agora) {
                         // None while a dialog is up: only coming from another
                         // window counts.
                         if (!agora)
                             return;
                         const bool volta = agora == sub && !*ativa;
                         *ativa = agora == sub;
                         if (!volta)
                             return;
                         if (sub->isMaximized())
                             sub->showNormal();
                         if (aoVoltar)
                             aoVoltar();
                     });
    // A frame maximised at the time of the call is restored at once, without aoVoltar.
    if (sub->isMaximized())
        sub->showNormal();
}

} // namespace relgeral
