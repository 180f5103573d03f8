#pragma once

// What the lato and class reports and their windows share: the light grey of
// shaded lines and a named radio button put in a layout.

#include <QColor>
#include <QLayout>
#include <QRadioButton>
#include <QString>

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

} // namespace relgeral
