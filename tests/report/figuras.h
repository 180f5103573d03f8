#pragma once

// A page holding a barcode, a chart and bold captions each followed by its
// value, and the checks that a device drew them where, and as large as, the
// page model says.

#include "platform/report/builders.h"
#include "platform/report/report.h"
#include "tests/support/paginapdf.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

inline constexpr std::pair<const char*, const char*> kRotulosFiguras[] = {
    {"Início da Validade do Credenciamento:", "01/01/2027"},
    {"Fim da Validade do Credenciamento:", "31/12/2030"},
    {"Ato Legal da Comissão de Pós Graduação:", "Resolução 12/2026"}};

inline void montaFiguras(report::Report& r)
{
    r.title = QStringLiteral("Figuras");
    r.detail = report::band(
        QStringLiteral("Detalhe"), report::BandKind::Detail, 200,
        {report::barcode(QStringLiteral("Barras"), QStringLiteral("1234567")).at(10, 10, 60, 12),
         report::chart(QStringLiteral("Grafico"), [] {
             report::ChartData d;
             d.title = QStringLiteral("Orientações por tipo");
             d.categories = QStringList{QStringLiteral("Mestrado"), QStringLiteral("Doutorado"),
                                        QStringLiteral("Iniciação")};
             d.values = {12, 7, 4};
             return d;
         }).at(10, 40, 120, 80)});
    double y = 140;
    for (const auto& [rotulo, valor] : kRotulosFiguras) {
        const report::Control& legenda = r.detail->add(
            report::label(QStringLiteral("Rotulo%1").arg(y), QString::fromUtf8(rotulo))
                .at(0, y)
                .bold());
        r.detail->add(report::label(QStringLiteral("Valor%1").arg(y), QString::fromUtf8(valor))
                          .at(report::afterCaption(legenda), y));
        y += 6;
    }
}

// The resolution the pages are drawn at to be measured.
inline constexpr int kDpiFiguras = 150;

// Where a picture item's own drawing lies on the page (millimetres): the
// picture replayed alone, at the resolution it was recorded for, placed at the
// item's corner.
inline QRectF tintaDaFigura(const report::Item& item)
{
    const int dpi = item.picture->logicalDpiX();
    const double k = dpi / 25.4;
    QImage imagem(item.rect.size().toSize() * k + QSize(1, 1), QImage::Format_RGB32);
    imagem.setDotsPerMeterX(qRound(dpi / 0.0254));
    imagem.setDotsPerMeterY(qRound(item.picture->logicalDpiY() / 0.0254));
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.scale(k / report::kPictureUnitsPerMm, k / report::kPictureUnitsPerMm);
    pintor.drawPicture(0, 0, *item.picture);
    pintor.end();
    return tinta(imagem, dpi, QRectF(QPointF(), item.rect.size())).translated(item.rect.topLeft());
}

inline void esperaPerto(const QRectF& medido, const QRectF& esperado, double tolerancia)
{
    EXPECT_NEAR(medido.left(), esperado.left(), tolerancia);
    EXPECT_NEAR(medido.top(), esperado.top(), tolerancia);
    EXPECT_NEAR(medido.right(), esperado.right(), tolerancia);
    EXPECT_NEAR(medido.bottom(), esperado.bottom(), tolerancia);
}

// The barcode and the chart of a figures page drawn (at kDpiFiguras) within a
// millimetre of where their own drawings lie in the page model. Whatever is
// drawn from the page's top to halfway down to the chart counts as the
// barcode, and from there to halfway down to the first caption as the chart.
inline void esperaFigurasNoLugar(const report::Page& page, const QImage& desenho)
{
    const report::Item* barras = page.find(QStringLiteral("Barras"));
    const report::Item* grafico = page.find(QStringLiteral("Grafico"));
    const report::Item* rotulo = page.find(QStringLiteral("Rotulo140"));
    ASSERT_TRUE(barras && grafico && rotulo);
    ASSERT_FALSE(desenho.isNull());
    const double largura = page.size.width();
    const double ate = (barras->rect.bottom() + grafico->rect.top()) / 2;
    const double depois = (grafico->rect.bottom() + rotulo->rect.top()) / 2;
    const struct
    {
        const report::Item* item;
        QRectF faixa;
    } figuras[] = {{barras, QRectF(0, 0, largura, ate)},
                   {grafico, QRectF(0, ate, largura, depois - ate)}};
    for (const auto& [item, faixa] : figuras) {
        SCOPED_TRACE(item->name.toStdString());
        const QRectF propria = tintaDaFigura(*item);
        // Its own drawing fills most of its place and keeps to it.
        EXPECT_TRUE(item->rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(propria));
        EXPECT_GT(propria.width(), item->rect.width() * 0.75);
        EXPECT_GT(propria.height(), item->rect.height() * 0.75);
        esperaPerto(tinta(desenho, kDpiFiguras, faixa), propria, 1.0);
    }
}

// Each caption of a figures page and its value set in the PDF as wide as the
// layout measured them: each begins and ends where its item does, so the gap
// between the two is the one laid out.
inline void esperaRotulosComoNoLeiaute(const report::Page& page, const QString& pdf)
{
    const std::vector<PalavraPdf> palavras = palavrasPdf(pdf, 1);
    ASSERT_FALSE(palavras.empty());
    for (size_t i = 0; i < std::size(kRotulosFiguras); ++i) {
        const report::Item* legenda = page.find(QStringLiteral("Rotulo%1").arg(140 + 6 * i));
        const report::Item* dado = page.find(QStringLiteral("Valor%1").arg(140 + 6 * i));
        ASSERT_TRUE(legenda && dado);
        SCOPED_TRACE(legenda->text.toStdString());
        std::vector<const PalavraPdf*> linha;
        for (const PalavraPdf& p : palavras)
            if (p.caixa.center().y() > legenda->rect.top() &&
                p.caixa.center().y() < legenda->rect.bottom())
                linha.push_back(&p);
        std::sort(linha.begin(), linha.end(), [](const PalavraPdf* a, const PalavraPdf* b) {
            return a->caixa.left() < b->caixa.left();
        });
        const auto nLegenda = size_t(legenda->text.split(QLatin1Char(' ')).size());
        const auto nDado = size_t(dado->text.split(QLatin1Char(' ')).size());
        ASSERT_EQ(linha.size(), nLegenda + nDado);
        constexpr double kTolerancia = 0.15;
        EXPECT_NEAR(linha.front()->caixa.left(), legenda->rect.left(), kTolerancia);
        EXPECT_NEAR(linha[nLegenda - 1]->caixa.right(), legenda->rect.right(), kTolerancia);
        EXPECT_NEAR(linha[nLegenda]->caixa.left(), dado->rect.left(), kTolerancia);
        EXPECT_NEAR(linha.back()->caixa.right(), dado->rect.right(), kTolerancia);
    }
}

} // namespace testsupport
