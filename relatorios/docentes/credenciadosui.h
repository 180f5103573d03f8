#pragma once

// What the credentialing windows and reports share.

#include <QColor>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace reldocentes {

// Listing rows alternate white and light grey (15461353).
inline const QColor kLinhaBranca(255, 255, 255);
inline const QColor kLinhaCinza(233, 235, 235);

struct BotoesRelatorio
{
    QPushButton *visualizar, *imprimir;
};
// "Visualizar" and "Imprimir" at the window's right foot.
BotoesRelatorio CriaBotoesRelatorio(QWidget* janela, QBoxLayout* layout);

} // namespace reldocentes
