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

// "Visualiza" and "Imprime", named so, at the right of a new row.
inline std::pair<QPushButton*, QPushButton*> BotoesVisualizaImprime(QWidget* pai,
                                                                    QBoxLayout* layout)
{
    auto* botoes = new QHBoxLayout;
    auto* visualiza = new QPushButton(QStringLiteral("Visualiza"), pai);
    visualiza->setObjectName(QStringLiteral("Visualiza"));
    auto* imprime = new QPushButton(QStringLiteral("Imprime"), pai);
    imprime->setObjectName(QStringLiteral("Imprime"));
    botoes->addStretch();
    botoes->addWidget(visualiza);
    botoes->addWidget(imprime);
    layout->addLayout(botoes);
    return {visualiza, imprime};
}

} // namespace relgeral
