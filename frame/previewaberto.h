#pragma once

#include "frame/contexto.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

namespace frame {

// A report preview is open, as a window of its own or inside the main window:
// parameter windows stay open while it is.
inline bool PreviewAberto(const frame::Contexto& contexto)
{
    QWidgetList janelas = QApplication::topLevelWidgets();
    if (const QMdiArea* area = contexto.barra ? contexto.barra->mdiArea() : nullptr)
        for (QMdiSubWindow* sub : area->subWindowList())
            janelas << sub->widget();
    return std::any_of(janelas.begin(), janelas.end(), [](const QWidget* w) {
        return w && w->isVisible() && w->objectName() == QLatin1String("FormPreview");
    });
}

} // namespace frame
