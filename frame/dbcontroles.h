#pragma once

#include "platform/ui/dbwidgets.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace frame {

// Shows a field that only the program fills (from a picker): the user can
// select and copy its text, never type into it.
class DBEditLeitura : public ui::DBEdit
{
    Q_OBJECT
public:
    explicit DBEditLeitura(QWidget* parent = nullptr);

    void updateEditable() override { setReadOnly(true); }
};

// A group of radio buttons on one field: each button stands for a value,
// laid out in columns; a click writes the button's value. A value that is
// none of them leaves every button unchecked. Read-only keeps the choice
// from the user, not from the program.
class DBRadioGroup : public QGroupBox, public ui::BoundControl
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    // Buttons named prefix + index, one per caption, in `colunas` columns.
    void setItems(const QStringList& legendas, const QStringList& valores, int colunas = 2);
    bool isReadOnly() const { return m_somenteLeitura; }
    void setReadOnly(bool somenteLeitura) { m_somenteLeitura = somenteLeitura; }
    // The value of the checked button, empty when none.
    QString valor() const;

    void loadField() override;
    bool commitField() override { return true; } // written on the click

private:
    void userClicked(int indice);

    QButtonGroup* m_grupo;
    QStringList m_valores;
    bool m_somenteLeitura = false;
};

} // namespace frame
