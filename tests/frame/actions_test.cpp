/*
 * Checks the main window's menu bar and the actions behind it: tags, names, captions, shortcuts,
 * order and placement. The fixture creates the application actions and the operation actions on
 * one window and builds the menus from both, so each test starts from a fresh bar. Most checks
 * flatten the menus into lists, with collect for the whole tree and menuLayout for one level, and
 * compare these with the expected order. The last tests trigger actions and look at their effect
 * on shortcuts, check marks and the clipboard.
 */
#include "frame/applicationactions.h"
#include "frame/operationactions.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Every action and plain item the bar holds, depth first, with the captions
// of the menus above it.
struct Placed
{
    // Borrowed from the menu. Tests compare this pointer, so two items with the same caption stay
    // apart.
    QAction* action;
    QStringList path;
};

// Recursive walk. A sub-menu adds its title to the path and is not listed itself, and separators
// are dropped. The longer path is a new list, so the items after a sub-menu keep the shorter one.
void collect(const QList<QAction*>& items, const QStringList& path, QList<Placed>& out)
{
    for (QAction* item : items) {
        if (QMenu* menu = item->menu())
            collect(menu->actions(), path + QStringList{menu->title()}, out);
        else if (!item->isSeparator())
            out.append({item, path});
    }
}

QList<Placed> placedItems(const QMenuBar& bar)
{
    QList<Placed> out;
    collect(bar.actions(), {}, out);
    return out;
}

// Object names, separators as "-" and sub-menus as ">" + title.
QStringList menuLayout(const QMenu& menu)
{
    QStringList layout;
    // One level only: a sub-menu is named, not entered. Hidden items are listed too, as visibility
    // is not asked.
    for (QAction* item : menu.actions()) {
        if (item->isSeparator())
            layout << QStringLiteral("-");
        else if (item->menu())
            layout << QStringLiteral(">") + item->menu()->title();
        else
            layout << item->objectName();
    }
    return layout;
}

class MainMenusTest : public ::testing::Test
{
protected:
    MainMenusTest()
        : applications(frame::createApplicationActions(&window)),
          operations(frame::createOperationActions(&window)),
          menus(frame::buildMainMenus(*window.menuBar(), operations, applications))
    {
    }

    // Searches the application actions alone, so an operation action or a plain menu item gives
    // null, just as an unknown name does.
    QAction* application(const QString& name) const
    {
        for (QAction* action : applications)
            if (action->objectName() == name)
                return action;
        return nullptr;
    }

    // The title must match exactly, with its ampersand: "&Relatórios", not "Relatórios".
    QMenu* topMenu(const QString& title) const
    {
        for (QAction* item : window.menuBar()->actions())
            if (item->menu() && item->menu()->title() == title)
                return item->menu();
        return nullptr;
    }

    // Declared first on purpose: members are built in this order, and the ones below need the
    // window. It is also destroyed last, and it deletes the actions that have it as parent.
    QMainWindow window;
    QList<QAction*> applications;
    frame::OperationActions operations;
    frame::MainMenus menus;
};

TEST_F(MainMenusTest, TagsAndNamesAreUniqueAndPositive)
{
    // The start-up tag check, which ends the program on the production server.
    ASSERT_FALSE(applications.isEmpty());
    QSet<QString> names;
    for (qsizetype i = 0; i < applications.size(); ++i) {
        const QAction* a = applications[i];
        EXPECT_GE(ui::actionTag(*a), 1) << a->objectName().toStdString();
        // Starting at i + 1 compares each pair once and no action with itself.
        for (qsizetype j = i + 1; j < applications.size(); ++j)
            EXPECT_NE(ui::actionTag(*a), ui::actionTag(*applications[j]))
                << a->objectName().toStdString() << " / "
                << applications[j]->objectName().toStdString();
    }
    // The main window finds its actions by name: no clash with its own ones either.
    for (const QAction* a : applications + operations.list) {
        EXPECT_FALSE(names.contains(a->objectName())) << a->objectName().toStdString();
        // The set is shared by both lists, so a name used once in each of them also fails.
        names.insert(a->objectName());
    }
}

TEST_F(MainMenusTest, MenuItemNameFollowsTheTagExceptWhereNamedOtherwise)
{
    QStringList otherNames;
    for (const QAction* a : applications) {
        const QString item = ui::menuItemName(*a);
        // A name with the pg prefix must be the code made from the tag, as in pg0025 for tag 25.
        // Any other name is gathered with its action and checked as a whole below, so a new
        // exception shows up by name.
        if (item.startsWith(QLatin1String("pg")))
            EXPECT_EQ(ui::applicationCode(ui::actionTag(*a)), item) << item.toStdString();
        else
            otherNames << a->objectName() + QLatin1Char('=') + item;
    }
    EXPECT_EQ(QStringList{"ActionAtualizaHistorico=AtualizaHISTORICOCURSOALUNOPG1"}, otherNames);
}

