/*
 * Lets a key pressed in a widget run a step, through an event filter that sees the key before the
 * widget does.
 */
#include "platform/ui/teclagrade.h"

#include "platform/ui/messages.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

class TeclaDaGrade : public QObject
{
public:
    TeclaDaGrade(int tecla, std::function<void()> passo, QObject* parent)
        : QObject(parent), m_tecla(tecla), m_passo(std::move(passo))
    {
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            // The modifiers must be exactly none, so Shift with the key still reaches the widget.
            if (tecla->key() == m_tecla && tecla->modifiers() == Qt::NoModifier) {
                reportErrors(m_passo);
                // The key is used up even when the step failed.
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    int m_tecla;
    std::function<void()> m_passo;
};

} // namespace

void onKey(QWidget* widget, int key, std::function<void()> step)
{
    // The widget owns the filter and deletes it with itself. Of two filters for the same key, the
    // one installed last runs and stops the other.
    widget->installEventFilter(new TeclaDaGrade(key, std::move(step), widget));
}

} // namespace ui
