/*
 * Turns a barcode's data or a chart's values into a QPicture by painting into it. Barcodes are
 * encoded by zint, whose rectangles and strings are then redrawn; charts are built with Qt Charts
 * in a temporary scene and rendered from there. Both functions scale their own coordinates to the
 * control's size in recording units. Barcode data that is empty or cannot be encoded gives an
 * empty picture, with no error reported.
 */
#include "platform/report/pictures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <cmath>
#include <zint.h>

namespace report {

QPicture barcodePicture(int symbology, const QString& data, const QSizeF& size, bool humanReadable)
{
    QPicture picture;
    const QByteArray bytes = data.toUtf8();
    if (bytes.isEmpty())
        return picture;
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = humanReadable ? 1 : 0;
    // Results below ZINT_ERROR are success or warnings, and the symbol is still usable with them.
    // The order matters: the vector exists only after a successful encode, and the size checks
    // keep the divisions below from dividing by zero.
    const bool ok =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()),
                        int(bytes.size())) < ZINT_ERROR &&
        ZBarcode_Buffer_Vector(symbol, 0) < ZINT_ERROR && symbol->vector &&
        symbol->vector->width > 0 && symbol->vector->height > 0;
    if (ok) {
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Each axis has its own factor, so the symbol fills the control's width and height even if
        // its proportions change.
        const double sx = size.width() * kPictureUnitsPerMm / symbol->vector->width;
        const double sy = size.height() * kPictureUnitsPerMm / symbol->vector->height;
        for (zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
            painter.drawRect(QRectF(r->x * sx, r->y * sy, r->width * sx, r->height * sy));
        for (zint_vector_string* s = symbol->vector->strings; s; s = s->next) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(std::max(1, int(s->fsize * sy)));
            painter.setFont(font);
            painter.setPen(Qt::black);
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
            // A string's x is treated as its centre and its y as its baseline, hence half the
            // width taken to the left and the font size taken upwards.
            const double w = (s->width > 0 ? s->width : symbol->vector->width) * sx;
            painter.drawText(
                QRectF(s->x * sx - w / 2, s->y * sy - s->fsize * sy, w, s->fsize * sy * 1.2),
                Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    ZBarcode_Delete(symbol);
    return picture;
}

QPicture chartPicture(const ChartData& data, const QSizeF& size)
{
    QPicture picture;
    QGraphicsScene scene;
    // The scene takes ownership of the chart, and the chart of its series and axes, so all of them
    // are freed with the scene on return.
    auto* chart = new QChart();
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data.title);
    chart->legend()->setVisible(data.kind == ChartData::Kind::Pie);
    double total = 0;
    for (double v : data.values)
        total += v;
    auto share = [total](double v) {
        return QLocale().toString(total > 0 ? v * 100 / total : 0, 'f', 2) + QLatin1Char('%');
    };
    if (data.kind == ChartData::Kind::Pie) {
        auto* series = new QPieSeries();
        for (int i = 0; i < data.values.size(); ++i) {
            QPieSlice* slice = series->append(data.categories.value(i), data.values[i]);
            if (data.percentMarks) {
                slice->setLabel(data.categories.value(i) + QLatin1Char(' ') +
                                share(data.values[i]));
                slice->setLabelVisible(true);
            }
        }
        chart->addSeries(series);
    } else {
        auto* set = new QBarSet(data.title);
        // Marked with shares, the bars are drawn as those shares (same shape).
        const bool shares = data.percentMarks && total > 0;
        // Shares are rounded to two decimals: 1 out of 3 gives round(3333.33) / 100 = 33.33, which
        // the label format then prints.
        for (double v : data.values)
            *set << (shares ? std::round(v * 10000 / total) / 100 : v);
        auto* series = new QBarSeries();
        series->append(set);
        if (shares) {
            series->setLabelsVisible(true);
            series->setLabelsFormat(QStringLiteral("@value%"));
        }
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis();
        axisX->append(data.categories);
        chart->addAxis(axisX, Qt::AlignBottom);
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis();
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
    }
    const QSizeF units = size * kPictureUnitsPerMm;
    // Laid out at a screen-like size and scaled down, so fonts keep their proportions.
    const QSizeF layoutSize = size * (96.0 / 25.4);
    // A control 100 mm wide is laid out at about 378 pixels and then rendered into 1000 recording
    // units.
    chart->resize(layoutSize);
    scene.setSceneRect(QRectF(QPointF(0, 0), layoutSize));
    QPainter painter(&picture);
    scene.render(&painter, QRectF(QPointF(0, 0), units), scene.sceneRect());
    painter.end();
    return picture;
}

} // namespace report
