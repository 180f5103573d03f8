/*
 * Draws the program's icons with QPainter commands instead of image files. icone wraps a glyph in
 * an icon engine, and Qt calls the engine whenever it needs the icon at some size. The engine
 * moves and scales the painter so that the drawing code can work in fixed grid coordinates, then
 * hands over to one switch that picks the shapes. Small helpers draw the parts that several glyphs
 * share. They leave their pen and brush set on the painter, so code drawing after them must choose
 * its own.
 */
#include "frame/glifos.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace frame {

namespace {

// Every glyph is drawn on a 32 x 32 grid; the engine scales it to the size asked.
const QColor kContorno(0x33, 0x33, 0x33);

void pagina(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kContorno, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1.2));
    // Lines stand 4 units apart and stop short of the bottom edge. For a page with top 2 and
    // height 26 they fall at 6, 10, 14, 18 and 22; 26 is left out.
    for (double y = r.top() + 4; y < r.bottom() - 2; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void lupa(QPainter& p, QPointF centro, double raio)
{
    // The handle is drawn first so that the lens covers its rounded inner end. Its width and
    // length follow the radius: with radius 6 it is 3.3 wide and runs from 4.5 to 9.45 units off
    // the centre on both axes.
    p.setPen(QPen(QColor(0x6b, 0x4a, 0x1f), raio * 0.55, Qt::SolidLine, Qt::RoundCap));
    const QPointF d(raio * 0.75, raio * 0.75);
    p.drawLine(centro + d, centro + d * 2.1);
    p.setPen(QPen(kContorno, 2));
    p.setBrush(QColor(0xcf, 0xe8, 0xff));
    p.drawEllipse(centro, raio, raio);
}

void impressora(QPainter& p)
{
    p.setPen(QPen(kContorno, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(0x8a, 0x93, 0x9b));
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setBrush(QColor(0x3c, 0xb3, 0x4a));
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

// The order of the two x values gives the direction: ponta 9 with base 22 points left, ponta 23
// with base 10 points right.
void triangulo(QPainter& p, double ponta, double base)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5d, 0xb0));
    p.drawPolygon(QPolygonF{{base, 7}, {ponta, 16}, {base, 25}});
}

void barra(QPainter& p, double x)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2a, 0x5d, 0xb0));
    p.drawRect(QRectF(x, 7, 3.5, 18));
}

