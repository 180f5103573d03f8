#pragma once

#include <QObject>

namespace bolsas {

// The scholarship data module; it lives as long as the program.
class TDadosBolsas : public QObject
{
    Q_OBJECT

public:
    explicit TDadosBolsas(QObject* parent = nullptr);
};

} // namespace bolsas
