/*
 * Tells the user that a database opening is waiting, through three callbacks handed to
 * schema::setOpeningWait. The first prints the text and, at a desk, puts up a window; the second
 * passes each pause, in an event loop while that window is up and in a plain sleep otherwise; the
 * third takes the window down. They share one window slot, filled and emptied only on the
 * application object's thread.
 */
#include "app/openingwait.h"

#include "platform/ui/messages.h"
#include "schema/upgrade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

namespace app {

namespace {

// Closing it would not end the wait: it stays until the wait has ended.
class WaitWindow : public QDialog
{
public:
    explicit WaitWindow(const QString& text)
    {
        setObjectName(QStringLiteral("FormEsperaAbertura"));
        setWindowTitle(ui::applicationTitle());
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("LabelEspera"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 60);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0); // it moves while the program waits
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(bar);
    }

    // Escape reaches a dialog as reject(), which in QDialog would hide it.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Holds the one wait window, null while none is up.
std::unique_ptr<WaitWindow>& shown()
{
    static std::unique_ptr<WaitWindow> window;
    return window;
}

// The cast fails for the QCoreApplication of a command run and for no application at all, so no
// widget is made there and thread() is not called on null.
bool onWindowsThread()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

void sayOpeningWaits(bool desk)
{
    schema::OpeningWait wait;
    // The flag is captured by value because the callback outlives this call.
    wait.began = [desk](const QString& text, std::chrono::milliseconds) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::fflush(stderr);
        if (!desk || !onWindowsThread())
            return;
        shown() = std::make_unique<WaitWindow>(text);
        shown()->show();
    };
    wait.pause = [](std::chrono::milliseconds pause) {
        if (!shown() || !onWindowsThread()) {
            QThread::msleep(static_cast<unsigned long>(pause.count()));
            return;
        }
        // The window is drawn and moved while the opening waits, for the pause alone.
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    };
    wait.ended = [] {
        if (onWindowsThread())
            shown().reset();
    };
    schema::setOpeningWait(std::move(wait));
}

} // namespace app
