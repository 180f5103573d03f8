#pragma once

#include "platform/ui/dbwidgets.h"

namespace diplomalegal {

// The identification editor, whose mask the component's caller chooses.
class TDBEditIdentificacao : public ui::DBEdit
{
    Q_OBJECT

public:
    using ui::DBEdit::DBEdit;
    using ui::DBEdit::setDefaultMask;
};

} // namespace diplomalegal
