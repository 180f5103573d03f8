#include "frame/aberturacomlinhas.h"

#include "frame/larguracolunas.h"
#include "platform/ui/dbgrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>

namespace frame {

int TitulosAVista(ui::DBGrid& grade)
{
    QHeaderView* cabecalho = grade.horizontalHeader();
    QList<LarguraColuna> colunas;
    int total = 0;
    for (int c = 0; c < cabecalho->count(); ++c) {
        if (cabecalho->isSectionHidden(c))
            continue;
        const int largura = cabecalho->sectionSize(c);
        colunas.append({c, largura, std::min(largura, cabecalho->sectionSizeHint(c))});
        total += largura;
    }
    const int vista = cabecalho->viewport()->width();
    if (total <= vista)
        return 0;
    const int teto = TetoDasColunas(colunas, vista);
    for (const LarguraColuna& c : colunas)
        grade.setColumnWidth(c.coluna, std::max(std::min(c.largura, teto), c.titulo));
    return std::max(0, SomaSobTeto(colunas, teto) - vista);
}

namespace {

// Sizes the window's sub-window at its first showing, its lists' columns to
// it, then goes.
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
        // The lists' headings in sight; those that need more widen the
        // window, as far as the area allows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        int falta = 0;
        for (ui::DBGrid* grade : m_janela.findChildren<ui::DBGrid*>())
            if (grade->isVisible())
                falta = std::max(falta, TitulosAVista(*grade));
        const int largura = std::min(sub->width() + falta, livre.width());
        if (largura > sub->width()) {
            sub->resize(largura, sub->height());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (ui::DBGrid* grade : m_janela.findChildren<ui::DBGrid*>())
                if (grade->isVisible())
                    TitulosAVista(*grade);
        }
        // Placed beside another window while still short, it goes up as far
        // as it grew, so that it stays whole.
        PoeInteiraNaArea(*sub);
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

void PoeInteiraNaArea(QMdiSubWindow& sub)
{
    const QMdiArea* area = sub.mdiArea();
    if (!area)
        return;
    const QSize livre = area->viewport()->size();
    const QSize tamanho = sub.size().boundedTo(livre).expandedTo(sub.minimumSizeHint());
    if (tamanho != sub.size())
        sub.resize(tamanho);
    const QPoint onde(std::max(0, std::min(sub.x(), livre.width() - sub.width())),
                      std::max(0, std::min(sub.y(), livre.height() - sub.height())));
    if (onde != sub.pos())
        sub.move(onde);
}

} // namespace frame