// One expected menu entry. The path runs from the top menu down to the one holding the item, and a
// row that leaves out the shortcut expects the action to have none.
struct SampleRow
{
    const char* name;
    int tag;
    const char* caption;
    QStringList path;
    const char* shortcut = "";
};

// Spot checks across the bar. Captions are compared with their odd spaces and ampersands, so a
// tidied text fails here.
TEST_F(MainMenusTest, SampleRowsSitWhereTheirMenusPutThem)
{
    // clang-format off
    const SampleRow samples[] = {
        // registries and scholarships
        {"ActionPessoa", 25, "&Aluno", {"&Cadastro"}, "Ctrl+Alt+A"},
        {"ActionAlunoEspecial", 2, "Aluno &Especial", {"&Cadastro"}, "Ctrl+Alt+E"},
        {"ActionCursoEspecializacao", 56, "C&urso Lato Sensu", {"&Cadastro"}, "Ctrl+Alt+U"},
        {"ActionAtivEnsinoNaoAtivas", 222, "Não Ativas", {"&Cadastro", "A&tividade de Ensino"}},
        {"ActionAtivEnsinoAtivas", 221, "Ativas", {"&Cadastro", "A&tividade de Ensino"},
         "Ctrl+Alt+T"},
        {"ActionCompPrograma", 213, "Complemento Coleta CAPES", {"&Cadastro"}},
        {"ActionCadastroBolsista", 234, "Ocupação de Bolsas", {"Bolsa"}},
        {"ActionRelConferenciaValores", 253, "Conferência de Valores", {"Bolsa", "Relatórios"}},
        // reports
        {"ActionRelAlunosStrictoSensu", 63, "Aluno", {"&Relatórios", "Stricto Sensu", "Aluno"}},
        {"ActionRelAlunosGrupoIngresso", 254, "por Grupo de Ingresso",
         {"&Relatórios", "Stricto Sensu", "Aluno"}},
        {"ActionAtestadoAlunoSanduice", 248, "Aluno Sanduiche",
         {"&Relatórios", "Stricto Sensu", "Atestados"}},
        {"ActionTempoMedioOrientador", 183, "Por Orientador",
         {"&Relatórios", "Stricto Sensu", "Tempo Médio"}},
        {"ActionCoTutela", 247, "Co-Tutela", {"&Relatórios", "Stricto Sensu"}},
        {"ActionRelEstrangeiroLatoSensu", 71, "Aluno Estrangeiro", {"&Relatórios", "Lato Sensu"}},
        // enrolment, credentialing, process, control, reference tables, extraction
        {"ActionMatriculaCurso2", 5, "Matricula de Aluno de Curso de outro Programa",
         {"&Matrícula"}},
        {"ActionAlteraCredencAprovado", 229,
         "Solicitação de Alteração de Credenciamento Aprovado/Descredenciamento",
         {"Credenciamento"}},
        {"ActionFechaTurma", 210, " Fecha Turma (Oferecimento de Atividade de Ensino)",
         {"&Processo"}},
        {"ActionEscopoUsuarios", 23, "Escopo dos Usuários ", {"C&ontrole"}},
        {"ActionGrupoAplicacoes", 33, "Grupo de Aplicaçõ&es", {"C&ontrole"}},
        {"ActionRelatorioEscopoUsuarios", 121, "Relatório de Escopo de Usuários",
         {"C&ontrole", "Relatórios"}},
        {"ActionInstrumentoMusical", 178, "Instrumento Musical", {"&Tabelas de Apoio"}},
        {"ActionExtrairArquivos", 1, "Arquivos...", {"&Arquivo", "Extração"}},
        {"ActionExtracaoCatraca", 117, "Dados para Catraca", {"&Arquivo", "Extração"}},
    };
    // clang-format on
    const QList<Placed> placed = placedItems(*window.menuBar());
    for (const SampleRow& s : samples) {
        SCOPED_TRACE(s.name);
        // The rows hold UTF-8 bytes, which fromUtf8 turns into the accented text of the captions.
        QAction* a = application(QString::fromUtf8(s.name));
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(s.tag, ui::actionTag(*a));
        EXPECT_EQ(QString::fromUtf8(s.caption), a->text());
        // An empty text gives an empty key sequence, so rows without a shortcut are checked as
        // well.
        EXPECT_EQ(QKeySequence(QString::fromUtf8(s.shortcut)), a->shortcut());
        // Looked up by pointer, which proves that the item in the menu is this very action and not
        // another one with the same caption.
        const auto at = std::find_if(placed.begin(), placed.end(),
                                     [a](const Placed& p) { return p.action == a; });
        ASSERT_NE(placed.end(), at);
        EXPECT_EQ(s.path, at->path);
    }
}

