#pragma once

#include "platform/ui/dbwidgets.h"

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

} // namespace frame
