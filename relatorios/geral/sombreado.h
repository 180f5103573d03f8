#pragma once

// What the lato and class reports and their windows share: the light grey of
// shaded lines, a named radio button put in a layout and the request buttons.

#include <QBoxLayout>
#include <QColor>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <utility>

namespace relgeral {

inline const QColor kLinhaCinza(0xE9, 0xEB, 0xEB);
inline const QColor kLinhaBranca(Qt::white);

inline QRadioButton* OpcaoNomeada(QWidget* pai, QLayout* layout, const char* nome,
                                  const char* texto)
{
    auto* r = new QRadioButton(QString::fromUtf8(texto), pai);
    r->setObjectName(QLatin1String(nome));
    layout->addWidget(r);
    return r;
}

// The view and print buttons with their captions and names, at the right of
// a new row.
inline std::pair<QPushButton*, QPushButton*>
BotoesPedido(QWidget* pai, QBoxLayout* layout, const char* visualiza, const char* nomeVisualiza,
             const char* imprime, const char* nomeImprime)
{
    auto* botoes = new QHBoxLayout;
    auto* bVisualiza = new QPushButton(QString::fromUtf8(visualiza), pai);
    bVisualiza->setObjectName(QLatin1String(nomeVisualiza));
    auto* bImprime = new QPushButton(QString::fromUtf8(imprime), pai);
    bImprime->setObjectName(QLatin1String(nomeImprime));
    botoes->addStretch();
    botoes->addWidget(bVisualiza);
    botoes->addWidget(bImprime);
    layout->addLayout(botoes);
    return {bVisualiza, bImprime};
}

} // namespace relgeral
