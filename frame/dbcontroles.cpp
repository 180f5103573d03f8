/*
 * Makes the edit read-only at construction; updateEditable keeps it so.
 */
#include "frame/dbcontroles.h"

namespace frame {

DBEditLeitura::DBEditLeitura(QWidget* parent) : ui::DBEdit(parent)
{
    setReadOnly(true);
}

} // namespace frame
