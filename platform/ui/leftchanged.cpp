#include "platform/ui/leftchanged.h"

#include "platform/ui/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

namespace {

class HeldText : public QObject
{
public:
    HeldText(QLineEdit* box, std::function<void()> changed)
        : QObject(box), m_box(box), m_changed(std::move(changed)), m_held(box->text())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this,
                [this] { reportErrors([this] { leave(); }); });
    }

    void leave()
    {
        // A message of changed() takes the focus from the box, which finishes
        // editing again meanwhile.
        if (m_running || m_box->text() == m_held)
            return;
        m_running = true;
        struct Done
        {
            HeldText* held;
            ~Done()
            {
                held->m_held = held->m_box->text();
                held->m_running = false;
            }
        } done{this};
        m_changed();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Back from the box's own popup (a calendar) the person is still in
        // the box: what the popup put in is still to be left.
        if (event->type() == QEvent::FocusIn && !m_running &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_held = m_box->text();
        return false;
    }

private:
    QLineEdit* m_box;
    std::function<void()> m_changed;
    QString m_held;
    bool m_running = false;
};

} // namespace

void onLeftChanged(QLineEdit* box, std::function<void()> changed)
{
    new HeldText(box, std::move(changed));
}

void leaveIfChanged(QLineEdit* box)
{
    if (!box->hasFocus() || !box->hasAcceptableInput())
        return;
    for (QObject* child : box->children())
        if (auto* held = dynamic_cast<HeldText*>(child))
            held->leave();
}

} // namespace ui
