#pragma once

class QWidget;

namespace frame {

// Puts what the widget lays out into a scroll area that fills it: with less
// room than its controls need they scroll instead of being squeezed, and with
// room enough the widget looks as before. The widget asks for no room of its
// own (a tab page scrolls as soon as its tab widget is too small for it), but
// hints at what its controls want. The controls keep their names and
// stay inside the widget, one level deeper; a widget without a layout, or one
// already done, is left alone.
void RolaSeNaoCouber(QWidget& widget);

} // namespace frame