// Application actions begin disabled, unlike the operation actions, which are expected to be
// enabled from the start.
TEST_F(MainMenusTest, ApplicationActionsStartDisabledAndOwnedByTheWindow)
{
    for (const QAction* a : applications) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_EQ(&window, a->parent());
    }
}

// The titles are read through item->menu(), so this relies on each top-level item being a menu and
// not a plain action.
TEST_F(MainMenusTest, MenuBarHoldsTheMenusInOrder)
{
    QStringList titles;
    for (QAction* item : window.menuBar()->actions())
        titles << item->menu()->title();
    EXPECT_EQ((QStringList{"&Arquivo", "&Cadastro", "Bolsa", "&Relatórios", "&Matrícula",
                           "Credenciamento", "&Processo", "C&ontrole", "&Tabelas de Apoio",
                           "&Janela", "Ace&ssórios", "A&juda"}),
              titles);
}

// Equality of the two lists says three things at once: each action has a menu item, none appears
// twice, and the order agrees. Items that are not application actions are left out of the walk.
TEST_F(MainMenusTest, EveryApplicationActionIsOneMenuItemInListOrder)
{
    // Walking the menus meets the actions in list order: the list is in menu
    // order and no sub-menu is split in two.
    QList<QAction*> walked;
    for (const Placed& p : placedItems(*window.menuBar()))
        if (applications.contains(p.action))
            walked << p.action;
    EXPECT_EQ(applications, walked);
}

TEST_F(MainMenusTest, SubMenusKeepTheirPlaceAmongTheItems)
{
    const QMenu* relatorios = topMenu("&Relatórios");
    ASSERT_NE(nullptr, relatorios);
    EXPECT_EQ((QStringList{">Stricto Sensu", ">Lato Sensu", ">Geral"}), menuLayout(*relatorios));

    // Index 0 is Stricto Sensu, as the comparison just above expects.
    const QMenu* stricto = relatorios->actions()[0]->menu();
    const QStringList layout = menuLayout(*stricto);
    // Only the first ten and the last six entries are pinned, so entries may be added between them
    // without touching this test.
    EXPECT_EQ((QStringList{">Aluno", "ActionEstagioDocencia", "ActionHistoricos",
                           "ActionHistoricoAlunoEspecial", "ActionRequisitoTitulacao", ">Atestados",
                           ">Professor", "ActionRelColaborador", ">Vagas Docente",
                           "ActionAtividadesOferecidas"}),
              layout.mid(0, 10));
    EXPECT_EQ((QStringList{">Tempo Médio", "ActionOrientacaoCurricular", "ActionRelPrograma",
                           "ActionRelIndiceAprov", ">Proficiências", "ActionCoTutela"}),
              layout.mid(layout.size() - 6));
}

TEST_F(MainMenusTest, ResumoIsAnAlwaysEnabledPlainItem)
{
    QAction* resumo = menus.resumoPosGraduacao;
    ASSERT_NE(nullptr, resumo);
    EXPECT_EQ("pg0153", resumo->objectName());
    EXPECT_EQ("Resumo Pós Graduação", resumo->text());
    EXPECT_TRUE(resumo->isEnabled());
    // Being outside the list is what keeps this item apart from the application actions, which
    // start disabled.
    EXPECT_FALSE(applications.contains(resumo));
    // Not an application number: 153 must not be found as a rights-bound tag.
    EXPECT_EQ(0, ui::actionTag(*resumo));
    // The item's parent is the menu it sits in, so the parent also tells where it was placed.
    const QMenu* geral = qobject_cast<QMenu*>(resumo->parent());
    ASSERT_NE(nullptr, geral);
    EXPECT_EQ("Geral", geral->title());
}

