/*
 * Finds how wide an MDI subwindow must be for its title to be drawn whole, by having the style
 * draw the title bar and reading back the texts. TextosDesenhados paints on a Folha, whose engine,
 * a Gravador, keeps the texts and discards the rest. LarguraParaOTituloInteiro repeats this for
 * one width after another, with the option opcaoDaBarra builds for each. The window itself is
 * neither resized nor repainted.
 */
#include "platform/ui/titulodajanela.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <climits>

namespace ui {

namespace {

// Keeps the texts drawn and draws nothing.
class Gravador : public QPaintEngine
{
public:
    // Claiming every feature keeps QPainter from emulating missing ones, which could turn a text
    // into other drawing calls.
    Gravador() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { textos << item.text(); }
    Type type() const override { return QPaintEngine::User; }

    QStringList textos;
};

// A sheet that reports the resolution of a widget, so that fonts come out at the same size in
// pixels. It keeps only a reference, so the widget must outlive it.
class Folha : public QPaintDevice
{
public:
    explicit Folha(const QWidget& como) : m_como(como) {}

    QPaintEngine* paintEngine() const override { return &m_gravador; }
    QStringList textos() const { return m_gravador.textos; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        constexpr int kLado = 8192;
        switch (metrica) {
        case PdmWidth:
        case PdmHeight:
            return kLado;
        case PdmWidthMM:
        case PdmHeightMM:
            // Pixels to millimetres in whole numbers: at 96 dpi, 8192 * 254 / 960 gives 2167.
            return kLado * 254 / (10 * m_como.logicalDpiX());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return m_como.logicalDpiX();
        case PdmDpiY:
            return m_como.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_como.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_como.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as a fixed-point number, so a ratio of 1 is the scale itself.
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget& m_como;
    // Mutable because paintEngine() is const but must hand out an engine that can be written to.
    mutable Gravador m_gravador;
};

// The bar's option at a width of the window, as the subwindow builds it: a
// border of 4 pixels unless the style draws none, the title elided to the
// label's room in the bar's font.
QStyleOptionTitleBar opcaoDaBarra(const QMdiSubWindow& sub, int largura, const QFont& fonte)
{
    QStyleOptionTitleBar opcao;
    opcao.initFrom(&sub);
    opcao.subControls = QStyle::SC_All;
    opcao.titleBarFlags = sub.windowFlags();
    opcao.titleBarState = sub.windowState();
    QStyle* estilo = sub.style();
    const int borda = estilo->styleHint(QStyle::SH_TitleBar_NoBorder, &opcao, &sub) ? 0 : 4;
    // With a border of 4, a window 300 wide leaves a bar 292 wide.
    opcao.rect = QRect(borda, borda, largura - 2 * borda,
                       estilo->pixelMetric(QStyle::PM_TitleBarHeight, &opcao, &sub));
    opcao.text = sub.windowTitle();
    opcao.fontMetrics = QFontMetrics(fonte);
    // The style works out the label's room from the option, so the rectangle, flags and state must
    // be set before this.
    const int rotulo =
        estilo->subControlRect(QStyle::CC_TitleBar, &opcao, QStyle::SC_TitleBarLabel, &sub).width();
    opcao.text = opcao.fontMetrics.elidedText(sub.windowTitle(), Qt::ElideRight, rotulo);
    return opcao;
}

} // namespace

QStringList TextosDesenhados(const QWidget& como, const std::function<void(QPainter&)>& desenha)
{
    Folha folha(como);
    {
        // The block ends the painting before the texts are read, and the painter must not outlive
        // its device.
        QPainter pintor(&folha);
        desenha(pintor);
    }
    return folha.textos();
}

int LarguraParaOTituloInteiro(const QMdiSubWindow& sub, int maxima)
{
    // The bar's font: the application's for title bars, unless the window
    // was given one of its own.
    const QFont fonte = sub.testAttribute(Qt::WA_SetFont)
                            ? sub.font()
                            : QApplication::font("QMdiSubWindowTitleBar");
    const QString titulo = sub.windowTitle();
    // An empty title has nothing to fit, and the search would not find it among the texts.
    if (titulo.isEmpty())
        return sub.width();
    // The search goes up pixel by pixel from the present width, so it never proposes a narrower
    // window unless that width already exceeds maxima. Reaching maxima gives maxima back, whether
    // or not the title fits there.
    for (int largura = sub.width(); largura < maxima; ++largura) {
        const QStyleOptionTitleBar opcao = opcaoDaBarra(sub, largura, fonte);
        const QStringList textos = TextosDesenhados(sub, [&](QPainter& pintor) {
            // The painter starts with the device's font, not the bar's, and the style draws the
            // title in the painter's font.
            pintor.setFont(fonte);
            sub.style()->drawComplexControl(QStyle::CC_TitleBar, &opcao, &pintor, &sub);
        });
        // An elided title ends in an ellipsis and so does not equal the full one.
        if (textos.contains(titulo))
            return largura;
    }
    return maxima;
}

} // namespace ui
