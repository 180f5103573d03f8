#pragma once

#include "platform/ui/dbwidgets.h"

#include <QGroupBox>
#include <QList>
#include <QString>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A radio group on a field: each button writes its value; a field whose
// value no button has shows none checked. A button whose value is empty
// stands for the empty and the null value.
class DBRadioGroup : public QGroupBox, public BoundControl
{
    Q_OBJECT
public:
    struct Item
    {
        QString caption;
        QString value;
    };

    explicit DBRadioGroup(QWidget* parent = nullptr);

    // The buttons, laid out in the number of columns, named after the group
    // with their position ("RadioAmbito0", ...).
    void setItems(const QList<Item>& items, int columns = 1);
    int itemIndex() const; // -1 when none is checked
    // The value of the checked button, empty when none.
    QString value() const;
    QRadioButton* button(int index) const;
    // Read-only keeps the choice from the user, not from the program.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void loadField() override;
    bool commitField() override { return true; } // written on the click

private:
    void userClicked(int index);
    void checkOnly(int index);

    QButtonGroup* m_group;
    QList<Item> m_items;
    bool m_readOnly = false;
};

} // namespace ui
