#pragma once

#include <QAbstractButton>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

namespace ui {

// The title of the application and of message boxes that do not name another.
QString applicationTitle();

enum class MessageKind { Error, Information, Warning, Plain, Question };

// Shows the program's messages and returns the answer. Windows never create
// message boxes themselves, so that tests can script the answers.
class MessageService
{
public:
    using Button = QMessageBox::StandardButton;
    using Buttons = QMessageBox::StandardButtons;

    virtual ~MessageService() = default;

    // A box of the kind with the buttons (Ok when none); returns the button
    // chosen. An empty title becomes applicationTitle(). The default button is
    // the one Enter presses (NoButton: the box chooses).
    Button show(MessageKind kind, const QString& text, Buttons buttons = QMessageBox::Ok,
                const QString& title = {}, Button defaultButton = QMessageBox::NoButton);

    void error(const QString& text, const QString& title = {});
    void information(const QString& text, const QString& title = {});
    void warning(const QString& text, const QString& title = {});
    void plain(const QString& text, const QString& title = {});
    // A Yes/No question; true when the answer is Yes.
    bool question(const QString& text, const QString& title = {});

    // While busy() is true (a transaction runs on the program's connection),
    // a box that only informs (one button) is held, not shown, so that no
    // transaction stays open while a person reads it: held boxes are shown in
    // order before the next box, or when the event loop next runs.
    static void setHoldWhile(std::function<bool()> busy);
    // Shows the boxes held so far.
    static void showHeld();

    // How an error that reaches the person is worded: the program's one table
    // of texts (a duplicate key in Portuguese, never the engine's English).
    struct Wording
    {
        MessageKind kind = MessageKind::Error;
        QString text;
    };
    static void setErrorWording(std::function<Wording(const std::exception&)> wording);
    // The box for an error, in the program's words when a wording is set.
    static void showError(const std::exception& error);

    // The program's service; by default QMessageBox boxes.
    static MessageService& instance();
    // Replaces the program's service (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<MessageService> setInstance(std::unique_ptr<MessageService> service);

protected:
    // title is never empty and buttons never NoButton here.
    virtual Button present(MessageKind kind, const QString& title, const QString& text,
                           Buttons buttons) = 0;
    // The default button of the box being presented.
    Button defaultButton() const { return m_defaultButton; }

private:
    Button m_defaultButton = QMessageBox::NoButton;
};

// Runs a step a window or control started: a database error, a peer's
// failure (util::PeerError), a refusal of the program's own rules or any
// other error that escapes it is shown in a box (a fault of the program as
// an internal error), an abort (db::Abort) is silent. True when the step ran through, so no window
// writes a catch block of its own for these.
bool reportErrors(const std::function<void()>& step);
// The same for the error being handled: called only inside a catch block.
void reportCurrentError();

// A slot that runs the step through reportErrors:
//   connect(button, &QToolButton::clicked, this, ui::reporting([this] { Click(); }));
template <class Step> auto reporting(Step step)
{
    return [step] { reportErrors(step); };
}

// A button whose click runs one of its window's steps through reportErrors:
//   ui::onClick(ui->BotaoOk, this, &TJanela::Confirma);
template <class Window>
void onClick(QAbstractButton* button, Window* window, void (Window::*step)())
{
    QObject::connect(button, &QAbstractButton::clicked, window,
                     reporting([window, step] { (window->*step)(); }));
}

// QMessageBox, modal over the active window.
class QtMessageService : public MessageService
{
protected:
    Button present(MessageKind kind, const QString& title, const QString& text,
                   Buttons buttons) override;
};

// The message service, as windows call it.
inline MessageService& msg()
{
    return MessageService::instance();
}

} // namespace ui
