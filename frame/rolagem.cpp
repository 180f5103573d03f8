#include "frame/rolagem.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace frame {

namespace {

constexpr char kRolagem[] = "trelmoRolagem";

// As large as its contents want (and at least their least size, as a layout
// would give them): a plain scroll area caps its size hint at a few dozen
// lines, which would shrink the windows sized by their hints.
class AreaRolavel : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + moldura();
    }

protected:
    QSize moldura() const { return {2 * frameWidth(), 2 * frameWidth()}; }
};

// Laid out by the window itself: the editors of a grid, a combo box or a spin
// box, and what an inner scroll area holds, are cared for by their owner.
bool dispostoPelaJanela(const QWidget& w, const QWidget& conteudo)
{
    for (const QWidget* pai = w.parentWidget(); pai && pai != &conteudo; pai = pai->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(pai) || qobject_cast<const QComboBox*>(pai) ||
            qobject_cast<const QAbstractSpinBox*>(pai))
            return false;
    return true;
}

// A widget given less room than its least size keeps that size: it covers a
// neighbour in its layout or sticks out of the widget the layout fills.
Qt::Orientations sobrepostos(const QLayout& layout)
{
    Qt::Orientations apertado;
    const QRect dentro = layout.parentWidget()->rect();
    QList<QRect> vizinhos;
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->isEmpty())
            continue;
        if (const QLayout* interno = item->layout())
            apertado |= sobrepostos(*interno);
        const QRect r = item->widget() ? item->widget()->geometry() : item->geometry();
        if (r.right() > dentro.right())
            apertado |= Qt::Horizontal;
        if (r.bottom() > dentro.bottom())
            apertado |= Qt::Vertical;
        for (const QRect& vizinho : vizinhos) {
            const QRect comum = r.intersected(vizinho);
            if (!comum.isEmpty())
                apertado |= comum.width() >= comum.height() ? Qt::Vertical : Qt::Horizontal;
        }
        vizinhos << r;
    }
    return apertado;
}

// The directions in which something has less room than it needs: a field
// shorter than it asks or narrower than its least width, a text narrower than
// it is, a widget that does not fit where its layout puts it.
Qt::Orientations apertados(const QWidget& conteudo)
{
    Qt::Orientations apertado = sobrepostos(*conteudo.layout());
    for (const QWidget* w : conteudo.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&conteudo) || !dispostoPelaJanela(*w, conteudo))
            continue;
        if (w->layout())
            apertado |= sobrepostos(*w->layout());
        const bool campo = qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
                           qobject_cast<const QAbstractSpinBox*>(w);
        if (campo && w->height() < w->sizeHint().height())
            apertado |= Qt::Vertical;
        if ((campo || qobject_cast<const QLabel*>(w)) && w->width() < w->minimumSizeHint().width())
            apertado |= Qt::Horizontal;
    }
    return apertado;
}

// A window's area: it asks for what the window's controls ask, so the window
// keeps its size; its controls get all the room there is, as before, even
// less than their least size when only what scrolls by itself (a grid, a
// list) gives it up. Only when something else would be squeezed do they get
// their least size in that direction, and the window scrolls.
class AreaDaJanela : public AreaRolavel
{
public:
    using AreaRolavel::AreaRolavel;

    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        return widget()->minimumSizeHint() + moldura();
    }

protected:
    // The window's hints follow its controls' as they change (rows, texts,
    // pages shown), as when they were laid out in it directly.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto == widget() &&
            (evento->type() == QEvent::LayoutRequest || evento->type() == QEvent::Show)) {
            if (evento->type() == QEvent::LayoutRequest)
                updateGeometry();
            confereDepois();
        }
        return QScrollArea::eventFilter(objeto, evento);
    }

    void resizeEvent(QResizeEvent* evento) override
    {
        QScrollArea::resizeEvent(evento);
        confereDepois();
    }

