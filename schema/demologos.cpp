#include "platform/db/sql.h"
#include "schema/demodata.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace schema {

namespace {

// Bitmaps, which the report header reads first; drawn here so that the demo
// carries no picture of any real institution.
QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The university's coat of arms: a shield in the header's proportions (119 x 223).
QImage brasao()
{
    QImage img(119, 223, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath escudo;
    escudo.moveTo(8, 30);
    escudo.lineTo(111, 30);
    escudo.lineTo(111, 130);
    escudo.quadTo(111, 185, 59.5, 215);
    escudo.quadTo(8, 185, 8, 130);
    escudo.closeSubpath();
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1e), 5));
    p.setBrush(QColor(0x1d, 0x3f, 0x8c));
    p.drawPath(escudo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe3, 0xb5, 0x2a));
    p.drawPolygon(QPolygonF{{59.5, 55}, {92, 150}, {59.5, 125}, {27, 150}}); // the torch's flame
    p.setBrush(Qt::white);
    p.drawRect(QRectF(35, 160, 49, 14)); // an open book
    p.setBrush(QColor(0xe3, 0xb5, 0x2a));
    p.drawEllipse(QPointF(59.5, 14), 10, 10); // the star above the shield
    return img;
}

// A program's logo, wider than high: a ring and a rising curve.
QImage logoPrograma()
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x0d, 0x6e, 0x5a), 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 36, 36);
    QPainterPath curva;
    curva.moveTo(100, 85);
    curva.cubicTo(130, 85, 150, 15, 190, 15);
    p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(curva);
    return img;
}

} // namespace

void insertDemoLogos(const QSqlDatabase& database)
{
    const QString sql =
        QStringLiteral("INSERT INTO ADMINI.LOGOTIPOORGAO (CodOrgao, Logotipo) VALUES (:C, :L)");
    db::exec(database, sql, {{QStringLiteral("C"), 1}, {QStringLiteral("L"), bmp(brasao())}});
    db::exec(database, sql,
             {{QStringLiteral("C"), kDemoLogoProgram}, {QStringLiteral("L"), bmp(logoPrograma())}});
}

} // namespace schema
