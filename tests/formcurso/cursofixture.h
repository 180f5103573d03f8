#pragma once

#include "platform/util/utf8.h"

// The course window's tests: a main window with the course module wired,
// its data module, and the period tests' units, courses and periods at hand.

#include "frame/dados.h"
#include "platform/ui/dbgrid.h"
#include "tests/periodos/periodosfixture.h"

#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <memory>
#include <ostream>

// Failures show the texts.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << texto.toStdString();
}

namespace cursotest {

using util::u8;

class JanelaCursoBase : public periodostest::PeriodosTest
{
protected:
    void SetUp() override
    {
        PeriodosTest::SetUp();
        dados = std::make_unique<frame::TDados>();
        frame::setDados(dados.get());
        principal->usuario.EscopoTotal = true;
    }

    void TearDown() override
    {
        principal->mdiArea()->closeAllSubWindows();
        settle();
        // The windows still open hold the data module: they go first.
        principal.reset();
        dados.reset();
        PeriodosTest::TearDown();
    }

    // A click on the grid's first row whose shown cells hold every text.
    static void clicaLinha(ui::DBGrid& grade, const QStringList& textos)
    {
        QAbstractItemModel& m = *grade.model();
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList vistos;
            int coluna = -1;
            for (int c = 0; c < m.columnCount(); ++c)
                if (!grade.isColumnHidden(c)) {
                    vistos << m.index(r, c).data().toString().trimmed();
                    coluna = c;
                }
            if (coluna < 0 || !std::all_of(textos.begin(), textos.end(),
                                           [&](const QString& t) { return vistos.contains(t); }))
                continue;
            grade.scrollTo(m.index(r, coluna));
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                              grade.visualRect(m.index(r, coluna)).center());
            settle();
            return;
        }
        ADD_FAILURE() << "no row shows " << textos.join(u'|').toStdString();
    }
    static void clicaLinha(ui::DBGrid& grade, const QString& texto)
    {
        clicaLinha(grade, QStringList{texto});
    }

    // A click on the tab of the tab widget.
    static void clicaAba(QTabWidget& abas, int indice)
    {
        QTest::mouseClick(abas.tabBar(), Qt::LeftButton, {},
                          abas.tabBar()->tabRect(indice).center());
        settle();
    }

    std::unique_ptr<frame::TDados> dados;
};

} // namespace cursotest
