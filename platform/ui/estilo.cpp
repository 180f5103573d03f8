#include "platform/ui/estilo.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace ui {

namespace {

class EstiloDoPrograma : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* barra = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || barra == nullptr ||
            !(barra->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The groove and the arrows as the base style draws them; the slider
        // over them.
        QStyleOptionSlider resto(*barra);
        resto.subControls &= ~SC_ScrollBarSlider;
        QProxyStyle::drawComplexControl(control, &resto, painter, widget);

        const QRect cursor = subControlRect(CC_ScrollBar, barra, SC_ScrollBarSlider, widget);
        if (cursor.isEmpty())
            return;
        QColor cor = barra->palette.color(QPalette::Mid);
        if (!(barra->state & State_Enabled))
            cor = cor.lighter(115);
        else if (barra->activeSubControls & SC_ScrollBarSlider &&
                 barra->state & (State_Sunken | State_MouseOver))
            cor = cor.darker(115);
        painter->save();
        painter->setPen(cor.darker(130));
        painter->setBrush(cor);
        painter->drawRect(cursor.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

} // namespace

void aplicaEstilo()
{
    // A style given by -style or QT_STYLE_OVERRIDE is the base kept.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new EstiloDoPrograma(base));
}

} // namespace ui
