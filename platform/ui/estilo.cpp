#include "platform/ui/estilo.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTextBrowser>
#include <QTextEdit>

namespace ui {

namespace {

class EstiloDoPrograma : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    using QProxyStyle::QProxyStyle;

    // Every memo and rich-text box, bound or plain, built in code or from a
    // .ui: Tab and Shift+Tab leave it as they leave every other box, never
    // typing an invisible tab into the text. A viewer keeps Tab for its links.
    void polish(QWidget* widget) override
    {
        QProxyStyle::polish(widget);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            memo->setTabChangesFocus(true);
        else if (auto* texto = qobject_cast<QTextEdit*>(widget);
                 texto && !qobject_cast<QTextBrowser*>(widget))
            texto->setTabChangesFocus(true);
    }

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
