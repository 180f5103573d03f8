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
    HeldText(QLineEdit* box, std::function<bool()> changed)
        : QObject(box), m_box(box), m_changed(std::move(changed)), m_held(box->text())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { m_typed = true; });
        // A text the program puts in while nothing is typed (a row shown) is
        // the box's own; one it puts in over a typed one (a data-aware box
        // showing what it just took) leaves the typed change to be left.
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!m_running && !m_typed && !m_box->isModified())
                m_held = m_box->text();
        });
        connect(box, &QLineEdit::editingFinished, this,
                [this] { reportErrors([this] { leave(); }); });
    }

    // True when the step ran and changed what the person sees.
    bool leave()
    {
        // A message of changed() takes the focus from the box, which finishes
        // editing again meanwhile.
        if (m_running)
            return false;
        if (!m_typed || m_box->text() == m_held) {
            m_typed = false;
            return false;
        }
        const QString typed = m_box->text();
        m_running = true;
        struct Done
        {
            HeldText* held;
            ~Done()
            {
                held->m_held = held->m_box->text();
                held->m_typed = false;
                held->m_running = false;
            }
        } done{this};
        const bool shown = m_changed();
        return shown || m_box->text() != typed;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The box's context menu or calendar, or another window, gave the
        // focus back: the person never left the typing.
        if (event->type() == QEvent::FocusIn && !m_running &&
            !comesBack(static_cast<QFocusEvent*>(event)->reason())) {
            m_held = m_box->text();
            m_typed = false;
        }
        return false;
    }

private:
    static bool comesBack(Qt::FocusReason reason)
    {
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    }

    QLineEdit* m_box;
    std::function<bool()> m_changed;
    QString m_held;
    bool m_typed = false;
    bool m_running = false;
};

} // namespace

void onLeftChanged(QLineEdit* box, std::function<bool()> changed)
{
    new HeldText(box, std::move(changed));
}

bool leaveIfChanged(QLineEdit* box)
{
    if (!box->hasFocus() || !box->hasAcceptableInput())
        return false;
    bool shown = false;
    for (QObject* child : box->children())
        if (auto* held = dynamic_cast<HeldText*>(child))
            shown = held->leave() || shown;
    return shown;
}

} // namespace ui
