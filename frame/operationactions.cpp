/*
 * Builds the main window's actions and menus from two tables. createOperationActions comes first:
 * it makes one QAction per row and stores it through the row's member pointer. buildMainMenus then
 * arranges those same objects in the bar, so a caption, shortcut or enabled state changed on an
 * action shows wherever it is used. Apart from copy, cut and paste, triggering an action has no
 * effect until a handler is connected elsewhere.
 */
#include "frame/operationactions.h"

#include "frame/applicationactions.h"
#include "platform/ui/actions.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace frame {

namespace {

// The member pointer names the struct field that receives the action, so a single loop can fill
// different fields. A new action needs both a field in OperationActions and a row here; without
// the row its field stays null.
struct OperationRow
{
    QAction* OperationActions::*field;
    const char* name;
    const char* caption;
    const char* hint = nullptr;
    const char* shortcut = nullptr;
    int tag = 0;                        // application number of its toolbar button
    const char* menuItemName = nullptr; // for the items the frame shows and hides
};

// clang-format off
const OperationRow Operations[] = {
    {&OperationActions::novo, "ActionNovo", "Novo", "Incluir", "Ctrl+N", 11},
    {&OperationActions::alterar, "ActionAlterar", "Alterar", "Alterar", "Ctrl+A", 12},
    {&OperationActions::excluir, "ActionExcluir", "Excluir", "Excluir", "Shift+Del", 13},
    {&OperationActions::salvar, "ActionSalvar", "Salvar", "Salvar", "Ctrl+S", 14},
    {&OperationActions::cancelar, "ActionCancelar", "Cancelar", "Cancelar", "Ctrl+K", 15},
    {&OperationActions::localiza, "ActionLocaliza", "Localizar", nullptr, "Ctrl+L", 30},
    {&OperationActions::visualizaImpressao, "ActionVisualizaImpressao", "Visualiza Impressão...",
     nullptr, nullptr, 0, "smVisualizaImpressao"},
    {&OperationActions::imprime, "ActionImprime", "Imprime", nullptr, nullptr, 0, "smImprime"},
    {&OperationActions::copiar, "EditCopy1", "&Copiar", "Copy", "Ctrl+C"},
    {&OperationActions::recortar, "EditCut1", "Recortar", "Cut", "Ctrl+X"},
    {&OperationActions::colar, "EditPaste1", "Colar", "Paste", "Ctrl+V"},
    {&OperationActions::sair, "ActionSair", "Sair", "Sair do Sistema"},
    {&OperationActions::cascatear, "WindowCascade1", "&Cascatear"},
    {&OperationActions::ladoALadoHorizontal, "WindowTileHorizontal1", "Lado a Lado (horizontal)"},
    {&OperationActions::ladoALadoVertical, "WindowTileVertical1", "Lado a Lado (vertical)"},
    {&OperationActions::minimizaTodas, "WindowMinimizeAll1", "Minimiza todas"},
    {&OperationActions::fechaJanelaAtiva, "WindowClose1", "Fecha Janela Ativa"},
    {&OperationActions::textoAjuda, "ActionTextoAjuda", "Texto de Ajuda"},
    {&OperationActions::console, "Action1", "Action1"},
};

// These rows stay out of OperationActions::list, so code that walks the list does not meet them.
const OperationRow PlainItems[] = {
    {&OperationActions::novoUsuario, "NovoUsuario1", "&Novo Usuario"},
    {&OperationActions::fecharTodasJanelas, "FecharTodasJanelas1", "Fechar Todas Janelas"},
    {&OperationActions::calculadora, "Calculadora1", "Calculadora"},
    {&OperationActions::blocoDeNotas, "BlocodeNotas1", "Bloco de Notas"},
    {&OperationActions::calendarioRelogio, "CalendarioRelogio1", "Calendário/Relógio"},
    {&OperationActions::menuFlutuante, "MenuFlutuante1", "Menu Flutuante"},
    {&OperationActions::sobreOSistema, "SobreoSistema1", "Sobre o Sistema "},
};
// clang-format on

QAction* create(QObject* parent, const OperationRow& row)
{
    // The tables hold UTF-8 literals with accents, as in "Visualiza Impressão...", so the text is
    // decoded explicitly.
    auto* action = new QAction(QString::fromUtf8(row.caption), parent);
    action->setObjectName(QString::fromUtf8(row.name));
    if (row.hint)
        action->setToolTip(QString::fromUtf8(row.hint));
    if (row.shortcut)
        action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
    // Zero stands for no application number; rows that leave the tag out get none.
    if (row.tag > 0)
        ui::setApplicationNumber(*action, row.tag);
    if (row.menuItemName)
        ui::setMenuItemName(*action, QString::fromUtf8(row.menuItemName));
    return action;
}

// A focused editor that takes the key itself (line edits, text edits) never
// lets it reach the action; this covers the rest, such as a mouse click on
// the menu item.
void forwardToFocusWidget(QAction* action, const char* slot)
{
    // The lambda keeps the bare pointer, so slot must outlive the action; the string literals
    // passed below do. Using the action as context ends the connection when it is destroyed.
    QObject::connect(action, &QAction::triggered, action, [slot] {
        QWidget* focus = QApplication::focusWidget();
        // The lookup needs the full signature, such as "copy()", while invokeMethod takes the bare
        // name. A focused widget without that method gives -1 and the command does nothing.
        const QByteArray signature = QByteArray(slot) + "()";
        if (focus && focus->metaObject()->indexOfMethod(signature.constData()) >= 0)
            QMetaObject::invokeMethod(focus, slot);
    });
}

} // namespace

