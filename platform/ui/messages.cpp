#include "platform/ui/messages.h"
#include "platform/ui/seam.h"

#include "platform/ui/widgets.h"

namespace ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Question:
        return QMessageBox::Question;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

bool isSingleButton(MessageService::Buttons buttons)
{
    const auto bits = buttons.toInt();
    return bits != 0 && (bits & (bits - 1)) == 0;
}

// What closing the box without choosing gives, as QMessageBox does for Escape.
MessageService::Button escapeAnswer(MessageService::Buttons buttons)
{
    for (const auto b :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close})
        if (buttons.testFlag(b))
            return b;
    return QMessageBox::NoButton;
}
} // namespace

QString applicationTitle()
{
    return QStringLiteral("Sistema Trelmo");
}

MessageService::Button MessageService::show(MessageKind kind, const QString& text, Buttons buttons,
                                            const QString& title)
{
    return present(kind, title.isEmpty() ? applicationTitle() : title, text,
                   buttons == QMessageBox::NoButton ? Buttons(QMessageBox::Ok) : buttons);
}

void MessageService::error(const QString& text, const QString& title)
{
    show(MessageKind::Error, text, QMessageBox::Ok, title);
}

void MessageService::information(const QString& text, const QString& title)
{
    show(MessageKind::Information, text, QMessageBox::Ok, title);
}

void MessageService::warning(const QString& text, const QString& title)
{
    show(MessageKind::Warning, text, QMessageBox::Ok, title);
}

void MessageService::plain(const QString& text, const QString& title)
{
    show(MessageKind::Plain, text, QMessageBox::Ok, title);
}

bool MessageService::question(const QString& text, const QString& title)
{
    return show(MessageKind::Question, text, QMessageBox::Yes | QMessageBox::No, title) ==
           QMessageBox::Yes;
}

MessageService& MessageService::instance()
{
    return SeamSlot<MessageService, QtMessageService>::get();
}

std::unique_ptr<MessageService> MessageService::setInstance(std::unique_ptr<MessageService> service)
{
    return SeamSlot<MessageService, QtMessageService>::replace(std::move(service));
}

MessageService::Button QtMessageService::present(MessageKind kind, const QString& title,
                                                 const QString& text, Buttons buttons)
{
    QMessageBox box(iconOf(kind), title, text, buttons, dialogParent());
    box.exec();
    // No button clicked: the box was closed by the end of the program.
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

QStringList RecordingMessageService::texts() const
{
    QStringList result;
    for (const ShownMessage& m : m_shown)
        result.append(m.text);
    return result;
}

MessageService::Button RecordingMessageService::present(MessageKind kind, const QString& title,
                                                        const QString& text, Buttons buttons)
{
    m_shown.append({kind, title, text, buttons});
    if (isSingleButton(buttons))
        return static_cast<Button>(buttons.toInt());
    if (m_answers.isEmpty()) {
        qWarning("RecordingMessageService: no answer scripted for \"%s\"", qPrintable(text));
        return escapeAnswer(buttons);
    }
    const Button answer = m_answers.takeFirst();
    if (!buttons.testFlag(answer))
        qWarning("RecordingMessageService: scripted answer %#x is not offered by \"%s\"",
                 unsigned(answer), qPrintable(text));
    return answer;
}

} // namespace ui