// de must be the left end, since the heads open 4 units to the right of de and 4 to the left of
// ate.
void setaDupla(QPainter& p, double y, double de, double ate)
{
    p.setPen(QPen(QColor(0x2a, 0x5d, 0xb0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(de, y), QPointF(ate, y));
    p.drawPolyline(QPolygonF{{de + 4, y - 4}, {de, y}, {de + 4, y + 4}});
    p.drawPolyline(QPolygonF{{ate - 4, y - 4}, {ate, y}, {ate - 4, y + 4}});
}

// Shapes are painted back to front, so within a case the order decides what covers what.
void desenha(QPainter& p, Glifo g)
{
    switch (g) {
    case Glifo::Pessoa:
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0x3d, 0x7e, 0xd6));
        p.drawEllipse(QPointF(16, 10), 6, 6);
        // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. Its box
        // reaches y 40, but the half drawn ends at 29, inside the grid.
        p.drawChord(QRectF(5, 18, 22, 22), 0, 180 * 16);
        break;
    case Glifo::Programa:
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0x2b, 0x2b, 0x3a));
        p.drawPolygon(QPolygonF{{9, 15}, {23, 15}, {23, 23}, {16, 26}, {9, 23}});
        p.drawPolygon(QPolygonF{{1, 12}, {16, 5}, {31, 12}, {16, 19}});
        p.setPen(QPen(QColor(0xe0, 0xb0, 0x20), 1.8));
        p.drawPolyline(QPolygonF{{16, 12}, {27, 14}, {27, 24}});
        break;
    case Glifo::Curso:
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0x4c, 0xa6, 0x4c));
        p.drawPolygon(QPolygonF{{2, 7}, {16, 10}, {16, 28}, {2, 25}});
        p.drawPolygon(QPolygonF{{30, 7}, {16, 10}, {16, 28}, {30, 25}});
        p.setPen(QPen(Qt::white, 1.2));
        // The two pages mirror each other about x 16: 5 to 13 on the left, 27 to 19 on the right.
        for (double y : {14.0, 18.0, 22.0}) {
            p.drawLine(QPointF(5, y - 2), QPointF(13, y));
            p.drawLine(QPointF(27, y - 2), QPointF(19, y));
        }
        break;
    case Glifo::AtividadeEnsino:
        p.setPen(QPen(QColor(0x7a, 0x52, 0x2a), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 22), QPointF(6, 30));
        p.drawLine(QPointF(23, 22), QPointF(26, 30));
        p.setBrush(QColor(0x1f, 0x5e, 0x3a));
        p.drawRect(QRectF(3, 4, 26, 18));
        p.setPen(QPen(Qt::white, 1.3));
        p.drawLine(QPointF(7, 10), QPointF(19, 10));
        p.drawLine(QPointF(7, 15), QPointF(15, 15));
        break;
    case Glifo::VisualizaImpressao:
        pagina(p, QRectF(3, 2, 19, 26));
        lupa(p, QPointF(19, 18), 6);
        break;
    case Glifo::Alterar: {
        pagina(p, QRectF(3, 2, 18, 26));
        p.setPen(QPen(kContorno, 1.3));
        p.setBrush(QColor(0xf2, 0xc1, 0x2e));
        p.drawPolygon(QPolygonF{{27, 6}, {31, 10}, {16, 25}, {12, 21}});
        p.setBrush(QColor(0xf0, 0xd8, 0xb0));
        p.drawPolygon(QPolygonF{{12, 21}, {16, 25}, {10, 27}});
        break;
    }
    case Glifo::Localizar:
        lupa(p, QPointF(13, 13), 9);
        break;
    case Glifo::PaginaInteira:
        pagina(p, QRectF(9, 5, 14, 22));
        p.setPen(QPen(QColor(0x2a, 0x5d, 0xb0), 2));
        // Without this the frame would be filled with the white left by pagina and hide the page.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 2, 26, 28));
        break;
    case Glifo::Normal: {
        pagina(p, QRectF(4, 2, 24, 28));
        QFont f(QStringLiteral("DejaVu Sans"));
        // The size is in grid units and is scaled with the painter, so the text keeps its
        // proportion to the page.
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x2a, 0x5d, 0xb0));
        p.drawText(QRectF(4, 9, 24, 14), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case Glifo::LarguraPagina:
        pagina(p, QRectF(5, 3, 22, 26));
        setaDupla(p, 16, 2, 30);
        break;
    case Glifo::ConfiguraImpressao:
        impressora(p);
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0xf2, 0xc1, 0x2e));
        p.drawEllipse(QPointF(24, 25), 5.5, 5.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 25), 2, 2);
        break;
    case Glifo::Imprimir:
        impressora(p);
        break;
    case Glifo::Salvar:
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0x2a, 0x5d, 0xb0));
        p.drawPolygon(QPolygonF{{3, 3}, {25, 3}, {29, 7}, {29, 29}, {3, 29}});
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3, 15, 9));
        p.setBrush(QColor(0xdd, 0xdd, 0xdd));
        p.drawRect(QRectF(7, 18, 18, 11));
        break;
    case Glifo::Exportar:
        p.setPen(QPen(kContorno, 1.5));
        p.setBrush(QColor(0xcf, 0xe8, 0xff));
        p.drawRect(QRectF(2, 6, 22, 20));
        p.setBrush(QColor(0x4c, 0xa6, 0x4c));
        p.drawPolygon(QPolygonF{{2, 26}, {10, 15}, {16, 21}, {19, 18}, {24, 26}});
        p.setBrush(QColor(0xf2, 0xc1, 0x2e));
        p.drawEllipse(QPointF(18, 11), 2.5, 2.5);
        p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 22), QPointF(30, 22));
        p.drawPolyline(QPolygonF{{26, 18}, {30, 22}, {26, 26}});
        break;
    case Glifo::Retrato:
        pagina(p, QRectF(8, 2, 16, 28));
        break;
    case Glifo::Paisagem:
        pagina(p, QRectF(2, 8, 28, 16));
        break;
    case Glifo::Primeira:
        barra(p, 6);
        triangulo(p, 10, 24);
        break;
    case Glifo::Anterior:
        triangulo(p, 9, 22);
        break;
    case Glifo::Proxima:
        triangulo(p, 23, 10);
        break;
    case Glifo::Ultima:
        triangulo(p, 22, 8);
        barra(p, 22.5);
        break;
    }
}

class MotorGlifo : public QIconEngine
{
public:
    explicit MotorGlifo(Glifo glifo) : m_glifo(glifo) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // The painter belongs to the caller, so the shift, scale, opacity, pen and brush set here
        // must be undone.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // The glyph stays square and is centred in what is left: a 48 x 32 area gives side 32, a
        // shift of 8 to the right and scale 1.
        const double lado = std::min(rect.width(), rect.height());
        painter->translate((rect.width() - lado) / 2, (rect.height() - lado) / 2);
        painter->scale(lado / 32.0, lado / 32.0);
        // Only the disabled mode looks different; the other modes and both states draw alike.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        desenha(*painter, m_glifo);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // A new pixmap has undefined contents, so it is cleared before the glyph is painted over
        // it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // The glyph is the engine's whole state, so a new engine for the same glyph is a full copy.
    QIconEngine* clone() const override { return new MotorGlifo(m_glifo); }
    QString key() const override { return QStringLiteral("trelmo-glifo"); }

private:
    Glifo m_glifo;
};

} // namespace

QIcon icone(Glifo glifo)
{
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new MotorGlifo(glifo));
}

} // namespace frame
