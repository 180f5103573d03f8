/*
 * Shows one statistic as bars or as a pie, above a text with its restrictions and, for the pie, a
 * slider that turns it. PontosGrafico reduces the calculated items to label and count pairs, and
 * PreencheGrafico loads the same pairs into both series, whichever is on show. Prepara makes one
 * series visible and hides the other; that visibility is the only record of the chart kind, and
 * the slider's handler reads it through Pizza.
 */
#include "relatorios/docentes/visualizaestat.h"

#include "relatorios/docentes/frametiposestat.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

namespace reldocentes {

PontosEstat PontosGrafico(const QSqlDatabase& database, const CatalogoEstat& catalogo,
                          const DefinicaoEstat& definicao, const QString& sqlBasico,
                          const QString& colunaRotulo, int limiteLetras,
                          const ArgumentosEstat& argumentos)
{
    const std::unique_ptr<TListaDadosEstat> lista =
        CalculaDadosEstatistica(database, catalogo, definicao, sqlBasico, argumentos);
    PontosEstat pontos;
    for (const TDadoEstat& d : lista->itens())
        pontos.append(
            {CortaRotulo(ValorColunaDadoEstat(d, colunaRotulo), limiteLetras), double(d.num)});
    return pontos;
}

TFormVisualizaEstat::TFormVisualizaEstat(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormVisualizaEstat"));
    setWindowTitle(QStringLiteral("Estatística"));
    resize(509, 463);
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignTop);
    // With ObjectBoundingMode the coordinates are fractions of the painted area, so the grey
    // darkens from top (0) to bottom (1) at any window size.
    QLinearGradient fundo(0, 0, 0, 1);
    fundo.setCoordinateMode(QGradient::ObjectBoundingMode);
    fundo.setColorAt(0, QColor(192, 192, 192));
    fundo.setColorAt(1, QColor(128, 128, 128));
    chart->setBackgroundBrush(fundo);
    Series1 = new QBarSeries(chart);
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setLabelsVisible(true);
    Series2 = new QPieSeries(chart);
    Series2->setObjectName(QStringLiteral("Series2"));
    Series2->setLabelsVisible(true);
    Series2->setPieStartAngle(5);
    chart->addSeries(Series1);
    chart->addSeries(Series2);
    // Until Prepara chooses, the pie is the visible series and Pizza() answers true.
    Series1->setVisible(false);
    Chart = new QChartView(chart, this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);

    auto* descricao = new QGroupBox(QStringLiteral("Descrição do Domínio:"), this);
    auto* dl = new QVBoxLayout(descricao);
    MInfo = new QPlainTextEdit(descricao);
    MInfo->setObjectName(QStringLiteral("MInfo"));
    MInfo->setReadOnly(true);
    QPalette p = MInfo->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    MInfo->setPalette(p);
    dl->addWidget(MInfo);
    GBRotacao = new QGroupBox(QStringLiteral("Rotacionar"), this);
    GBRotacao->setObjectName(QStringLiteral("GBRotacao"));
    auto* rl = new QVBoxLayout(GBRotacao);
    TBRot = new QSlider(Qt::Horizontal, GBRotacao);
    TBRot->setObjectName(QStringLiteral("TBRot"));
    TBRot->setRange(0, 360);
    rl->addWidget(TBRot);
    auto* baixo = new QWidget(this);
    auto* bl = new QVBoxLayout(baixo);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(descricao);
    bl->addWidget(GBRotacao);
    auto* divisor = new QSplitter(Qt::Vertical, this);
    divisor->addWidget(Chart);
    divisor->addWidget(baixo);
    // Only the chart is given a stretch factor, so it takes the extra height when the window
    // grows; 330 and 110 set the first split at three to one.
    divisor->setStretchFactor(0, 3);
    divisor->setSizes({330, 110});
    auto* geral = new QVBoxLayout(this);
    geral->addWidget(divisor);
    // The slider starts at 0 without a signal, so the start angle of 5 holds until it is first
    // moved.
    connect(TBRot, &QSlider::valueChanged, this, [this](int v) { TBRotChange(v); });
}

TFormVisualizaEstat::~TFormVisualizaEstat() = default;

bool TFormVisualizaEstat::Pizza() const
{
    return Series2->isVisible();
}

void TFormVisualizaEstat::Prepara(const DefinicaoEstat& definicao, const SQLBasicoEstat& basico)
{
    const QString restricoes = basico.restricoes.trimmed();
    MInfo->setPlainText((restricoes.isEmpty() ? QStringLiteral("sem restrições") : restricoes) +
                        QLatin1Char('\n') + basico.titulo.trimmed());
    // Only "T" gives the pie; any other code, an empty one included, gives bars.
    const bool pizza = definicao.TipoGrafico == QLatin1String("T");
    Series1->setVisible(!pizza);
    Series2->setVisible(pizza);
    GBRotacao->setVisible(pizza);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + definicao.NomeCampo1);
}

void TFormVisualizaEstat::PreencheGrafico(const QSqlDatabase& database,
                                          const CatalogoEstat& catalogo,
                                          const DefinicaoEstat& definicao, const QString& sqlBasico)
{
    // clear() deletes the old bar sets and slices, so a second call replaces the data instead of
    // adding to it.
    Series1->clear();
    Series2->clear();
    const PontosEstat pontos =
        PontosGrafico(database, catalogo, definicao, sqlBasico, QStringLiteral("A1"),
                      definicao.QtdLetras.value_or(0), ArgumentosEstat::Grafico(definicao));
    double total = 0;
    for (const auto& ponto : pontos)
        total += ponto.second;
    // The legend gives each point's share at its right.
    auto legenda = [total](const QString& rotulo, double valor) {
        // A count of 3 in a total of 8 gives 37.50, written with the locale's decimal sign; a
        // total of 0 gives 0 for every point instead of a division by zero.
        return rotulo + QStringLiteral("  ") +
               QLocale().toString(total > 0 ? valor * 100 / total : 0, 'f', 2) + QLatin1Char('%');
    };
    for (const auto& [rotulo, valor] : pontos) {
        // One set per point, each with a single value, gives every point its own legend entry.
        auto* barra = new QBarSet(legenda(rotulo, valor));
        *barra << valor;
        Series1->append(barra);
        QPieSlice* fatia =
            Series2->append(rotulo + QStringLiteral(": ") + QLocale().toString(valor), valor);
        // The constructor's setLabelsVisible reached only the slices present then, of which there
        // were none, so each new slice turns its label on.
        fatia->setLabelVisible(true);
    }
    // The pie's marks give label and count; its legend, label and share.
    const QList<QLegendMarker*> marcadores = Chart->chart()->legend()->markers(Series2);
    for (qsizetype i = 0; i < marcadores.size() && i < pontos.size(); ++i)
        marcadores[i]->setLabel(legenda(pontos[i].first, pontos[i].second));
    // The biggest slice is pulled out.
    QPieSlice* maior = nullptr;
    // The strict comparison keeps the first of equal slices; without points maior stays null and
    // nothing is pulled out.
    for (QPieSlice* s : Series2->slices())
        if (!maior || s->value() > maior->value())
            maior = s;
    if (maior) {
        maior->setExploded(true);
        maior->setExplodeDistanceFactor(0.1);
    }
}

void TFormVisualizaEstat::TBRotChange(int posicao)
{
    if (!Pizza())
        return;
    // Both ends move together to keep a full circle: 90 runs from 90 to 450.
    Series2->setPieStartAngle(posicao);
    Series2->setPieEndAngle(posicao + 360);
}

} // namespace reldocentes
