/*
 * Drives the main frame through its public calls, its named actions and its MDI area, and checks
 * which child window is open, active and reachable. The fixture shows a fresh frame for each test
 * and waits until it is active, because activation decides which toolbar and commands apply. Tests
 * open windows through CriaJanela, call settle() so activation and deferred deletes take effect,
 * and then compare state. The fake record window logs the calls it receives, which lets a test
 * prove both that a command arrived and that one did not.
 */
#include "frame/formprincipal.h"
#include "frame/formsobre.h"
#include "frame/janelaregistro.h"
#include "platform/ui/widgets.h"
#include "platform/util/product.h"
#include "platform/util/seam.h"
#include "tests/support/seamfakes.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// CriaJanela receives only a pointer variable, so the pointer's type says which class to look for.
// Q_OBJECT gives each of these empty windows its own class name at run time.
class JanelaA : public QWidget
{
    Q_OBJECT
};

class JanelaB : public QWidget
{
    Q_OBJECT
};

// Same base, another class: not a window "of class JanelaA".
class JanelaFilhaDeA : public JanelaA
{
    Q_OBJECT
};

// A record window that only records what the frame asks of it.
class JanelaRegistroFalsa : public QWidget, public frame::JanelaRegistro
{
    Q_OBJECT
public:
    // Each command appends its own method name, so a test can compare the whole list and notice a
    // call that is missing, repeated or sent to the wrong method.
    void Inclusao() override { chamadas << QStringLiteral("Inclusao"); }
    void Alteracao() override { chamadas << QStringLiteral("Alteracao"); }
    void Exclusao() override { chamadas << QStringLiteral("Exclusao"); }
    void Salvamento() override { chamadas << QStringLiteral("Salvamento"); }
    void Cancelamento() override { chamadas << QStringLiteral("Cancelamento"); }
    void Localiza() override { chamadas << QStringLiteral("Localiza"); }
    // The mode goes into the logged text, so preview ("Imprime 1") and direct printing ("Imprime
    // 0") stay distinguishable.
    void Imprime(int modo) override { chamadas << QStringLiteral("Imprime %1").arg(modo); }
    bool ImprimeHabilitado() const override { return imprime; }

    QStringList chamadas;
    // Tests change this while the window is inactive; the frame must pick up the new value when
    // the window becomes active again.
    bool imprime = true;
};

