/*
 * Shows a field as a set of radio buttons and writes the chosen button's value back on a click. A
 * button's id in the group is its position in m_items, which ties loading, clicking and value()
 * together. Loading checks buttons from code, which does not emit idClicked, so it never writes to
 * the field.
 */
#include "platform/ui/dbradiogroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &DBRadioGroup::userClicked);
}

void DBRadioGroup::setItems(const QList<Item>& items, int columns)
{
    for (QAbstractButton* b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    // A widget takes no second layout while it still has one, so the old grid goes first.
    delete layout();
    m_items = items;
    auto* grade = new QGridLayout(this);
    // Zero or negative columns count as one, which keeps the division below valid. With two
    // columns, button 3 lands in row 1, column 1.
    const int n = columns > 0 ? columns : 1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i].caption, this);
        b->setObjectName(objectName() + QString::number(i));
        m_group->addButton(b, i);
        grade->addWidget(b, i / n, i % n);
    }
    loadField();
}

int DBRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

QString DBRadioGroup::value() const
{
    const int index = itemIndex();
    return index >= 0 && index < m_items.size() ? m_items[index].value : QString();
}

QRadioButton* DBRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

// An index of -1 matches no id, so every button ends up unchecked.
void DBRadioGroup::checkOnly(int index)
{
    // An exclusive group cannot uncheck its last button.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == index);
    m_group->setExclusive(true);
}

void DBRadioGroup::loadField()
{
    const std::optional<db::Field> f = field();
    int index = -1;
    if (f) {
        // Padding is trimmed from the field's text only, and case is ignored: "a  " finds an item
        // "A". With duplicate values the first wins.
        const QString valor = f->isNull() ? QString() : f->asString().trimmed();
        for (int i = 0; i < m_items.size() && index < 0; ++i)
            if (m_items[i].value.compare(valor, Qt::CaseInsensitive) == 0)
                index = i;
    }
    checkOnly(index);
}

void DBRadioGroup::userClicked(int index)
{
    const std::optional<db::Field> f = field();
    // The clicked button is already checked here, so a refused or failed write reloads the field
    // to put the old choice back.
    if (m_readOnly || !f || !m_link.canEdit() || index < 0 || index >= m_items.size() ||
        !m_link.write(m_items[index].value))
        loadField();
}

} // namespace ui
