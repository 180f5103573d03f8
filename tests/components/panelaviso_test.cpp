/*
 * Exercises a panel that stacks notices: adding them or refilling them by identifier, running
 * their button actions, and setting their colours, heights and visibility. AdicionaAviso() returns
 * an index, Aviso() turns an index into the notice, and botao() finds a button inside it. Removal
 * is deferred: RemoveAviso() just schedules it, so a test calls esperaRemocao() before it looks
 * for the result. Tests that need a shown window and a working layout go through JanelaPainel,
 * while some others use a bare panel.
 */
#include "components/avisos/panelaviso.h"
#include "platform/ui/widgets.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using components::AcaoAviso;
using components::TFAviso;
using components::TPanelAviso;

namespace {

// A shown window holding the panel above a filler, as the main window does.
struct JanelaPainel
{
    QWidget janela;
    // Owned by janela through Qt parenthood, so it goes away with the window and must not be
    // deleted separately.
    TPanelAviso* painel;

    JanelaPainel()
    {
        janela.resize(600, 400);
        auto* layout = new QVBoxLayout(&janela);
        painel = new TPanelAviso(&janela);
        layout->addWidget(painel);
        // The stretch factor sends spare height to this filler, so the panel can keep the height
        // it computes for itself.
        layout->addWidget(new QWidget(&janela), 1);
        janela.show();
        // Visibility and geometry are checked later and need a window that is really on screen.
        // The fatal ASSERT macros cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
    }
};

// A callable action that does nothing, for tests where just the button matters; it differs from
// the empty AcaoAviso{} used further down.
const AcaoAviso nada = [](QObject*, int) {};

// Object names count from 0, so i is also the position of the caption in the list given to
// AdicionaAviso().
QPushButton* botao(const TFAviso& aviso, int i)
{
    return ui::requireChild<QPushButton>(aviso, QStringLiteral("BtnAcao%1").arg(i));
}

// Lets the deferred removal run: waits for the panel's removal timer to fire
// (a fixed pause is too short on a loaded machine).
void esperaRemocao(const TPanelAviso& painel)
{
    const QTimer* timer = painel.findChild<QTimer*>(QStringLiteral("TimerRemove"));
    // The limit of about five seconds turns a timer that never fires into failed expectations
    // instead of a hang. A missing or inactive timer skips the loop.
    for (int waited = 0; timer && timer->isActive() && waited < 5000; waited += 5)
        QTest::qWait(5);
    // One more pass of the event loop, made even if no timer was running; qWait also carries out
    // pending deferred deletions.
    QTest::qWait(1);
}

TEST(PanelAviso, EmptyPanelIsHiddenAndNoticeShowsIt)
{
    JanelaPainel j;
    EXPECT_TRUE(j.painel->isHidden());
    const int i =
        j.painel->AdicionaAviso(QStringLiteral("Título"), QStringLiteral("Texto"),
                                QStringLiteral("A"), {nada}, {QStringLiteral("Fecha")}, 0);
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(j.painel->isVisible());
    // The object name counts from 1 although the index counts from 0.
    EXPECT_EQ(j.painel->Aviso(0)->objectName(), QStringLiteral("Aviso1"));
    EXPECT_EQ(j.painel->Aviso(0)->LTitulo()->text(), QStringLiteral("Título"));
    EXPECT_EQ(j.painel->Aviso(0)->MTexto()->toPlainText(), QStringLiteral("Texto"));
    EXPECT_TRUE(j.painel->Aviso(0)->MTexto()->isReadOnly());
    EXPECT_TRUE(j.painel->Aviso(0)->LTitulo()->font().bold());
}

TEST(PanelAviso, SameIdentifierReplacesInPlaceWithoutGrowing)
{
    JanelaPainel j;
    int chamadas = 0;
    const AcaoAviso conta = [&](QObject*, int) { ++chamadas; };
    j.painel->AdicionaAviso(QStringLiteral("Primeiro"), QStringLiteral("x"),
                            QStringLiteral("Outro"), {nada}, {QStringLiteral("Ok")}, 1);
    j.painel->AdicionaAviso(QStringLiteral("Antigo"), QStringLiteral("velho"), QStringLiteral("W"),
                            {nada, nada}, {QStringLiteral("A"), QStringLiteral("B")}, 0);
    const int altura = j.painel->height();
    // A QPointer becomes null when its object is destroyed, so the comparison below proves that
    // the same widget was refilled. A plain pointer could match a new notice that happened to get
    // the old address.
    QPointer<TFAviso> aviso = j.painel->Aviso(1);

    const int i = j.painel->AdicionaAviso(QStringLiteral("Novo"), QStringLiteral("novo texto"),
                                          QStringLiteral("W"), {conta, conta},
                                          {QStringLiteral("C"), QStringLiteral("D")}, 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j.painel->QuantidadeAvisos(), 2);
    EXPECT_EQ(j.painel->Aviso(1), aviso.data());
    EXPECT_EQ(j.painel->height(), altura);
    EXPECT_EQ(aviso->LTitulo()->text(), QStringLiteral("Novo"));
    EXPECT_EQ(aviso->MTexto()->toPlainText(), QStringLiteral("novo texto"));
    // Kind 0 had coloured this title red, so refilling with kind 1 has to set black again.
    EXPECT_EQ(aviso->LTitulo()->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The old buttons are gone, the new ones call the new action.
    ASSERT_EQ(aviso->Botoes().size(), 2);
    // Counting child widgets as well as Botoes() catches old buttons that left the list but still
    // belong to the notice.
    EXPECT_EQ(aviso->findChildren<QPushButton*>().size(), 2);
    EXPECT_EQ(botao(*aviso, 0)->text(), QStringLiteral("C"));
    QTest::mouseClick(botao(*aviso, 1), Qt::LeftButton);
    EXPECT_EQ(chamadas, 1);
}

TEST(PanelAviso, IdentifiersWithoutOneAreUnique)
{
    JanelaPainel j;
    // An empty identifier asks for a generated one, so these two notices stay apart instead of the
    // second replacing the first.
    j.painel->AdicionaAviso({}, QStringLiteral("a"), {}, {}, {}, 1);
    j.painel->AdicionaAviso({}, QStringLiteral("b"), {}, {}, {}, 1);
    EXPECT_EQ(j.painel->Aviso(0)->Identificador(), QStringLiteral("IDUnica1"));
    EXPECT_EQ(j.painel->Aviso(1)->Identificador(), QStringLiteral("IDUnica2"));
    EXPECT_EQ(j.painel->IndiceAviso(QStringLiteral("IDUnica2")), 1);
    // Identifiers are compared with case, and one that is not found gives -1.
    EXPECT_EQ(j.painel->IndiceAviso(QStringLiteral("idunica2")), -1);
    EXPECT_EQ(j.painel->IndiceAviso(QStringLiteral("IDUnica3")), -1);

    // The smallest free number is taken again.
    ASSERT_TRUE(j.painel->RemoveAviso(0));
    esperaRemocao(*j.painel);
    EXPECT_EQ(j.painel->NovaIDUnica(), QStringLiteral("IDUnica1"));
}

TEST(PanelAviso, OneButtonPerPairOfCaptionAndAction)
{
    // The smaller of the two counts wins: two captions with one action give one button, and no
    // captions with two actions give none. The surplus is dropped without an error.
    const struct
    {
        int legendas;
        int acoes;
        int botoes;
    } casos[] = {{2, 1, 1}, {1, 2, 1}, {0, 2, 0}, {3, 3, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.legendas << " captions, " << c.acoes << " actions");
        TPanelAviso painel;
        QStringList legendas;
        for (int i = 0; i < c.legendas; ++i)
            legendas << QStringLiteral("B%1").arg(i);
        const QList<AcaoAviso> acoes(c.acoes, nada);
        painel.AdicionaAviso(QStringLiteral("t"), QStringLiteral("x"), {}, acoes, legendas, 1);
        const TFAviso* aviso = painel.Aviso(0);
        EXPECT_EQ(aviso->findChildren<QPushButton*>().size(), c.botoes);
        for (int i = 0; i < c.botoes; ++i) {
            const QPushButton* b = botao(*aviso, i);
            EXPECT_EQ(b->text(), legendas.at(i));
            // Buttons are 22 high with a gap of 1, so their tops lie at 0, 23 and 46.
            EXPECT_EQ(b->geometry(), QRect(1, i * 23, aviso->SBAcoes()->width() - 20, 22));
        }
    }
}

TEST(PanelAviso, ActionReceivesItsButtonAndTheNoticeIndex)
{
    JanelaPainel j;
    QObject* recebido = nullptr;
    // -2 marks "not called"; -1 would be ambiguous because IndiceAviso() uses it for an unknown
    // identifier.
    int indice = -2;
    const AcaoAviso registra = [&](QObject* sender, int i) {
        recebido = sender;
        indice = i;
    };
    j.painel->AdicionaAviso(QStringLiteral("1"), {}, QStringLiteral("um"), {nada},
                            {QStringLiteral("a")}, 1);
    j.painel->AdicionaAviso(QStringLiteral("2"), {}, QStringLiteral("dois"), {nada, registra},
                            {QStringLiteral("a"), QStringLiteral("b")}, 1);
    QPushButton* b = botao(*j.painel->Aviso(1), 1);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(recebido, b);
    EXPECT_EQ(indice, 1);

    // The index follows the list when an earlier notice goes away.
    j.painel->RemoveAviso(0);
    esperaRemocao(*j.painel);
    // The button is the same one as before. An index stored when it was created would still report
    // 1 here, so it has to be worked out at the click.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(indice, 0);

    // An empty action is skipped.
    j.painel->AdicionaAviso(QStringLiteral("2"), {}, QStringLiteral("dois"), {AcaoAviso{}},
                            {QStringLiteral("a")}, 1);
    // Puts the mark back, otherwise the 0 left by the previous click would hide whether anything
    // ran.
    indice = -2;
    QTest::mouseClick(botao(*j.painel->Aviso(0), 0), Qt::LeftButton);
    EXPECT_EQ(indice, -2);
}

// The main window's notice: two "Fecha" buttons whose action removes the notice.
TEST(PanelAviso, ClosingTheOnlyNoticeHidesThePanelAfterTheClick)
{
    JanelaPainel j;
    j.painel->setAlturaMinimaAvisos(40);
    j.painel->setAlturaBotoes(18);
    j.painel->setMaximumHeight(70);
    TPanelAviso* painel = j.painel;
    // This action removes the notice whose button is just being clicked. Destroying it at once
    // would delete the sender while its click is still being delivered, which is why removal has
    // to wait.
    const AcaoAviso fecha = [painel](QObject*, int i) { painel->RemoveAviso(i); };
    painel->AdicionaAviso(QStringLiteral("Warnings do Ambiente de Teste"), QStringLiteral("texto"),
                          QStringLiteral("Warnings"), {fecha, fecha},
                          {QStringLiteral("Fecha"), QStringLiteral("Fecha")}, 0);
    QPointer<TFAviso> aviso = painel->Aviso(0);
    // Two buttons of 18 plus a gap of 1 each make 38, and 4 more give 42, just above the minimum
    // of 40. The panel adds another 4 and reaches 46, below its maximum of 70.
    EXPECT_EQ(aviso->height(), 2 * 19 + 4);
    EXPECT_EQ(painel->height(), 2 * 19 + 4 + 4);

    QTest::mouseClick(botao(*aviso, 1), Qt::LeftButton);
    // Still there right after the click: the removal waits for the event loop.
    EXPECT_EQ(painel->QuantidadeAvisos(), 1);
    esperaRemocao(*j.painel);
    EXPECT_EQ(painel->QuantidadeAvisos(), 0);
    EXPECT_TRUE(aviso.isNull());
    EXPECT_TRUE(painel->isHidden());
    EXPECT_EQ(painel->height(), 2 * 19 + 4 + 4); // not recomputed while hidden
}

TEST(PanelAviso, RemovalOutsideTheListChangesNothing)
{
    JanelaPainel j;
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {}, {}, 1);
    // With one notice the valid index is 0, so -1 and 1 are the nearest values outside on either
    // side.
    EXPECT_FALSE(j.painel->RemoveAviso(-1));
    EXPECT_FALSE(j.painel->RemoveAviso(1));
    // Waiting although both calls were refused shows that they left no removal pending.
    esperaRemocao(*j.painel);
    EXPECT_EQ(j.painel->QuantidadeAvisos(), 1);
    EXPECT_FALSE(j.painel->isHidden());
}

TEST(PanelAviso, SecondRemovalBeforeTheTimerReplacesTheFirst)
{
    JanelaPainel j;
    for (const char* id : {"A", "B", "C"})
        j.painel->AdicionaAviso(QStringLiteral("t"), {}, QString::fromLatin1(id), {}, {}, 1);
    EXPECT_TRUE(j.painel->RemoveAviso(0));
    // One removal can be pending at a time. This call takes the place of the earlier one, so C
    // goes and A stays although both calls returned true. To remove several notices, let each
    // removal run before asking for the next.
    EXPECT_TRUE(j.painel->RemoveAviso(2));
    esperaRemocao(*j.painel);
    ASSERT_EQ(j.painel->QuantidadeAvisos(), 2);
    EXPECT_EQ(j.painel->Aviso(0)->Identificador(), QStringLiteral("A"));
    EXPECT_EQ(j.painel->Aviso(1)->Identificador(), QStringLiteral("B"));
}

TEST(PanelAviso, BadIndexThrows)
{
    TPanelAviso painel;
    painel.AdicionaAviso(QStringLiteral("t"), {}, {}, {}, {}, 1);
    for (int i : {-1, 1}) {
        try {
            painel.Aviso(i);
            ADD_FAILURE() << "no exception for " << i;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Idx inválido para Aviso...");
        }
    }
}

TEST(PanelAviso, BlankTitleHidesTheTitleLine)
{
    JanelaPainel j;
    // A title of blanks counts as no title. The second call refills the same notice A, so it also
    // shows that a hidden title line comes back.
    j.painel->AdicionaAviso(QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("A"), {}, {},
                            1);
    EXPECT_TRUE(j.painel->Aviso(0)->LTitulo()->isHidden());
    j.painel->AdicionaAviso(QStringLiteral(" T "), QStringLiteral("x"), QStringLiteral("A"), {}, {},
                            1);
    EXPECT_FALSE(j.painel->Aviso(0)->LTitulo()->isHidden());
}

TEST(PanelAviso, ColoursByKind)
{
    const QColor vermelho(0xFF, 0, 0), marrom(0x80, 0, 0), preto(Qt::black);
    TPanelAviso painel;
    // Refills the one notice A on every call, so colours set earlier are still there when the next
    // kind arrives. Kind 7 therefore reports the red left by 0, whereas kind 2 turns it black.
    const auto cores = [&](int tipo) {
        painel.AdicionaAviso(QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("A"), {}, {},
                             tipo);
        const TFAviso* aviso = painel.Aviso(0);
        return std::pair(aviso->LTitulo()->palette().color(QPalette::WindowText),
                         aviso->MTexto()->palette().color(QPalette::Text));
    };
    // In order: another kind keeps what the previous one set.
    EXPECT_EQ(cores(0), std::pair(vermelho, marrom));
    EXPECT_EQ(cores(7), std::pair(vermelho, marrom));
    EXPECT_EQ(cores(1), std::pair(preto, preto));
    EXPECT_EQ(cores(0), std::pair(vermelho, marrom));
    EXPECT_EQ(cores(2), std::pair(preto, preto));
    EXPECT_EQ(cores(-1), std::pair(preto, preto));
}

TEST(PanelAviso, NoticeAndPanelHeights)
{
    const struct
    {
        int alturaBotoes;
        int alturaAvisos;
        int alturaMinima;
        int botoes;
        // A notice takes its buttons times (height + 1) plus 4, unless alturaAvisos is non-zero
        // and replaces that sum; the minimum is applied last. So 22/30/0 with three buttons gives
        // 30 although the buttons need 73, and 22/10/25 gives 25.
        int esperada;
    } casos[] = {
        {22, 0, 0, 2, 2 * 23 + 4}, {18, 0, 40, 2, 42}, {18, 0, 40, 1, 40},
        {22, 30, 0, 3, 30},        {22, 0, 0, 0, 4},   {22, 10, 25, 1, 25},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.alturaBotoes << "/" << c.alturaAvisos << "/"
                                        << c.alturaMinima << "/" << c.botoes);
        JanelaPainel j;
        j.painel->setAlturaBotoes(c.alturaBotoes);
        j.painel->setAlturaAvisos(c.alturaAvisos);
        j.painel->setAlturaMinimaAvisos(c.alturaMinima);
        const QList<AcaoAviso> acoes(c.botoes, nada);
        const QStringList legendas(c.botoes, QStringLiteral("b"));
        j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), acoes, legendas, 1);
        j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("B"), {nada},
                                {QStringLiteral("b")}, 1);
        EXPECT_EQ(j.painel->Aviso(0)->height(), c.esperada);
        const int soma = c.esperada + j.painel->Aviso(1)->height();
        // The panel is 4 higher than its notices together: in the first row 50 + 27 + 4 = 81.
        EXPECT_EQ(j.painel->height(), soma + 4);
        QTest::qWait(0); // the window's layout keeps that height
        EXPECT_EQ(j.painel->height(), soma + 4);
    }
}

