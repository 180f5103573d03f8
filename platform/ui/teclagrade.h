#pragma once

#include <functional>

class QWidget;

namespace ui {

// A key pressed without modifiers in the widget runs a step through
// reportErrors instead of its usual work, as the button beside a grid would.
void onKey(QWidget* widget, int key, std::function<void()> step);

} // namespace ui
