#include "frame/aberturacomlinhas.h"

#include "platform/ui/dbgrid.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

namespace frame {

namespace {

// Sizes the window's sub-window at its first showing, then goes.
class AberturaComLinhas : public QObject
{
public:
    AberturaComLinhas(QWidget& janela, const ui::DBGrid& grade, int linhas)
        : QObject(&janela), m_janela(janela), m_grade(&grade), m_linhas(linhas)
    {
        janela.installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == &m_janela && evento->type() == QEvent::Show) {
            m_janela.removeEventFilter(this);
            dimensiona();
            deleteLater();
        }
        return false;
    }

private:
    void dimensiona() const
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(m_janela.parentWidget());
        const QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        // A window opening maximized, as the others are, takes the area.
        if (!area || !m_grade || sub->isMaximized())
            return;
        // The layout's hint gives the list the rows it keeps at least; the
        // rows asked for take that much more height.
        const int naDica =
            std::max(m_grade->sizeHint().height(), m_grade->minimumSizeHint().height());
        const int aMais = std::max(0, m_grade->heightForRows(m_linhas) - naDica);
        const QSize livre = area->viewport()->size();
        sub->resize((sub->sizeHint() + QSize(0, aMais))
                        .boundedTo(livre)
                        .expandedTo(sub->minimumSizeHint()));
        // Placed beside another window while still short, it goes up as far
        // as it grew, so that it stays whole.
        const QPoint onde(std::max(0, std::min(sub->x(), livre.width() - sub->width())),
                          std::max(0, std::min(sub->y(), livre.height() - sub->height())));
        if (onde != sub->pos())
            sub->move(onde);
    }

    QWidget& m_janela;
    QPointer<const ui::DBGrid> m_grade;
    int m_linhas;
};

} // namespace

void AbreComLinhas(QWidget& janela, const ui::DBGrid& grade, int linhas)
{
    new AberturaComLinhas(janela, grade, linhas);
}

} // namespace frame
