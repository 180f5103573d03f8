#include "platform/report/render.h"

#include "platform/report/report.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

void drawPage(QPainter& painter, const Page& page, double pixelsPerMm)
{
    painter.save();
    // In the layout's own pixels, with its own fonts, so that every device sets
    // text as wide as it was laid out.
    const double k = kLayoutPxPerMm;
    painter.scale(pixelsPerMm / k, pixelsPerMm / k);
    for (const Item& item : page.items) {
        const QRectF r(item.rect.left() * k, item.rect.top() * k, item.rect.width() * k,
                       item.rect.height() * k);
        switch (item.kind) {
        case ItemKind::Text:
            painter.setPen(item.color);
            painter.setFont(layoutFont(item.font));
            painter.drawText(r, item.alignment | Qt::TextDontClip | Qt::TextSingleLine, item.text);
            break;
        case ItemKind::Line:
        case ItemKind::Rect:
        case ItemKind::Ellipse: {
            painter.setPen(QPen(item.color, item.penWidth * k));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == ItemKind::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else if (item.kind == ItemKind::Rect)
                painter.drawRect(r);
            else
                painter.drawEllipse(r);
            break;
        }
        case ItemKind::Image:
            painter.drawImage(r, item.image);
            break;
        case ItemKind::Picture: {
            if (!item.picture)
                break;
            // A picture's replay grows by the device's resolution over the
            // screen's (a PDF writer's 600 dpi over 96); undone here, so that it
            // keeps on every device the size it was laid out at.
            const QPaintDevice& device = *painter.device();
            const double sx = item.picture->logicalDpiX() / double(device.logicalDpiX());
            const double sy = item.picture->logicalDpiY() / double(device.logicalDpiY());
            painter.save();
            painter.translate(r.topLeft());
            painter.scale(k / kPictureUnitsPerMm * sx, k / kPictureUnitsPerMm * sy);
            painter.drawPicture(0, 0, *item.picture);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

QImage pageImage(const Page& page, double dotsPerInch)
{
    const double k = dotsPerInch / 25.4;
    QImage image(qRound(page.size.width() * k), qRound(page.size.height() * k),
                 QImage::Format_RGB32);
    const int dpm = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawPage(painter, page, k);
    return image;
}

} // namespace report