class FormPrincipalTest : public ::testing::Test
{
protected:
    // Both waits matter: a window that is not yet exposed or active would make later checks of
    // visibility and of the active child depend on timing.
    void SetUp() override
    {
        janela = std::make_unique<frame::TFormPrincipal>(frame::PrincipalConfig{});
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    // Looks an action up by name. It uses EXPECT because ASSERT needs a void function, so a wrong
    // name is reported here and the null pointer still goes back to the caller.
    QAction* acao(const char* name) const
    {
        QAction* a = janela->acao(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    QToolBar* barraCadastro() const
    {
        return ui::requireChild<QToolBar>(*janela, QStringLiteral("ToolBarCad"));
    }

    // The active child's own widget, not the QMdiSubWindow around it, so it compares directly with
    // the pointers CriaJanela fills. Null when no child is active.
    QWidget* ativa() const
    {
        QMdiSubWindow* sub = janela->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    // Lets activation and deferred deletes run.
    static void settle()
    {
        // Deferred deletes are delivered first, so windows closed just before are destroyed; the
        // short wait then runs the event loop for activation changes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(20);
    }

    // Destroyed after each test body. The child windows belong to the MDI area inside it, which is
    // why tests hold them as raw pointers and do not delete them.
    std::unique_ptr<frame::TFormPrincipal> janela;
};

// The order is part of the tests: position i here matches position i in the expected arrays and
// strings below.
const char* const kRegistro[] = {"ActionNovo",   "ActionAlterar",  "ActionExcluir",
                                 "ActionSalvar", "ActionCancelar", "ActionLocaliza"};

// Each application button and the print preview have a glyph of their own, and
// Alterar does not look like Localizar, at the size the toolbar shows them.
TEST_F(FormPrincipalTest, ToolbarGlyphsTellTheButtonsApart)
{
    // Icons cannot be compared directly, so each is drawn at its button's own icon size and the
    // pixels are compared. Two icons from different sources that draw alike would still fail.
    const auto imagem = [&](const char* nome) {
        auto* b = ui::requireChild<QToolButton>(*janela, QLatin1String(nome));
        EXPECT_FALSE(b->icon().isNull()) << nome;
        return b->icon().pixmap(b->iconSize()).toImage();
    };
    // Glyphs are compared pair by pair within a group, not between groups: five buttons give ten
    // pairs, and the second group gives one.
    const std::vector<std::vector<const char*>> grupos{
        {"Tbpg0025", "Tbpg0026", "Tbpg0027", "Tbpg0029", "bbImprime"}, {"Tbpg0012", "Tbpg0030"}};
    for (const auto& grupo : grupos)
        for (size_t i = 0; i < grupo.size(); ++i)
            for (size_t j = i + 1; j < grupo.size(); ++j)
                EXPECT_NE(imagem(grupo[i]), imagem(grupo[j])) << grupo[i] << " " << grupo[j];
}

TEST_F(FormPrincipalTest, ButtonStatesAreOnOffOrLeftAsTheyAre)
{
    using B = frame::Botao;
    // Set while no record window is active, the state shows when one comes.
    janela->Estado_dos_Botoes(
        {.novo = B::Liga, .excluir = B::Liga, .cancelar = B::Liga, .localizar = B::Liga});
    JanelaRegistroFalsa* registro = nullptr;
    janela->CriaJanela(registro);
    settle();
    ASSERT_EQ(ativa(), registro);
    // Only four fields were named in the call above. The two left out, for ActionAlterar and
    // ActionSalvar, take their default, which switches the button off rather than leaving it
    // alone.
    const bool depois[] = {true, false, true, false, true, true};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(acao(kRegistro[i])->isEnabled(), depois[i]) << kRegistro[i];

    // '0' disabled, '1' enabled, '=' as before; the last is Localizar.
    const struct
    {
        // Values given without a field name fill the buttons in the order of kRegistro: three
        // times Liga gives "111000", the first three on and the rest off by default.
        frame::BotoesBarra v;
        const char* expected;
    } cases[] = {
        {{B::Mantem, B::Mantem, B::Mantem, B::Mantem, B::Mantem, B::Mantem}, "======"},
        {{.localizar = B::Liga}, "000001"},
        {{.localizar = B::Mantem}, "00000="},
        {frame::BotoesBarra::emEdicao(), "000110"},
        {{B::Liga, B::Liga, B::Liga}, "111000"},
        {{}, "000000"},
        {{B::Mantem, B::Mantem, B::Desliga, B::Liga, B::Mantem, B::Desliga}, "==01=0"},
    };
    for (const auto& c : cases) {
        // Starting from both states is what separates "left as it was" from a fixed result. For
        // "==01=0" the buttons must read 110110 when they began enabled and 000100 when they began
        // disabled.
        for (const bool antes : {false, true}) {
            for (const char* name : kRegistro)
                acao(name)->setEnabled(antes);
            janela->Estado_dos_Botoes(c.v);
            for (int i = 0; i < 6; ++i) {
                const char e = c.expected[i];
                const bool want = e == '=' ? antes : e == '1';
                EXPECT_EQ(acao(kRegistro[i])->isEnabled(), want)
                    << kRegistro[i] << " case " << c.expected << " from "
                    << (antes ? "enabled" : "disabled");
            }
        }
    }
}

TEST_F(FormPrincipalTest, CriaJanelaReusesTheOpenWindowOfAClass)
{
    JanelaA* a = nullptr;
    // False means no window of this class was open; by default one is then created and stored in
    // the pointer.
    EXPECT_FALSE(janela->CriaJanela(a));
    ASSERT_NE(a, nullptr);
    JanelaB* b = nullptr;
    EXPECT_FALSE(janela->CriaJanela(b));
    ASSERT_NE(b, nullptr);
    settle();
    EXPECT_EQ(janela->BuscaMdiChildCount(), 2);
    EXPECT_EQ(ativa(), b);

    // Open already: to the front, no second window, the caller's reference untouched.
    JanelaA* outra = nullptr;
    // True reports an existing window. The null pointer staying null shows that the caller cannot
    // use it to reach the window found.
    EXPECT_TRUE(janela->CriaJanela(outra));
    settle();
    EXPECT_EQ(outra, nullptr);
    EXPECT_EQ(janela->BuscaMdiChildCount(), 2);
    EXPECT_EQ(ativa(), a);
    EXPECT_TRUE(a->isVisible());

    // A class derived from an open one is a class of its own.
    JanelaFilhaDeA* filha = nullptr;
    EXPECT_FALSE(janela->CriaJanela(filha));
    ASSERT_NE(filha, nullptr);
    // Compared through the base type, because the new window must be a different object although
    // it is also a JanelaA.
    EXPECT_NE(static_cast<JanelaA*>(filha), a);
    EXPECT_EQ(janela->BuscaMdiChildCount(), 3);
}

TEST_F(FormPrincipalTest, CriaJanelaWithoutCreateOnlyLooks)
{
    JanelaA* a = nullptr;
    // With false as second argument the call only answers whether the class is open: nothing is
    // created, so the pointer stays null and the count stays zero.
    EXPECT_FALSE(janela->CriaJanela(a, false));
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(janela->BuscaMdiChildCount(), 0);
}

TEST_F(FormPrincipalTest, CriaJanelaBringsBackAMinimisedWindowAndPicksTheLastOfSeveral)
{
    // Two of one class can exist when opened by other means; the last one comes.
    auto* primeira = new JanelaA;
    auto* ultima = new JanelaA;
    janela->mdiArea()->addSubWindow(primeira)->show();
    janela->mdiArea()->addSubWindow(ultima)->show();
    JanelaB* b = nullptr;
    janela->CriaJanela(b);
    // The parent of a child widget is its QMdiSubWindow, and that frame carries the minimised,
    // maximised and closed state. The last window is minimised so that bringing it back also has
    // to restore it.
    ultima->parentWidget()->showMinimized();
    settle();

    JanelaA* ref = nullptr;
    EXPECT_TRUE(janela->CriaJanela(ref));
    settle();
    EXPECT_EQ(ativa(), ultima);
    EXPECT_FALSE(ultima->parentWidget()->isMinimized());
    EXPECT_EQ(janela->BuscaMdiChildCount(), 3);
}

TEST_F(FormPrincipalTest, CriaJanelaKeepsAMaximisedWindowMaximised)
{
    JanelaA* a = nullptr;
    janela->CriaJanela(a);
    // Restoring is right for a minimised window only. If CriaJanela reset the state of whatever it
    // found, this window would come back at normal size.
    a->parentWidget()->showMaximized();
    JanelaB* b = nullptr;
    janela->CriaJanela(b);
    settle();
    ASSERT_EQ(ativa(), b);

    JanelaA* ref = nullptr;
    EXPECT_TRUE(janela->CriaJanela(ref));
    settle();
    EXPECT_EQ(ativa(), a);
    EXPECT_TRUE(a->parentWidget()->isMaximized());
}

TEST_F(FormPrincipalTest, TilingHorizontalAndVerticalArrangeDifferently)
{
    JanelaA* a = nullptr;
    janela->CriaJanela(a);
    JanelaB* b = nullptr;
    janela->CriaJanela(b);
    auto* minimizada = new JanelaFilhaDeA;
    // A minimised third window must stay out of the tiling; the two open ones still have to share
    // the area between them.
    janela->mdiArea()->addSubWindow(minimizada)->showMinimized();
    settle();
    QWidget* sa = a->parentWidget();
    QWidget* sb = b->parentWidget();
    // Sub-windows are children of the viewport, so their geometry and this rectangle use the same
    // origin and can be compared directly.
    const QRect area = janela->mdiArea()->viewport()->rect();

    // Horizontal: one above the other, each as wide as the area; vertical:
    // side by side, each as high as the area. Spans are (start, length).
    const struct
    {
        const char* action;
        bool horizontal;
    } cases[] = {{"WindowTileHorizontal1", true}, {"WindowTileVertical1", false}};
    for (const auto& c : cases) {
        acao(c.action)->trigger();
        settle();
        // Across is the direction in which a tile fills the area, along the one in which tiles
        // follow each other. With an area of 800 by 600 tiled horizontally, across is (0, 800) for
        // both windows and along could be (0, 300) and (300, 300).
        const auto across = [&](const QRect& r) {
            return c.horizontal ? std::pair(r.x(), r.width()) : std::pair(r.y(), r.height());
        };
        const auto along = [&](const QRect& r) {
            return c.horizontal ? std::pair(r.y(), r.height()) : std::pair(r.x(), r.width());
        };
        EXPECT_EQ(across(sa->geometry()), across(area)) << c.action;
        EXPECT_EQ(across(sb->geometry()), across(area)) << c.action;
        const auto ja = along(sa->geometry());
        const auto jb = along(sb->geometry());
        // Pairs compare by start first, so this sorts the two tiles by position without requiring
        // that a particular window comes first.
        const auto primeira = std::min(ja, jb);
        const auto segunda = std::max(ja, jb);
        EXPECT_EQ(primeira.first, along(area).first) << c.action;
        // The second tile begins exactly where the first ends, which rules out both a gap and an
        // overlap.
        EXPECT_EQ(segunda.first, primeira.first + primeira.second) << c.action;
        EXPECT_TRUE(minimizada->parentWidget()->isMinimized()) << c.action;
    }
}

TEST_F(FormPrincipalTest, AboutBoxNamesTheProgramAndItsVersion)
{
    // The scripted runner must be in place before the action is triggered: it hands the dialog to
    // the script below instead of waiting for a person.
    util::ScopedSeam<ui::DialogRunner, ui::ScriptedDialogRunner> dialogs;
    // A stack object with the frame as parent. It goes away when the test body ends, before the
    // fixture destroys the frame, so it is not deleted twice.
    frame::TFormSobre sobre(janela.get());
    janela->setFormSobre(&sobre);
    dialogs->addScript([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sobre o Sistema..."));
        EXPECT_EQ(ui::requireChild<QLabel>(d, QStringLiteral("ProductName"))->text(),
                  QString::fromUtf8(util::kApplicationTitle));
        EXPECT_EQ(ui::requireChild<QLabel>(d, QStringLiteral("Version"))->text(),
                  QStringLiteral("Versão ") + QLatin1String(util::kVersion));
        QTest::mouseClick(ui::requireChild<QPushButton>(d, QStringLiteral("Button1")),
                          Qt::LeftButton);
    });
    janela->operacoes().sobreOSistema->trigger();
    EXPECT_EQ(dialogs->ran(), QStringList{QStringLiteral("frame::TFormSobre")});
    EXPECT_EQ(sobre.result(), QDialog::Accepted);
}

TEST_F(FormPrincipalTest, ClosedWindowsAreNoLongerOpen)
{
    const struct
    {
        const char* what;
        bool closeTheFrame; // the sub-window frame, or the window closing itself
    } cases[] = {{"frame closed", true}, {"window closes itself", false}};
    // Both cases use the same frame, so the first must leave zero windows or the count of one in
    // the second would fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JanelaA* a = nullptr;
        janela->CriaJanela(a);
        // Ja_Criada matches the object name, not the class. The checks below show that the match
        // is exact: another letter case or an extra character does not count.
        a->setObjectName(QStringLiteral("FormPessoa"));
        // Becomes null once the sub-window is destroyed, so the test can ask later whether the
        // frame went away with its content.
        QPointer<QWidget> frame(a->parentWidget());
        EXPECT_TRUE(janela->Ja_Criada(QStringLiteral("FormPessoa")));
        EXPECT_FALSE(janela->Ja_Criada(QStringLiteral("formpessoa")));
        EXPECT_FALSE(janela->Ja_Criada(QStringLiteral("FormPessoa2")));
        EXPECT_EQ(janela->BuscaMdiChildCount(), 1);

        if (c.closeTheFrame) {
            frame->close();
            // Gone at once, before its deferred delete: a new one can be opened.
            JanelaA* nova = nullptr;
            // Asking without creating keeps the count at zero for the checks after the wait.
            EXPECT_FALSE(janela->CriaJanela(nova, false));
        } else {
            a->close();
        }
        settle();
        EXPECT_TRUE(frame.isNull()) << "no empty frame stays behind";
        EXPECT_FALSE(janela->Ja_Criada(QStringLiteral("FormPessoa")));
        EXPECT_EQ(janela->BuscaMdiChildCount(), 0);
    }
}

TEST_F(FormPrincipalTest, RecordToolBarShowsOnlyForAnActiveRecordWindow)
{
    QToolBar* barra = barraCadastro();
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(acao("ActionNovo")->isVisible());

    JanelaA* comum = nullptr;
    janela->CriaJanela(comum);
    settle();
    EXPECT_FALSE(barra->isVisible()) << "a child that is not a record window";

    JanelaRegistroFalsa* registro = nullptr;
    janela->CriaJanela(registro);
    settle();
    ASSERT_EQ(ativa(), registro);
    EXPECT_TRUE(barra->isVisible());
    for (const char* name : kRegistro)
        EXPECT_TRUE(acao(name)->isVisible()) << name;
    EXPECT_TRUE(acao("ActionImprime")->isEnabled());

    // Moves activation without closing anything, so the toolbar has to react to the change of
    // active child alone.
    janela->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(comum->parentWidget()));
    settle();
    EXPECT_FALSE(barra->isVisible());
    EXPECT_FALSE(acao("ActionNovo")->isVisible());

    // Printing follows the record window's own flag when it comes back.
    registro->imprime = false;
    janela->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(registro->parentWidget()));
    settle();
    EXPECT_TRUE(barra->isVisible());
    EXPECT_FALSE(acao("ActionImprime")->isEnabled());
    EXPECT_FALSE(acao("ActionVisualizaImpressao")->isEnabled());

    // The record window is closed while active, then the plain one, so the toolbar must also hide
    // when no child is left.
    registro->parentWidget()->close();
    comum->parentWidget()->close();
    settle();
    EXPECT_EQ(janela->BuscaMdiChildCount(), 0);
    EXPECT_FALSE(barra->isVisible());
}

TEST_F(FormPrincipalTest, RecordCommandsDriveOnlyTheActiveRecordWindow)
{
    JanelaRegistroFalsa* registro = nullptr;
    janela->CriaJanela(registro);
    settle();
    ASSERT_EQ(ativa(), registro);

    const struct
    {
        const char* action;
        const char* call;
    } cases[] = {
        {"ActionNovo", "Inclusao"},
        {"ActionAlterar", "Alteracao"},
        {"ActionExcluir", "Exclusao"},
        {"ActionSalvar", "Salvamento"},
        {"ActionCancelar", "Cancelamento"},
        {"ActionLocaliza", "Localiza"},
        {"ActionVisualizaImpressao", "Imprime 1"},
        {"ActionImprime", "Imprime 0"},
    };
    for (const auto& c : cases) {
        registro->chamadas.clear();
        // trigger() does nothing on a disabled action, and the toolbar state is not the subject
        // here, so the action is enabled first.
        acao(c.action)->setEnabled(true);
        acao(c.action)->trigger();
        // Comparing with a one-item list demands exactly one call; the log was cleared for this
        // command.
        EXPECT_EQ(registro->chamadas, QStringList{QString::fromUtf8(c.call)}) << c.action;
    }

    // Another kind of child active: the commands are hidden, but one that still
    // arrives does nothing.
    JanelaA* comum = nullptr;
    janela->CriaJanela(comum);
    settle();
    ASSERT_EQ(ativa(), comum);
    // The loop below emits the signal itself, since trigger() would stop at a disabled action and
    // the handler's own check would not be reached.
    registro->chamadas.clear();
    for (const auto& c : cases)
        Q_EMIT acao(c.action)->triggered(false);
    EXPECT_TRUE(registro->chamadas.isEmpty())
        << registro->chamadas.join(QLatin1Char(',')).toStdString();
    // Still two windows: the search command did not close either of them while the plain child was
    // active.
    EXPECT_EQ(janela->BuscaMdiChildCount(), 2);
}

TEST_F(FormPrincipalTest, LocalizarOnTheTeachingActivityWindowRunsItsSearchAgain)
{
    JanelaRegistroFalsa* atividade = nullptr;
    janela->CriaJanela(atividade);
    // The object name singles this window out. A record window without it gets a Localiza call, as
    // the previous test shows.
    atividade->setObjectName(QStringLiteral("FormAtividadeEnsino"));
    settle();
    ASSERT_EQ(ativa(), atividade);
    QPointer<JanelaRegistroFalsa> guarda(atividade);
    QAction* todas = acao("ActionAtividadeEnsino");
    todas->setEnabled(true);
    // Counts how often the frame fires the other action in place of calling Localiza on the
    // window.
    QSignalSpy busca(todas, &QAction::triggered);

    acao("ActionLocaliza")->setEnabled(true);
    acao("ActionLocaliza")->trigger();
    // The window is deleted later, not inside trigger(), so the guard pointer becomes null only
    // after this.
    settle();
    EXPECT_EQ(busca.count(), 1);
    EXPECT_TRUE(guarda.isNull()) << "the window was closed";
    EXPECT_EQ(janela->BuscaMdiChildCount(), 0);
}

} // namespace

#include "formprincipal_test.moc"
