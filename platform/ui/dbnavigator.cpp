/*
 * Builds a row of four tool buttons that move through the records of a data source's dataset. A
 * click goes through move(), which first has the source take in pending edits, then navigates
 * under reportErrors and refreshes the buttons. The source's own signals lead to the same refresh,
 * so the enabled states also follow moves made elsewhere.
 */
#include "platform/ui/dbnavigator.h"

#include "platform/ui/messages.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace ui {

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    struct Spec
    {
        const char* name;
        QString hint;
        QStyle::StandardPixmap icon;
    };
    // The order must match the Button enum: the loop index serves both as the index into m_buttons
    // and, cast to Button, as the move to make.
    const Spec specs[] = {
        {"nbFirst", QStringLiteral("Primeiro"), QStyle::SP_MediaSkipBackward},
        {"nbPrior", QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward},
        {"nbNext", QStringLiteral("Próximo"), QStyle::SP_MediaSeekForward},
        {"nbLast", QStringLiteral("Último"), QStyle::SP_MediaSkipForward},
    };
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(specs[i].name));
        b->setToolTip(specs[i].hint);
        b->setStatusTip(specs[i].hint);
        b->setIcon(style()->standardIcon(specs[i].icon));
        b->setAutoRaise(true);
        b->setFocusPolicy(
            Qt::NoFocus); // a click must not take the focus from the control being typed in
        connect(b, &QToolButton::clicked, this, [this, i] { move(static_cast<Button>(i)); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    updateButtons();
}

// Setting the same source again returns early, so its signals are not connected twice. Null
// unbinds and leaves all four buttons off.
void DBNavigator::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    disconnectAll(m_connections);
    m_source = source;
    // By the time destroyed is emitted the QPointer already reads null, so updateButtons finds no
    // dataset and turns the buttons off.
    if (source)
        m_connections = {
            connect(source, &DataSource::recordChanged, this, &DBNavigator::updateButtons),
            connect(source, &DataSource::stateChanged, this, &DBNavigator::updateButtons),
            connect(source, &QObject::destroyed, this, &DBNavigator::updateButtons),
        };
    updateButtons();
}

void DBNavigator::move(Button which)
{
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !ds->isActive())
        return;
    // What a control holds goes into the record before the move posts it.
    if (!m_source->updateRecord())
        return;
    // A failed move still reaches the updateButtons below, so the buttons show where the dataset
    // really stands.
    reportErrors([&] {
        switch (which) {
        case First:
            ds->first();
            break;
        case Prior:
            ds->prior();
            break;
        case Next:
            ds->next();
            break;
        case Last:
            ds->last();
            break;
        }
    });
    updateButtons();
}

// When bof and eof both hold, all four buttons go off even though the dataset is open.
void DBNavigator::updateButtons()
{
    const db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const bool active = ds && ds->isActive();
    const bool up = active && !ds->bof();
    const bool down = active && !ds->eof();
    m_buttons[First]->setEnabled(up);
    m_buttons[Prior]->setEnabled(up);
    m_buttons[Next]->setEnabled(down);
    m_buttons[Last]->setEnabled(down);
}

} // namespace ui
