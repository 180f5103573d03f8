#pragma once

#include "platform/ui/datasource.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace ui {

// The record toolbar's navigator: first, prior, next and last over the data
// source's dataset. First and prior are off at bof, next and last at eof,
// all of them without an open dataset.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last };

    explicit DBNavigator(QWidget* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    void setDataSource(DataSource* source);
    // Named nbFirst, nbPrior, nbNext and nbLast.
    QToolButton* button(Button which) const { return m_buttons[which]; }

private:
    void move(Button which);
    void updateButtons();

    QToolButton* m_buttons[4] = {};
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace ui
