#pragma once

#include <QList>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace frame {

// The main window's own actions, not subject to rights, and the plain items
// of its own menus. The main window connects the handlers; only the
// clipboard actions act by themselves (on the focused widget).
struct OperationActions
{
    // Record commands; they act on the active record window.
    QAction* novo = nullptr;                // ActionNovo, tag 11
    QAction* alterar = nullptr;             // ActionAlterar, tag 12
    QAction* excluir = nullptr;             // ActionExcluir, tag 13
    QAction* salvar = nullptr;              // ActionSalvar, tag 14
    QAction* cancelar = nullptr;            // ActionCancelar, tag 15
    QAction* localiza = nullptr;            // ActionLocaliza, tag 30
    QAction* visualizaImpressao = nullptr;  // ActionVisualizaImpressao
    QAction* imprime = nullptr;             // ActionImprime
    QAction* copiar = nullptr;              // EditCopy1
    QAction* recortar = nullptr;            // EditCut1
    QAction* colar = nullptr;               // EditPaste1
    QAction* sair = nullptr;                // ActionSair
    QAction* cascatear = nullptr;           // WindowCascade1
    QAction* ladoALadoHorizontal = nullptr; // WindowTileHorizontal1
    QAction* ladoALadoVertical = nullptr;   // WindowTileVertical1
    QAction* minimizaTodas = nullptr;       // WindowMinimizeAll1
    QAction* fechaJanelaAtiva = nullptr;    // WindowClose1
    QAction* textoAjuda = nullptr;          // ActionTextoAjuda
    // The database console: no menu item, button or shortcut reaches it.
    QAction* console = nullptr; // Action1

    // Plain menu items.
    QAction* novoUsuario = nullptr;        // NovoUsuario1
    QAction* fecharTodasJanelas = nullptr; // FecharTodasJanelas1
    QAction* calculadora = nullptr;        // Calculadora1
    QAction* blocoDeNotas = nullptr;       // BlocodeNotas1
    QAction* calendarioRelogio = nullptr;  // CalendarioRelogio1
    QAction* menuFlutuante = nullptr;      // MenuFlutuante1: hidden, checkable
    QAction* sobreOSistema = nullptr;      // SobreoSistema1

    // The record and window actions in list order (the plain items excluded).
    QList<QAction*> list;
};

OperationActions createOperationActions(QObject* parent);

struct MainMenus
{
    QMenu* arquivo = nullptr;
    QMenu* extracao = nullptr;
    QMenu* janela = nullptr;
    // The main window lists the open child windows after this separator.
    QAction* windowListSeparator = nullptr;
    QMenu* acessorios = nullptr;
    QMenu* ajuda = nullptr;
    QAction* resumoPosGraduacao = nullptr; // plain item "pg0153"
};

// Fills an empty bar: "&Arquivo", the application menus, "&Janela",
// "Ace&ssórios", "A&juda".
MainMenus buildMainMenus(QMenuBar& bar, const OperationActions& operations,
                         const QList<QAction*>& applicationActions);

} // namespace frame
