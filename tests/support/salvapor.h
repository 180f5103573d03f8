#pragma once

// "Salvar" given as a person gives it, the focus left in the box typed last.

#include "frame/formprincipal.h"
#include "tests/support/digita.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

// The toolbar's button and the menu item take no focus; Ctrl+S is typed
// into the box that has it.
enum class ViaSalvar { Barra, Menu, Atalho };

inline const char* nomeDaVia(ViaSalvar via)
{
    switch (via) {
    case ViaSalvar::Barra:
        return "the toolbar";
    case ViaSalvar::Menu:
        return "the menu";
    case ViaSalvar::Atalho:
        return "Ctrl+S";
    }
    return "";
}

inline void salvaPor(frame::TFormPrincipal& principal, ViaSalvar via)
{
    QAction* salvar = principal.acao(QStringLiteral("ActionSalvar"));
    ASSERT_NE(salvar, nullptr);
    ASSERT_TRUE(salvar->isEnabled());
    switch (via) {
    case ViaSalvar::Barra: {
        QWidget* botao = nullptr;
        for (QToolBar* barra : principal.findChildren<QToolBar*>())
            if (QWidget* b = barra->widgetForAction(salvar))
                botao = b;
        ASSERT_NE(botao, nullptr);
        QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        break;
    }
    case ViaSalvar::Menu: {
        QMenuBar* barra = principal.menuBar();
        QMenu* menu = nullptr;
        for (QMenu* m : barra->findChildren<QMenu*>())
            if (barra->actions().contains(m->menuAction()) && m->actions().contains(salvar))
                menu = m;
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(barra, Qt::LeftButton, {},
                          barra->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(salvar).center());
        break;
    }
    case ViaSalvar::Atalho:
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        break;
    }
}

// The person back on a window of the main window's area from another one
// (a long-text window beside it), the focus in one of its boxes; then
// "Salvar" by the way given, or "Cancelar" without one.
inline void voltaESalvaPor(frame::TFormPrincipal& principal, QWidget& janela, QWidget* caixa,
                           std::optional<ViaSalvar> via)
{
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    principal.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(janela.parentWidget()));
    QTest::qWait(20);
    foca(caixa);
    if (via)
        salvaPor(principal, *via);
    else
        principal.acao(QStringLiteral("ActionCancelar"))->trigger();
    QTest::qWait(20);
}

} // namespace testsupport
