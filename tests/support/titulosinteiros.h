#pragma once

// Whether the lists of a window show their headings whole.

#include "platform/ui/dbgrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// Each list of the window on view shows its headings whole: no column
// narrower than its heading's text, in bold as over the chosen row, and the
// heading's margins, nor beyond the list's edge.
inline void confereTitulosInteiros(const QWidget& janela)
{
    for (const ui::DBGrid* grade : janela.findChildren<ui::DBGrid*>()) {
        if (!grade->isVisible() || !grade->model())
            continue;
        const QHeaderView* cabecalho = grade->horizontalHeader();
        // A heading over the chosen row's columns is drawn in bold.
        QFont negrito = cabecalho->font();
        negrito.setBold(true);
        const QFontMetrics medida(negrito);
        const int margens =
            2 * cabecalho->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecalho);
        for (int c = 0; c < cabecalho->count(); ++c) {
            if (cabecalho->isSectionHidden(c))
                continue;
            const QString titulo = grade->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(cabecalho->sectionSize(c), medida.horizontalAdvance(titulo) + margens)
                << grade->objectName().toStdString() << ": " << titulo.toStdString();
            EXPECT_LE(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c),
                      cabecalho->viewport()->width())
                << grade->objectName().toStdString() << ": " << titulo.toStdString()
                << " beyond the list's edge";
        }
    }
}

} // namespace testsupport
