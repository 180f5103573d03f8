#include "frame/rolagem.h"

#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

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
        const int moldura = 2 * frameWidth();
        return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) +
               QSize(moldura, moldura);
    }
};

} // namespace

void RolaSeNaoCouber(QWidget& widget)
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
    auto* area = new AreaRolavel(&widget);
    area->setObjectName(widget.objectName() + QStringLiteral("Rolagem"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // no stop of its own between the controls
    area->setWidgetResizable(true);
    area->setWidget(conteudo);
    // The page's own background shows through, as before.
    conteudo->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* envolve = new QVBoxLayout(&widget);
    envolve->setContentsMargins(0, 0, 0, 0);
    envolve->addWidget(area);
}

} // namespace frame
