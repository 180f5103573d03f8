#include "platform/ui/gruporadio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QRadioButton>

namespace ui {

namespace {

class GrupoRadio : public QObject
{
public:
    explicit GrupoRadio(QWidget& grupo) : QObject(&grupo)
    {
        for (QRadioButton* b : grupo.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
            if (!b->autoExclusive())
                continue;
            m_botoes.append(b);
            b->installEventFilter(this);
            connect(b, &QAbstractButton::toggled, this, [this](bool ligado) {
                if (ligado)
                    paradaNaEscolha();
            });
        }
        paradaNaEscolha();
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (m_repassando || evento->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            break;
        default:
            return false;
        }
        auto* botao = static_cast<QAbstractButton*>(objeto);
        if (botao->isChecked())
            return false;
        // From a choice not made Qt moves the focus without choosing: the key
        // goes its way, then the choice it reached is chosen.
        m_repassando = true;
        QCoreApplication::sendEvent(botao, evento);
        m_repassando = false;
        auto* alcancado = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (alcancado && alcancado != botao && m_botoes.contains(alcancado) &&
            !alcancado->isChecked())
            alcancado->click();
        // Delivered whole already, to the parents too where it was ignored.
        evento->accept();
        return true;
    }

private:
    // Tab stops on the choice made, not on the one last focused, unless
    // the focus is in the group, where Qt keeps it on the focused one.
    void paradaNaEscolha()
    {
        QAbstractButton* escolhido = nullptr;
        for (QAbstractButton* b : m_botoes) {
            if (b->hasFocus())
                return;
            if (b->isChecked())
                escolhido = b;
        }
        if (!escolhido)
            return;
        for (QAbstractButton* b : m_botoes) {
            const int politica =
                b == escolhido ? b->focusPolicy() | Qt::TabFocus : b->focusPolicy() & ~Qt::TabFocus;
            b->setFocusPolicy(Qt::FocusPolicy(politica));
        }
    }

    QList<QAbstractButton*> m_botoes;
    bool m_repassando = false;
};

} // namespace

void escolhaPelasSetas(QWidget& grupo)
{
    new GrupoRadio(grupo);
}

} // namespace ui