// The actions belong to parent; the returned struct holds plain pointers that are valid only while
// those actions live.
OperationActions createOperationActions(QObject* parent)
{
    OperationActions actions;
    for (const OperationRow& row : Operations) {
        // The table order becomes the order of the list.
        QAction* action = create(parent, row);
        actions.*row.field = action;
        actions.list << action;
    }
    for (const OperationRow& row : PlainItems)
        actions.*row.field = create(parent, row);

    forwardToFocusWidget(actions.copiar, "copy");
    forwardToFocusWidget(actions.recortar, "cut");
    forwardToFocusWidget(actions.colar, "paste");
    // The action is created hidden, so although buildMainMenus adds it to the accessories menu, it
    // does not appear until something makes it visible.
    actions.menuFlutuante->setCheckable(true);
    actions.menuFlutuante->setVisible(false);
    return actions;
}

// Menus appear in the order they are added, so the sequence of calls is the layout of the bar. The
// operations must come from createOperationActions, as the pointers are used without a null check.
MainMenus buildMainMenus(QMenuBar& bar, const OperationActions& operations,
                         const QList<QAction*>& applicationActions)
{
    const OperationActions& o = operations;
    MainMenus menus;

    menus.arquivo = bar.addMenu(QStringLiteral("&Arquivo"));
    menus.arquivo->addActions({o.novo, o.alterar, o.excluir, o.salvar, o.cancelar, o.localiza,
                               o.imprime, o.visualizaImpressao});
    menus.arquivo->addSeparator();
    menus.arquivo->addActions({o.copiar, o.recortar, o.colar});
    menus.arquivo->addSeparator();
    // The application table puts its extraction actions here.
    menus.extracao = menus.arquivo->addMenu(QStringLiteral("Extração"));
    menus.arquivo->addSeparator();
    menus.arquivo->addAction(o.novoUsuario);
    menus.arquivo->addAction(o.sair);

    // Called between Arquivo and Janela so that the application menus land between those two.
    menus.resumoPosGraduacao = fillApplicationMenus(bar, applicationActions);

    menus.janela = bar.addMenu(QStringLiteral("&Janela"));
    menus.janela->addActions({o.cascatear, o.ladoALadoHorizontal, o.ladoALadoVertical,
                              o.minimizaTodas, o.fechaJanelaAtiva, o.fecharTodasJanelas});
    // Added last, so that entries appended to this menu afterwards fall below it.
    menus.windowListSeparator = menus.janela->addSeparator();

    menus.acessorios = bar.addMenu(QStringLiteral("Ace&ssórios"));
    menus.acessorios->addActions(
        {o.calculadora, o.blocoDeNotas, o.calendarioRelogio, o.menuFlutuante});

    menus.ajuda = bar.addMenu(QStringLiteral("A&juda"));
    menus.ajuda->addActions({o.sobreOSistema, o.textoAjuda});
    return menus;
}

} // namespace frame
