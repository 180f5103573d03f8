#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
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
    // chosen. An empty title becomes applicationTitle().
    Button show(MessageKind kind, const QString& text, Buttons buttons = QMessageBox::Ok,
                const QString& title = {});

    void error(const QString& text, const QString& title = {});
    void information(const QString& text, const QString& title = {});
    void warning(const QString& text, const QString& title = {});
    void plain(const QString& text, const QString& title = {});
    // A Yes/No question; true when the answer is Yes.
    bool question(const QString& text, const QString& title = {});

    // The program's service; by default QMessageBox boxes.
    static MessageService& instance();
    // Replaces the program's service (tests) and returns the previous one;
    // nullptr restores the default.
    static std::unique_ptr<MessageService> setInstance(std::unique_ptr<MessageService> service);

protected:
    // title is never empty and buttons never NoButton here.
    virtual Button present(MessageKind kind, const QString& title, const QString& text,
                           Buttons buttons) = 0;
};

// QMessageBox, modal over the active window.
class QtMessageService : public MessageService
{
protected:
    Button present(MessageKind kind, const QString& title, const QString& text,
                   Buttons buttons) override;
};

struct ShownMessage
{
    MessageKind kind = MessageKind::Plain;
    QString title;
    QString text;
    MessageService::Buttons buttons;

    bool operator==(const ShownMessage&) const = default;
};

// Test fake: keeps every box shown and answers from a script. A box with a
// single button returns it without taking a scripted answer, so a script lists
// only the answers to real choices.
class RecordingMessageService : public MessageService
{
public:
    // Queues the answer of the next box that offers a choice.
    void answer(Button button) { m_answers.append(button); }
    qsizetype pendingAnswers() const { return m_answers.size(); }

    const QList<ShownMessage>& shown() const { return m_shown; }
    QStringList texts() const;

protected:
    Button present(MessageKind kind, const QString& title, const QString& text,
                   Buttons buttons) override;

private:
    QList<Button> m_answers;
    QList<ShownMessage> m_shown;
};

} // namespace ui