TEST_F(MainMenusTest, SharedShortcutGoesToTheFirstEnabledAction)
{
    // "&Professor" and "&Programa" share Ctrl+Alt+P; Qt would fire neither
    // if both held it while enabled.
    QAction* professor = application("ActionDocenteCredenciado");
    QAction* programa = application("ActionPrograma");
    ASSERT_TRUE(professor && programa);
    const QKeySequence key("Ctrl+Alt+P");
    // Each row gives both enabled states and the action that must then hold the key. With both off
    // it rests with the first action, and with both on the first wins.
    struct Case
    {
        bool professorOn, programaOn;
        QAction* owner;
    } cases[] = {
        {false, false, professor}, {false, true, programa}, {true, false, professor},
        {true, true, professor},   {false, true, programa}, // back again after both were on
    };
    // The cases run on the same two actions without a reset, so they also check the way the key
    // moves from one to the other.
    for (const Case& c : cases) {
        professor->setEnabled(c.professorOn);
        programa->setEnabled(c.programaOn);
        SCOPED_TRACE(testing::Message() << c.professorOn << c.programaOn);
        // The action that does not own the key must have no shortcut at all. Holding it twice
        // would make the key ambiguous.
        EXPECT_EQ(c.owner == professor ? key : QKeySequence(), professor->shortcut());
        EXPECT_EQ(c.owner == programa ? key : QKeySequence(), programa->shortcut());
    }

    // With both enabled the key really reaches one of them.
    professor->setEnabled(true);
    // The last case left the key with programa. Enabling professor has to take it back before the
    // key is pressed.
    programa->setEnabled(true);
    window.show();
    window.activateWindow();
    // Shortcuts are matched in the active window, so the key press has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int professorRuns = 0, programaRuns = 0;
    QObject::connect(professor, &QAction::triggered, [&] { ++professorRuns; });
    QObject::connect(programa, &QAction::triggered, [&] { ++programaRuns; });
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(1, professorRuns);
    // A count of zero matters as much as the one above: the key must reach one action and not
    // both.
    EXPECT_EQ(0, programaRuns);
}

TEST_F(MainMenusTest, ApplicationToolBarActions)
{
    QStringList names;
    // The actions are compared by menu item name, in the order the tool bar gets them.
    for (const QAction* a : frame::applicationToolBarActions(applications))
        names << ui::menuItemName(*a);
    EXPECT_EQ((QStringList{"pg0025", "pg0026", "pg0027", "pg0029"}), names);
}

TEST_F(MainMenusTest, OperationActionsCarryCaptionsHintsShortcutsAndCodes)
{
    // The rows follow the order of operations.list, since their names are compared with it at the
    // end. A tag of 0 and an empty menu item name stand for an action without a number or a code.
    struct Row
    {
        const char* name;
        const char* caption;
        const char* hint; // nullptr: the caption serves as tool tip
        const char* shortcut;
        int tag;
        const char* menuItemName;
    } rows[] = {
        {"ActionNovo", "Novo", "Incluir", "Ctrl+N", 11, "pg0011"},
        {"ActionAlterar", "Alterar", "Alterar", "Ctrl+A", 12, "pg0012"},
        {"ActionExcluir", "Excluir", "Excluir", "Shift+Del", 13, "pg0013"},
        {"ActionSalvar", "Salvar", "Salvar", "Ctrl+S", 14, "pg0014"},
        {"ActionCancelar", "Cancelar", "Cancelar", "Ctrl+K", 15, "pg0015"},
        {"ActionLocaliza", "Localizar", nullptr, "Ctrl+L", 30, "pg0030"},
        {"ActionVisualizaImpressao", "Visualiza Impressão...", nullptr, "", 0,
         "smVisualizaImpressao"},
        {"ActionImprime", "Imprime", nullptr, "", 0, "smImprime"},
        {"EditCopy1", "&Copiar", "Copy", "Ctrl+C", 0, ""},
        {"EditCut1", "Recortar", "Cut", "Ctrl+X", 0, ""},
        {"EditPaste1", "Colar", "Paste", "Ctrl+V", 0, ""},
        {"ActionSair", "Sair", "Sair do Sistema", "", 0, ""},
        {"WindowCascade1", "&Cascatear", nullptr, "", 0, ""},
        {"WindowTileHorizontal1", "Lado a Lado (horizontal)", nullptr, "", 0, ""},
        {"WindowTileVertical1", "Lado a Lado (vertical)", nullptr, "", 0, ""},
        {"WindowMinimizeAll1", "Minimiza todas", nullptr, "", 0, ""},
        {"WindowClose1", "Fecha Janela Ativa", nullptr, "", 0, ""},
        {"ActionTextoAjuda", "Texto de Ajuda", nullptr, "", 0, ""},
        // The database console: no shortcut, menu item or button.
        {"Action1", "Action1", nullptr, "", 0, ""},
    };
    QStringList listed;
    for (const QAction* a : operations.list)
        listed << a->objectName();
    QStringList expected;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        expected << r.name;
        // Found through the window and not through the list, so the action must also be a
        // descendant of the window under that name.
        const auto* a = window.findChild<QAction*>(r.name);
        ASSERT_NE(nullptr, a);
        EXPECT_EQ(QString::fromUtf8(r.caption), a->text());
        // Without a hint the tool tip is left unchecked: Qt then derives it from the action's
        // text.
        if (r.hint) {
            EXPECT_EQ(r.hint, a->toolTip());
        }
        EXPECT_EQ(QKeySequence(r.shortcut), a->shortcut());
        EXPECT_EQ(r.tag, ui::actionTag(*a));
        EXPECT_EQ(r.menuItemName, ui::menuItemName(*a));
        EXPECT_TRUE(a->isEnabled());
    }
    // Catches an action that is in the list but has no row here, which the loop alone would miss.
    EXPECT_EQ(expected, listed);
}

