/*
 * Adds the row with the two report buttons to a window's layout and hands both back unconnected,
 * for the caller to wire.
 */
#include "relatorios/docentes/credenciadosui.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace reldocentes {

BotoesRelatorio CriaBotoesRelatorio(QWidget* janela, QBoxLayout* layout)
{
    auto* botoes = new QHBoxLayout;
    auto* visualizar = new QPushButton(QStringLiteral("Visualizar"), janela);
    visualizar->setObjectName(QStringLiteral("BVisualizar"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), janela);
    imprimir->setObjectName(QStringLiteral("BImprimir"));
    // The stretch goes in first and takes the spare width to the left.
    botoes->addStretch();
    botoes->addWidget(visualizar);
    botoes->addWidget(imprimir);
    layout->addLayout(botoes);
    return {visualizar, imprimir};
}

} // namespace reldocentes
