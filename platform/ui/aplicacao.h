#pragma once

#include <QApplication>

namespace ui {

// The program's application object: the one place where Qt hands every event
// to the program. An error that escapes a handler is said in the program's
// words (reportErrors) and the program goes on; a close whose handler failed
// is refused, so the window keeps what was typed.
class Aplicacao : public QApplication
{
public:
    Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