TEST_F(MainMenusTest, FrameMenusHoldTheirItemsInOrder)
{
    // This menu mixes actions from operations.list with others, such as NovoUsuario1, that are not
    // in that list.
    EXPECT_EQ((QStringList{"ActionNovo", "ActionAlterar", "ActionExcluir", "ActionSalvar",
                           "ActionCancelar", "ActionLocaliza", "ActionImprime",
                           "ActionVisualizaImpressao", "-", "EditCopy1", "EditCut1", "EditPaste1",
                           "-", ">Extração", "-", "NovoUsuario1", "ActionSair"}),
              menuLayout(*menus.arquivo));
    EXPECT_EQ((QStringList{"ActionExtrairArquivos", "ActionExtracaoCatraca"}),
              menuLayout(*menus.extracao));
    EXPECT_EQ((QStringList{"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1",
                           "WindowMinimizeAll1", "WindowClose1", "FecharTodasJanelas1", "-"}),
              menuLayout(*menus.janela));
    // The layout above shows a separator merely as a dash. This ties the pointer handed out in
    // menus to that last item.
    EXPECT_EQ(menus.janela->actions().last(), menus.windowListSeparator);
    EXPECT_EQ(
        (QStringList{"Calculadora1", "BlocodeNotas1", "CalendarioRelogio1", "MenuFlutuante1"}),
        menuLayout(*menus.acessorios));
    EXPECT_EQ((QStringList{"SobreoSistema1", "ActionTextoAjuda"}), menuLayout(*menus.ajuda));

    // These three are not among the rows of the operations test, so their captions are checked
    // here. The space at the end of the last one is part of the text.
    EXPECT_EQ("&Novo Usuario", operations.novoUsuario->text());
    EXPECT_EQ("Calendário/Relógio", operations.calendarioRelogio->text());
    EXPECT_EQ("Sobre o Sistema ", operations.sobreOSistema->text());
}

// The item is part of its menu but not visible, so trigger stands in for a click. Two triggers
// bring the mark back to where it began.
TEST_F(MainMenusTest, MenuFlutuanteIsHiddenAndOnlyTogglesItsCheckMark)
{
    QAction* item = operations.menuFlutuante;
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
}

TEST_F(MainMenusTest, ClipboardActionsWorkOnTheFocusedEditor)
{
    // The editors are children of the central widget, which the window takes over, so the test
    // deletes nothing itself.
    auto* central = new QWidget;
    auto* source = new QLineEdit(QStringLiteral("Conceição"), central);
    auto* target = new QLineEdit(central);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(source);
    layout->addWidget(target);
    window.setCentralWidget(central);
    window.show();
    window.activateWindow();
    // The clipboard actions go to the widget with the focus, and setFocus takes effect once the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Emptied first, so that the text found afterwards can have come from the copy alone.
    QApplication::clipboard()->clear();
    source->setFocus();
    source->selectAll();
    operations.copiar->trigger();
    EXPECT_EQ("Conceição", QApplication::clipboard()->text());

    // The focus moves before the paste. Pasting into the source would leave the target empty.
    target->setFocus();
    operations.colar->trigger();
    EXPECT_EQ("Conceição", target->text());

    source->setFocus();
    source->selectAll();
    operations.recortar->trigger();
    EXPECT_EQ("", source->text());

    // A focused widget without clipboard slots is left alone.
    window.menuBar()->setFocus();
    // The clipboard still holds the cut text. If the paste went to the editor focused before, the
    // source would no longer be empty.
    operations.colar->trigger();
    EXPECT_EQ("", source->text());
}

} // namespace
