/*
 * Checks the two-way conversion between "pg" codes and numbers, then follows actions from their
 * creation to a click on a real tool bar. An action made with a number gets its menu item name
 * from that number, and that name in turn names the tool button showing the action. Buttons can be
 * named only after their actions are on the bar, and the clicks then find them by name.
 */
#include "platform/ui/actions.h"
#include "platform/ui/widgets.h"
#include "tests/ui/printers.h"

#include <QAction>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(ApplicationCode, ParsesOnlyPgAndANumber)
{
    const struct
    {
        const char* code;
        std::optional<int> number;
    } cases[] = {
        {"pg0025", 25},
        {"pg0001", 1},
        {"pg1234", 1234},
        {"pg12345", 12345},
        {"PG0025", 25},
        {"pgw025", std::nullopt}, // the "w" codes enable no action
        {"gerencia", std::nullopt},
        {"pg", std::nullopt},
        {"", std::nullopt},
        {"pg-025", std::nullopt},
        {"pg+025", std::nullopt},
        {"pg 025", std::nullopt},
        {"pg0025 ", std::nullopt},
        {"pg00x5", std::nullopt},
        {"pg99999999999", std::nullopt}, // beyond int
        {"xx0025", std::nullopt},
    };
    // The prefix matches in either case, and what follows must be digits alone up to the end. A
    // sign, a space, a letter or a number too large for int gives no value rather than a partial
    // one.
    for (const auto& c : cases)
        EXPECT_EQ(ui::applicationNumber(QString::fromLatin1(c.code)), c.number) << c.code;
}

TEST(ApplicationCode, FormatsFourDigitsAndReadsBack)
{
    const struct
    {
        int number;
        const char* code;
    } cases[] = {{25, "pg0025"}, {7, "pg0007"}, {1234, "pg1234"}, {12345, "pg12345"}};
    // Four digits is a minimum width: 7 is padded to "pg0007", while 12345 keeps its five digits.
    // Reading the code back must give the same number, so padding loses nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(ui::applicationCode(c.number), QString::fromLatin1(c.code));
        EXPECT_EQ(ui::applicationNumber(ui::applicationCode(c.number)), c.number);
    }
}

TEST(ApplicationAction, CarriesTagMenuItemNameAndNamesItsToolBarButton)
{
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("ToolBar"));
    QAction* pessoa = ui::createApplicationAction(&window, QStringLiteral("ActionPessoa"), 25,
                                                  QStringLiteral("Pessoa"));
    // A record action: a menu item code but no application number.
    auto* novo = new QAction(QStringLiteral("Novo"), &window);
    novo->setObjectName(QStringLiteral("ActionNovo"));
    ui::setMenuItemName(*novo, QStringLiteral("pg0011"));
    // This action stays off the bar, so there is no button to name and the call below returns
    // null.
    QAction* notOnBar = ui::createApplicationAction(&window, QStringLiteral("ActionCurso"), 27);
    bar->addAction(novo);
    bar->addAction(pessoa);

    EXPECT_EQ(pessoa->objectName(), QStringLiteral("ActionPessoa"));
    EXPECT_EQ(pessoa->text(), QStringLiteral("Pessoa"));
    EXPECT_EQ(pessoa->property("tag").toInt(), 25);
    EXPECT_EQ(pessoa->property("menuItemName").toString(), QStringLiteral("pg0025"));
    // The tag is not worked out from the menu item name: "pg0011" is set, yet the tag reads 0.
    EXPECT_EQ(ui::actionTag(*novo), 0);

    // The tool bar makes a button when an action is added, so naming comes after addAction. The
    // name is "Tb" plus the menu item name: "pg0025" gives "Tbpg0025", looked up below.
    EXPECT_NE(ui::nameToolBarButton(*bar, *pessoa), nullptr);
    EXPECT_NE(ui::nameToolBarButton(*bar, *novo), nullptr);
    EXPECT_EQ(ui::nameToolBarButton(*bar, *notOnBar), nullptr);

    // The named button is the one that triggers its own action.
    window.show();
    // Both actions are watched, so a name put on the wrong button shows up as a count on the other
    // spy.
    QSignalSpy pessoaTriggered(pessoa, &QAction::triggered);
    QSignalSpy novoTriggered(novo, &QAction::triggered);
    QTest::mouseClick(ui::requireChild<QToolButton>(window, QStringLiteral("Tbpg0025")),
                      Qt::LeftButton);
    EXPECT_EQ(pessoaTriggered.count(), 1);
    EXPECT_EQ(novoTriggered.count(), 0);
    QTest::mouseClick(ui::requireChild<QToolButton>(window, QStringLiteral("Tbpg0011")),
                      Qt::LeftButton);
    EXPECT_EQ(novoTriggered.count(), 1);
}

} // namespace
