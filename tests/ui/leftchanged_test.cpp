#include "platform/ui/leftchanged.h"
#include "tests/support/digita.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A box whose leaving step counts its runs, beside another box to leave to.
struct Caixas
{
    QWidget janela;
    QLineEdit* caixa = new QLineEdit(&janela);
    QLineEdit* outra = new QLineEdit(&janela);
    int vezes = 0;
    // What the step does to the box and answers, as a window's rule would.
    std::function<bool()> passo = [] { return false; };

    explicit Caixas(bool formata = false)
    {
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(caixa);
        layout->addWidget(outra);
        // A data-aware box shows what it took in its own form before the step.
        if (formata)
            QObject::connect(caixa, &QLineEdit::editingFinished, caixa,
                             [this] { caixa->setText(caixa->text() + QStringLiteral(",00")); });
        ui::onLeftChanged(caixa, [this] {
            ++vezes;
            return passo();
        });
        caixa->setText(QStringLiteral("12"));
        janela.show();
        janela.activateWindow();
        testsupport::foca(caixa);
    }

    void digita(const QString& texto)
    {
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
    }
    void tab() { QTest::keyClick(caixa, Qt::Key_Tab); }
};

TEST(LeftChanged, OnlyATypedChangeRunsTheStepOnceWhicheverWayTheBoxIsLeft)
{
    {
        Caixas c;
        c.tab();
        testsupport::foca(c.caixa);
        QTest::keyClick(c.caixa, Qt::Key_Return);
        c.digita(QStringLiteral("12"));
        c.tab();
        EXPECT_EQ(c.vezes, 0) << "passed through, or the same text typed again";
    }
    {
        Caixas c;
        c.digita(QStringLiteral("13"));
        QTest::keyClick(c.caixa, Qt::Key_Return);
        c.tab();
        EXPECT_EQ(c.vezes, 1) << "Return, then Tab";
    }
    {
        Caixas c;
        // A row shown while the focus is in the box is the box's own text.
        c.caixa->setText(QStringLiteral("40"));
        c.tab();
        EXPECT_EQ(c.vezes, 0) << "a text the program put in";
    }
    {
        Caixas c(true);
        c.digita(QStringLiteral("13"));
        c.tab();
        EXPECT_EQ(c.vezes, 1) << "typed, then shown in the box's own form";
    }
}

TEST(LeftChanged, ASaveRunsTheStepOfTheBoxStillHoldingTheFocusWhenTypedIn)
{
    Caixas c;
    ui::leaveIfChanged(c.caixa);
    EXPECT_EQ(c.vezes, 0);
    c.digita(QStringLiteral("13"));
    ui::leaveIfChanged(c.caixa);
    ui::leaveIfChanged(c.caixa);
    EXPECT_EQ(c.vezes, 1);
    c.tab();
    EXPECT_EQ(c.vezes, 1) << "left after the save";
}

// A save stops when the step run there changed what the person sees: put
// another text in the box, or answered so (a list made again, a refusal).
TEST(LeftChanged, ASaveIsToldWhetherTheStepChangedWhatThePersonSees)
{
    const struct
    {
        const char* nome;
        std::function<void(QLineEdit*)> faz;
        bool responde;
        bool mostrou;
    } casos[] = {
        {"nothing", [](QLineEdit*) {}, false, false},
        {"another text in the box", [](QLineEdit* c) { c->setText(QStringLiteral("20")); }, false,
         true},
        {"said so", [](QLineEdit*) {}, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Caixas caixas;
        caixas.passo = [&] {
            c.faz(caixas.caixa);
            return c.responde;
        };
        EXPECT_FALSE(ui::leaveIfChanged(caixas.caixa)) << "nothing typed";
        caixas.digita(QStringLiteral("13"));
        EXPECT_EQ(ui::leaveIfChanged(caixas.caixa), c.mostrou);
        EXPECT_FALSE(ui::leaveIfChanged(caixas.caixa)) << "the step ran already";
        EXPECT_EQ(caixas.vezes, 1);
    }
}

// The box's own context menu, opened and closed, gives the focus back: the
// typing goes on, and leaving the box after it is leaving a typed change.
TEST(LeftChanged, TheBoxsContextMenuKeepsWhatWasTyped)
{
    Caixas c;
    c.digita(QStringLiteral("13"));
    testsupport::abreEFechaMenu(c.caixa);
    ASSERT_TRUE(c.caixa->hasFocus());
    EXPECT_EQ(c.vezes, 0) << "a menu is not leaving the box";
    c.tab();
    EXPECT_EQ(c.vezes, 1);
}

} // namespace
