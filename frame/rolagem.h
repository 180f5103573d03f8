#pragma once

class QWidget;

namespace frame {

// How much room a widget whose controls scroll still asks for.
enum class PedeEspaco {
    // None of its own: a tab page scrolls as soon as its tab widget is too
    // small for it.
    Nenhum,
    // As much as its controls need, as before: a window keeps the size and
    // the least size it had and scrolls only when it is made smaller still.
    DosControles,
};

// Puts what the widget lays out into a scroll area that fills it: with less
// room than its controls need they scroll instead of being squeezed, and with
// room enough the widget looks as before. Either way it hints at what its
// controls want. The controls keep their names and stay inside the widget,
// one level deeper; a widget without a layout, or one already done, is left
// alone.
void RolaSeNaoCouber(QWidget& widget, PedeEspaco pede = PedeEspaco::Nenhum);

} // namespace frame
