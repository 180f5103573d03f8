/*
 * Shows the program's message boxes and turns exceptions into them. The convenience methods and
 * showError() end in show(), which either presents the box at once or, while the hold predicate
 * says busy, queues it for showHeld(). Errors come in through reportErrors() or
 * reportCurrentError(), which hand the caught exception to showError(). The predicate, the queue
 * and the error wording are shared by whichever service is installed, not kept in each one.
 */
#include "platform/ui/messages.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/widgets.h"
#include "platform/util/peererror.h"
#include "platform/util/product.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>
#include <stdexcept>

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

// What present() needs to show the box later. No default button is kept, since a held box has a
// single button.
struct HeldBox
{
    MessageKind kind;
    QString title;
    QString text;
    MessageService::Buttons buttons;
};

// Built on first use, so a call made during static initialization finds it ready. An empty
// function means that nothing is held.
std::function<bool()>& holdPredicate()
{
    static std::function<bool()> busy;
    return busy;
}

QList<HeldBox>& heldBoxes()
{
    static QList<HeldBox> boxes;
    return boxes;
}

std::function<MessageService::Wording(const std::exception&)>& errorWording()
{
    static std::function<MessageService::Wording(const std::exception&)> wording;
    return wording;
}

// A power of two has one bit set, and subtracting 1 clears it: Ok is 0x400, and 0x400 & 0x3ff is
// 0. Yes with No is 0x14000, and 0x14000 & 0x13fff leaves 0x10000, so two buttons fail the test.
bool isSingleButton(MessageService::Buttons buttons)
{
    const int b = buttons.toInt();
    return b != 0 && (b & (b - 1)) == 0;
}

} // namespace

QString applicationTitle()
{
    return QString::fromUtf8(util::kApplicationTitle);
}

MessageService::Button MessageService::show(MessageKind kind, const QString& text, Buttons buttons,
                                            const QString& title, Button defaultButton)
{
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    const Buttons offered = buttons == QMessageBox::NoButton ? Buttons(QMessageBox::Ok) : buttons;
    const std::function<bool()>& busy = holdPredicate();
    // A box with one button has its answer known beforehand, so it can wait while the caller goes
    // on. A question cannot: its caller needs the real answer, and it is shown even while busy.
    if (isSingleButton(offered) && busy && busy()) {
        heldBoxes().append({kind, caption, text, offered});
        // The first box held starts the timer; one showHeld() empties the whole queue, so later
        // boxes need none. The timer fires once control is back in an event loop, and the
        // predicate is not asked again then. With no application object the boxes wait for the
        // next call that runs showHeld().
        if (heldBoxes().size() == 1 && QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [] { showHeld(); });
        return static_cast<Button>(offered.toInt());
    }
    // Boxes held earlier appear first, keeping the order of the messages. The default button is
    // set after this call because showHeld() resets it.
    showHeld();
    m_defaultButton = defaultButton;
    return present(kind, caption, text, offered);
}

// The queue is emptied before the predicate changes, so no box held under the old one is left
// waiting.
void MessageService::setHoldWhile(std::function<bool()> busy)
{
    showHeld();
    holdPredicate() = std::move(busy);
}

void MessageService::setErrorWording(std::function<Wording(const std::exception&)> wording)
{
    errorWording() = std::move(wording);
}

// An installed wording decides both kind and text, and the tests by type below are then skipped.
// Without one, an exception of no type known here is shown as an error with its what(), read as
// UTF-8.
void MessageService::showError(const std::exception& error)
{
    if (const auto& wording = errorWording()) {
        const Wording w = wording(error);
        instance().show(w.kind, w.text);
        return;
    }
    if (const auto* e = dynamic_cast<const db::DbError*>(&error))
        instance().error(e->text());
    else if (const auto* v = dynamic_cast<const util::ValidationError*>(&error))
        instance().show(v->severity() == util::ValidationError::Severity::Warning
                            ? MessageKind::Warning
                            : MessageKind::Error,
                        v->message());
    else if (const auto* p = dynamic_cast<const util::PeerError*>(&error))
        instance().show(util::peerFailureIsWarning(*p) ? MessageKind::Warning : MessageKind::Error,
                        util::peerFailureText(*p));
    else
        instance().error(QString::fromUtf8(error.what()));
}

void MessageService::showHeld()
{
    MessageService& service = instance();
    // Each box leaves the queue before it is presented: its event loop may hold more boxes or
    // enter showHeld() again, and a box still queued would be shown twice. The emptiness test on
    // each turn picks up those added meanwhile.
    while (!heldBoxes().isEmpty()) {
        const HeldBox box = heldBoxes().takeFirst();
        service.m_defaultButton = QMessageBox::NoButton;
        service.present(box.kind, box.title, box.text, box.buttons);
    }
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

// Anything but Yes counts as no, including the NoButton of a box that ended without a click.
bool MessageService::question(const QString& text, const QString& title)
{
    return show(MessageKind::Question, text, QMessageBox::Yes | QMessageBox::No, title) ==
           QMessageBox::Yes;
}

// Call it only inside a catch block: the bare throw raises the exception being handled again to
// sort it by type, and with none active it ends the program.
void reportCurrentError()
{
    try {
        throw;
    } catch (const db::Abort&) {
        // Whoever aborted has told the user already.
    } catch (const std::exception& e) {
        // A database error, a peer's failure, a refusal of the program's rules
        // or a fault of the program: said in the program's words.
        MessageService::showError(e);
    } catch (...) {
        MessageService::showError(std::runtime_error("erro desconhecido"));
    }
}

// False means that the step threw, not that a message appeared: a db::Abort is silent and gives
// false too.
bool reportErrors(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (...) {
        reportCurrentError();
    }
    return false;
}

MessageService& MessageService::instance()
{
    return util::SeamSlot<MessageService, QtMessageService>::get();
}

// The queue is shown before the swap because showHeld() presents through whatever instance()
// returns at that moment.
std::unique_ptr<MessageService> MessageService::setInstance(std::unique_ptr<MessageService> service)
{
    // Held boxes belong to the service they were meant for.
    showHeld();
    return util::SeamSlot<MessageService, QtMessageService>::replace(std::move(service));
}

MessageService::Button QtMessageService::present(MessageKind kind, const QString& title,
                                                 const QString& text, Buttons buttons)
{
    QMessageBox box(iconOf(kind), title, text, buttons, dialogParent());
    // A text that looks like markup (a server's reply, a value typed by
    // someone) is read as written, never drawn as rich text.
    box.setTextFormat(Qt::PlainText);
    // NoButton means the caller named no default, and the choice is left to Qt.
    if (defaultButton() != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton());
    box.exec();
    // No button clicked: the box was closed by the end of the program.
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

} // namespace ui
