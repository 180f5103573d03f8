#include "cursos/abasverticais.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

namespace cursos {

namespace {

constexpr int kMargem = 8;

// The west tab bar with its labels turned back to horizontal.
class BarraVertical : public QTabBar
{
public:
    explicit BarraVertical(QWidget* parent) : QTabBar(parent)
    {
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
    }

protected:
    // As wide as a top tab of the caption, one line of text high: twenty tabs
    // fit the window's height.
    QSize tabSizeHint(int indice) const override
    {
        return {QTabBar::tabSizeHint(indice).height(), fontMetrics().height() + kMargem};
    }

    QSize minimumTabSizeHint(int indice) const override { return tabSizeHint(indice); }

    void paintEvent(QPaintEvent*) override
    {
        QStylePainter pintor(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab opcao;
            initStyleOption(&opcao, i);
            pintor.drawControl(QStyle::CE_TabBarTabShape, opcao);
            // The label as a top tab lays it out: across.
            opcao.shape = QTabBar::RoundedNorth;
            pintor.drawControl(QStyle::CE_TabBarTabLabel, opcao);
        }
    }
};

} // namespace

TAbasVerticais::TAbasVerticais(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new BarraVertical(this));
    setTabPosition(QTabWidget::West);
}

} // namespace cursos
