#pragma once

// The clipboard popup of a long text, as a right click opens it.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

namespace ensinotest {

// A right click on the memo: the popup's items, the one named clicked
// (none: the popup closed).
inline QStringList popup(QPlainTextEdit* memo, const QString& item = {})
{
    auto itens = std::make_shared<QStringList>();
    QTimer::singleShot(0, memo, [itens, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* escolhido = nullptr;
        for (QAction* a : menu->actions()) {
            *itens << a->text();
            if (a->text() == item)
                escolhido = a;
        }
        if (escolhido)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(escolhido).center());
        else
            menu->close();
    });
    const QPoint p = memo->viewport()->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, memo->viewport()->mapToGlobal(p));
    QApplication::sendEvent(memo->viewport(), &e);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
    return *itens;
}

} // namespace ensinotest