TEST(PanelAviso, MaximumHeightCapsThePanelAndTheNoticesScroll)
{
    JanelaPainel j;
    j.painel->setMaximumHeight(70);
    for (const char* id : {"A", "B"})
        j.painel->AdicionaAviso(QStringLiteral("t"), {}, QString::fromLatin1(id), {nada, nada},
                                {QStringLiteral("a"), QStringLiteral("b")}, 1);
    // Lets pending layout work run before the height and the scroll range are measured.
    QTest::qWait(0);
    EXPECT_EQ(j.painel->height(), 70);
    const auto* caixa = ui::requireChild<QScrollArea>(*j.painel, QStringLiteral("ScrollBox"));
    // Each notice needs 2 * 23 + 4 = 50, so the contents are 100 high and the scroll range is the
    // part that the viewport cannot show.
    EXPECT_EQ(caixa->verticalScrollBar()->maximum(), 2 * 50 - caixa->viewport()->height());
}

TEST(PanelAviso, PropertyChangesReachTheNotices)
{
    JanelaPainel j;
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {nada, nada},
                            {QStringLiteral("a"), QStringLiteral("b")}, 1);
    TFAviso* aviso = j.painel->Aviso(0);
    EXPECT_EQ(aviso->height(), 50);

    // The minimum reaches existing notices at once, and taking it away brings back the height
    // computed from the buttons, 2 * 23 + 4 = 50.
    j.painel->setAlturaMinimaAvisos(80);
    EXPECT_EQ(aviso->height(), 80);
    j.painel->setAlturaMinimaAvisos(0);
    EXPECT_EQ(aviso->height(), 50);

    // Existing buttons keep their height; the next ones take the new one.
    j.painel->setAlturaBotoes(30);
    EXPECT_EQ(botao(*aviso, 0)->height(), 22);
    // The notice's height follows the buttons it has, not the new property value, so it stays at
    // 50.
    EXPECT_EQ(aviso->height(), 50);
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {nada},
                            {QStringLiteral("a")}, 1);
    EXPECT_EQ(botao(*aviso, 0)->height(), 30);
    // Refilling A rebuilt its button with the new height: 30 + 1 + 4 = 35.
    EXPECT_EQ(aviso->height(), 35);

    // Without hiding when empty the panel stays after its last notice.
    j.painel->setOcultarSeVazio(false);
    j.painel->RemoveAviso(0);
    esperaRemocao(*j.painel);
    EXPECT_FALSE(j.painel->isHidden());
    // Without notices just the panel's own 4 remain.
    EXPECT_EQ(j.painel->height(), 4);
    j.painel->setOcultarSeVazio(true);
    // Both visibility setters act on the current state immediately, with no need for another
    // notice to be added or removed.
    EXPECT_TRUE(j.painel->isHidden());

    // Without showing, a notice does not bring the panel back.
    j.painel->setMostrarSeTiverAviso(false);
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {}, {}, 1);
    EXPECT_TRUE(j.painel->isHidden());
    j.painel->setMostrarSeTiverAviso(true);
    EXPECT_FALSE(j.painel->isHidden());
}

