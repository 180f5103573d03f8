#pragma once

#include <QList>

class QWidget;

namespace frame {

// Puts the parts given in this Tab order, each after the one before it: a
// control itself, a box or panel of controls (made in code, after the form)
// its controls in their own order. The rest of the window keeps its order
// around them. For parts laid out side by side or made after the form, whose
// making order is not their reading order.
void OrdemDeTab(const QList<QWidget*>& partes);

} // namespace frame