private:
    // Once the controls are laid out at their new size.
    void confereDepois()
    {
        if (m_conferencia)
            return;
        m_conferencia = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_conferencia = false;
                confere();
            },
            Qt::QueuedConnection);
    }

    void confere()
    {
        QWidget* conteudo = widget();
        if (!conteudo || !conteudo->isVisible())
            return;
        const QSize livre = maximumViewportSize();
        QSize minimo = conteudo->minimumSize();
        // More room than when they were last squeezed: try them in it again.
        if (livre.width() > m_apertouEm.width())
            minimo.setWidth(0);
        if (livre.height() > m_apertouEm.height())
            minimo.setHeight(0);
        poeMinimo(minimo);
        const Qt::Orientations apertado = apertados(*conteudo);
        const QSize precisa = conteudo->minimumSizeHint();
        if (apertado & Qt::Horizontal && minimo.width() == 0) {
            m_apertouEm.setWidth(livre.width());
            minimo.setWidth(precisa.width());
        }
        if (apertado & Qt::Vertical && minimo.height() == 0) {
            m_apertouEm.setHeight(livre.height());
            minimo.setHeight(precisa.height());
        }
        poeMinimo(minimo);
    }

    // The controls are laid out again at once, at the viewport's size or
    // this least one.
    void poeMinimo(const QSize& minimo)
    {
        if (widget()->minimumSize() == minimo)
            return;
        widget()->setMinimumSize(minimo);
        QEvent refaz(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &refaz);
    }

    QSize m_apertouEm{-1, -1};
    bool m_conferencia = false;
};

// Gives the window's area all the room, and asks for what the area asks now:
// a box layout would answer what it read before the controls last changed (a
// window reading its own least size just after changing a control).
class LayoutDaArea : public QLayout
{
public:
    LayoutDaArea(QWidget& pai, QWidget& area) : QLayout(&pai)
    {
        setContentsMargins(0, 0, 0, 0);
        addChildWidget(&area);
        m_item = std::make_unique<QWidgetItem>(&area);
    }

    void addItem(QLayoutItem* item) override { delete item; }
    QLayoutItem* itemAt(int i) const override { return i == 0 ? m_item.get() : nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 1; }
    QSize sizeHint() const override { return m_item->sizeHint(); }
    QSize minimumSize() const override { return m_item->minimumSize(); }

    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        m_item->setGeometry(r);
    }

private:
    std::unique_ptr<QWidgetItem> m_item;
};

} // namespace

void RolaSeNaoCouber(QWidget& widget, PedeEspaco pede)
{
    QLayout* layout = widget.layout();
    if (!layout || widget.property(kRolagem).toBool())
        return;
    widget.setProperty(kRolagem, true);
    const QList<QWidget*> filhos = widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Made inside the widget, so the controls never leave its window and keep
    // their tab order.
    auto* conteudo = new QWidget(&widget);
    conteudo->setObjectName(widget.objectName() + QStringLiteral("Conteudo"));
    conteudo->setLayout(layout); // with the widgets it places
    // Widgets placed by hand move along, where they were.
    for (QWidget* filho : filhos)
        if (filho->parentWidget() == &widget && !filho->isWindow() && filho != conteudo) {
            const QRect onde = filho->geometry();
            filho->setParent(conteudo);
            filho->setGeometry(onde);
        }
    AreaRolavel* area =
        pede == PedeEspaco::DosControles ? new AreaDaJanela(&widget) : new AreaRolavel(&widget);
    area->setObjectName(widget.objectName() + QStringLiteral("Rolagem"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // no stop of its own between the controls
    area->setWidgetResizable(true);
    area->setWidget(conteudo);
    // The page's own background shows through, as before.
    conteudo->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    if (pede == PedeEspaco::DosControles) {
        // Its least size is the area's to give (see AreaDaJanela).
        conteudo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        new LayoutDaArea(widget, *area);
        return;
    }
    auto* envolve = new QVBoxLayout(&widget);
    envolve->setContentsMargins(0, 0, 0, 0);
    envolve->addWidget(area);
}

} // namespace frame
