#include "platform/ui/dbwidgets.h"
#include "tests/support/digita.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

struct Caso
{
    Qt::Orientation orientacao;
    bool noFim;
};

// The gray of each pixel along the groove's middle line, from its start to its end.
std::vector<int> perfil(QScrollBar& barra)
{
    QStyleOptionSlider opcao;
    opcao.initFrom(&barra);
    opcao.orientation = barra.orientation();
    opcao.minimum = barra.minimum();
    opcao.maximum = barra.maximum();
    opcao.sliderPosition = barra.sliderPosition();
    opcao.sliderValue = barra.value();
    opcao.pageStep = barra.pageStep();
    opcao.singleStep = barra.singleStep();
    opcao.subControls = QStyle::SC_All;
    const QRect sulco = barra.style()->subControlRect(QStyle::CC_ScrollBar, &opcao,
                                                      QStyle::SC_ScrollBarGroove, &barra);
    const QImage imagem = barra.grab().toImage();
    std::vector<int> cinzas;
    const bool vertical = barra.orientation() == Qt::Vertical;
    // Two pixels in from each end, past any outline.
    for (int i = 2; i < (vertical ? sulco.height() : sulco.width()) - 2; ++i) {
        const QPoint p = vertical ? QPoint(sulco.center().x(), sulco.top() + i)
                                  : QPoint(sulco.left() + i, sulco.center().y());
        cinzas.push_back(qGray(imagem.pixel(p)));
    }
    return cinzas;
}

class BarraDeRolagem : public ::testing::TestWithParam<Caso>
{
};

// The darker part of a scroll bar is its slider, so it is where the content
// shown is: at the start for the first value, at the end for the last.
TEST_P(BarraDeRolagem, OCursorEscuroSegueOValor)
{
    const Caso caso = GetParam();
    QScrollBar barra(caso.orientacao);
    barra.setRange(0, 300);
    barra.setPageStep(100);
    barra.resize(caso.orientacao == Qt::Vertical ? QSize(16, 240) : QSize(240, 16));
    barra.setValue(caso.noFim ? barra.maximum() : barra.minimum());

    // The slider is a quarter of the groove: the fifth at its end is all
    // slider, the fifth at the other end all groove, and the slider is the
    // clearly darker of the two.
    const std::vector<int> cinzas = perfil(barra);
    ASSERT_GT(cinzas.size(), 100u);
    const auto quinto = static_cast<std::ptrdiff_t>(cinzas.size() / 5);
    const auto media = [&](auto de) { return std::accumulate(de, de + quinto, 0) / quinto; };
    const auto inicio = media(cinzas.begin());
    const auto fim = media(cinzas.end() - quinto);
    const auto cursor = caso.noFim ? fim : inicio;
    const auto sulco = caso.noFim ? inicio : fim;
    EXPECT_LE(cursor + 32, sulco) << "cursor " << cursor << ", sulco " << sulco;
}

INSTANTIATE_TEST_SUITE_P(Posicoes, BarraDeRolagem,
                         ::testing::Values(Caso{Qt::Vertical, false}, Caso{Qt::Vertical, true},
                                           Caso{Qt::Horizontal, false},
                                           Caso{Qt::Horizontal, true}));

// Tab and Shift+Tab leave a bound memo, a plain one and a rich-text one (as a
// .ui builds them, editable) as they leave a line box, and the texts stay as
// they were.
TEST(TabNosTextos, TabEShiftTabSaemDeCadaMemoSemMudarOTexto)
{
    QWidget janela;
    auto* caixas = new QVBoxLayout(&janela);
    auto* antes = new QLineEdit(&janela);
    auto* vinculado = new ui::DBMemo(&janela);
    auto* simples = new QPlainTextEdit(&janela);
    auto* rico = new QTextEdit(&janela);
    auto* depois = new QLineEdit(&janela);
    const QList<QWidget*> ordem{antes, vinculado, simples, rico, depois};
    for (QWidget* w : ordem)
        caixas->addWidget(w);
    const QString texto = QStringLiteral("Linha 1\nLinha 2");
    simples->setPlainText(texto);
    rico->setPlainText(texto);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    testsupport::foca(antes);
    for (int i = 1; i < ordem.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ordem[i]) << "Tab " << i;
    }
    for (int i = int(ordem.size()) - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), ordem[i]) << "Shift+Tab " << i;
    }
    EXPECT_TRUE(vinculado->toPlainText().isEmpty());
    EXPECT_EQ(simples->toPlainText(), texto);
    EXPECT_EQ(rico->toPlainText(), texto);
}

} // namespace
