#pragma once

// Whether a person can bring a control of a window into view: by scrolling
// the scroll areas around it (the window's own, a tab page's, the main
// window's area) it can be shown whole.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace testsupport {

// A button, an edit or a grid of its own; the parts of a combo box, a spin
// box, a tab bar or a grid belong to their owner.
inline bool ehControleAlcancavel(const QWidget& w)
{
    for (const QWidget* pai = w.parentWidget(); pai; pai = pai->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(pai) || qobject_cast<const QComboBox*>(pai) ||
            qobject_cast<const QAbstractSpinBox*>(pai) || qobject_cast<const QTabBar*>(pai))
            return false;
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
           qobject_cast<const QAbstractItemView*>(&w);
}

// The part of what a scroll area's viewport holds that scrolling brings into
// it, in the viewport's coordinates as it is scrolled now.
inline QRect extensaoRolavel(const QAbstractScrollArea& area)
{
    QRect r = area.viewport()->rect();
    const QScrollBar* h = area.horizontalScrollBar();
    const QScrollBar* v = area.verticalScrollBar();
    if (h->isVisible())
        r.adjust(h->minimum() - h->value(), 0, h->maximum() - h->value(), 0);
    if (v->isVisible())
        r.adjust(0, v->minimum() - v->value(), 0, v->maximum() - v->value());
    return r;
}

inline QString nomeDoWidget(const QWidget& w)
{
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                    : w.objectName();
}

// Whether the main window's area counts as scrolling: a window that opens
// beyond it is reached only by its scroll bars.
enum class AreaDeTrabalho { Rola, NaoRola };

// Empty when the control can be brought into view whole; otherwise the widget
// that cuts it off for good.
inline QString foraDeAlcance(const QWidget& controle,
                             AreaDeTrabalho areaDeTrabalho = AreaDeTrabalho::Rola)
{
    QRect r = controle.rect();
    const QWidget* atual = &controle;
    while (!atual->isWindow() && atual->parentWidget()) {
        const QWidget* pai = atual->parentWidget();
        r.translate(atual->pos());
        const auto* area = qobject_cast<const QAbstractScrollArea*>(pai->parentWidget());
        const bool viewport = area && area->viewport() == pai;
        const bool rola = viewport && (areaDeTrabalho == AreaDeTrabalho::Rola ||
                                       !qobject_cast<const QMdiArea*>(area));
        if (!(rola ? extensaoRolavel(*area) : pai->rect()).contains(r))
            return nomeDoWidget(viewport ? *pai->parentWidget() : *pai);
        // Scrolled into view, it may show anywhere along the viewport in a
        // direction the area scrolls: the viewport must be within reach
        // along it then.
        if (rola) {
            const QRect extensao = extensaoRolavel(*area);
            if (extensao.width() > pai->width())
                r = QRect(0, r.top(), pai->width(), r.height());
            if (extensao.height() > pai->height())
                r = QRect(r.left(), 0, r.width(), pai->height());
        }
        atual = pai;
    }
    return {};
}

// The visible controls of a window that cannot be brought into view whole,
// each as "name (cut off by)".
inline QStringList controlesForaDeAlcance(const QWidget& janela,
                                          AreaDeTrabalho areaDeTrabalho = AreaDeTrabalho::Rola)
{
    QStringList fora;
    for (const QWidget* w : janela.findChildren<QWidget*>()) {
        if (!w->isVisible() || !ehControleAlcancavel(*w))
            continue;
        const QString corte = foraDeAlcance(*w, areaDeTrabalho);
        if (!corte.isEmpty())
            fora << QStringLiteral("%1 (%2)").arg(nomeDoWidget(*w), corte);
    }
    return fora;
}

} // namespace testsupport
