#pragma once

// The chart of one statistic in a window of its own.

#include "relatorios/docentes/estatistica.h"

#include <QList>
#include <QWidget>
#include <utility>

class QChart;
class QChartView;
class QBarSeries;
class QGroupBox;
class QPieSeries;
class QPlainTextEdit;
class QSlider;

namespace reldocentes {

struct SQLBasicoEstat;

// The chart's points: the items' label column cut to the letter limit, and
// their counts.
using PontosEstat = QList<std::pair<QString, double>>;
PontosEstat PontosGrafico(const QSqlDatabase& database, const CatalogoEstat& catalogo,
                          const DefinicaoEstat& definicao, const QString& sqlBasico,
                          const QString& colunaRotulo, int limiteLetras,
                          const ArgumentosEstat& argumentos);

class TFormVisualizaEstat : public QWidget
{
    Q_OBJECT

public:
    explicit TFormVisualizaEstat(QWidget* parent = nullptr);
    ~TFormVisualizaEstat() override;

    // The description, the chart kind and the caption of the definition.
    void Prepara(const DefinicaoEstat& definicao, const SQLBasicoEstat& basico);
    // Every series gets one point per item of the statistic.
    void PreencheGrafico(const QSqlDatabase& database, const CatalogoEstat& catalogo,
                         const DefinicaoEstat& definicao, const QString& sqlBasico);
    bool Pizza() const;

    QChartView* Chart;
    QBarSeries* Series1;
    QPieSeries* Series2;
    QPlainTextEdit* MInfo;
    QGroupBox* GBRotacao;
    QSlider* TBRot;

private:
    void TBRotChange(int posicao);
};

} // namespace reldocentes
