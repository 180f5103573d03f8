#include "frame/ordemtab.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QList>
#include <QWidget>

namespace frame {

namespace {

// A box inside a control (a list's editor, a combo's or spin box's text)
// goes with its control.
bool dentroDeControle(const QWidget* w, const QWidget* parte)
{
    for (const QWidget* pai = w->parentWidget(); pai && pai != parte; pai = pai->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(pai) || qobject_cast<const QComboBox*>(pai) ||
            qobject_cast<const QAbstractSpinBox*>(pai))
            return true;
    return false;
}

// The controls of the part that take the focus, in the window's order.
QList<QWidget*> controles(QWidget* parte)
{
    if (parte->focusPolicy() != Qt::NoFocus)
        return {parte};
    QList<QWidget*> lista;
    for (QWidget* w = parte->nextInFocusChain(); w != parte; w = w->nextInFocusChain())
        if (parte->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !w->focusProxy() &&
            !dentroDeControle(w, parte))
            lista.append(w);
    return lista;
}

} // namespace

void OrdemDeTab(const QList<QWidget*>& partes)
{
    QWidget* anterior = nullptr;
    for (QWidget* parte : partes)
        for (QWidget* w : controles(parte)) {
            if (anterior)
                QWidget::setTabOrder(anterior, w);
            anterior = w;
        }
}

} // namespace frame