TEST(PanelAviso, NewestNoticeIsOnTop)
{
    JanelaPainel j;
    j.painel->setMaximumHeight(1000);
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {}, {}, 1);
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("B"), {}, {}, 1);
    QTest::qWait(0);
    // A smaller y is higher up, so screen order runs against index order: the last index is at the
    // top.
    EXPECT_LT(j.painel->Aviso(1)->y(), j.painel->Aviso(0)->y());
}

TEST(FAviso, SideControlIsShownAndRemovedWithTheNextContent)
{
    JanelaPainel j;
    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {}, {}, 1);
    TFAviso* aviso = j.painel->Aviso(0);
    auto* frame = ui::requireChild<QWidget>(*aviso, QStringLiteral("PFrame"));
    EXPECT_TRUE(frame->isHidden());

    // Created without a parent. DefineControleLateral() places it under PFrame, and from then on
    // the notice decides how long it lives; the QPointer lets the test see its end.
    QPointer<QLabel> lateral = new QLabel(QStringLiteral("foto"));
    aviso->DefineControleLateral(lateral, 75);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_EQ(lateral->parentWidget(), frame);
    EXPECT_EQ(aviso->ControleLateral(), lateral.data());

    j.painel->AdicionaAviso(QStringLiteral("t"), {}, QStringLiteral("A"), {}, {}, 1);
    EXPECT_TRUE(frame->isHidden());
    // The label is destroyed during the refill itself, with no pass of the event loop in between,
    // so a caller must not keep a plain pointer to it beyond the next AdicionaAviso() with that
    // identifier.
    EXPECT_TRUE(lateral.isNull());
    EXPECT_EQ(aviso->ControleLateral(), nullptr);
}

} // namespace
