/*
 * Checks message boxes with a recording service, which answers from a script and keeps what was
 * shown, and with the Qt service, whose real boxes are read and clicked by a timer. On top of the
 * recorder it tests how errors reach the person: through reportErrors around a step, and through
 * the application object when an exception escapes an event handler. The last test covers the
 * hold, a condition set on MessageService that delays informing boxes while it is true. A Messages
 * seam must be in place before the code under test shows a box.
 */
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/messages.h"
#include "platform/util/seam.h"
#include "platform/util/validationerror.h"
#include "tests/support/seamfakes.h"
#include "tests/ui/printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

namespace {

using ui::MessageKind;
using ui::MessageService;
using ui::RecordingMessageService;
using ui::ShownMessage;
using Messages = util::ScopedSeam<MessageService, RecordingMessageService>;

// Two answers are queued for five boxes. Only the questions use them, No and then Yes, so the
// error box shown between the two must not shift the script.
TEST(RecordingMessageService, AnswersChoicesFromTheScriptAndKeepsTheOrderShown)
{
    Messages messages;
    messages->answer(QMessageBox::No);
    messages->answer(QMessageBox::Yes);

    MessageService& service = MessageService::instance();
    service.information(QStringLiteral("Uma Senha deve ser fornecida."));
    const bool first = service.question(QStringLiteral("Gostaria de instalar a versão mais atual?"),
                                        QStringLiteral("Sistema de Segurança"));
    service.error(QStringLiteral("Não foi possível fazer o download da versão nova."));
    const bool second = service.question(QStringLiteral("Confirma?"));
    service.plain(QStringLiteral("Senha inválida"));

    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // Single-button boxes took no scripted answer.
    EXPECT_EQ(messages->pendingAnswers(), 0);
    // Calls that pass no title are expected under the application's title, and the single-button
    // kinds are recorded with Ok.
    const QList<ShownMessage> expected{
        {MessageKind::Information, ui::applicationTitle(),
         QStringLiteral("Uma Senha deve ser fornecida."), QMessageBox::Ok},
        {MessageKind::Question, QStringLiteral("Sistema de Segurança"),
         QStringLiteral("Gostaria de instalar a versão mais atual?"),
         QMessageBox::Yes | QMessageBox::No},
        {MessageKind::Error, ui::applicationTitle(),
         QStringLiteral("Não foi possível fazer o download da versão nova."), QMessageBox::Ok},
        {MessageKind::Question, ui::applicationTitle(), QStringLiteral("Confirma?"),
         QMessageBox::Yes | QMessageBox::No},
        {MessageKind::Plain, ui::applicationTitle(), QStringLiteral("Senha inválida"),
         QMessageBox::Ok},
    };
    // Compared as a plain bool, so the recorded texts are added to the failure message by hand.
    EXPECT_TRUE(messages->shown() == expected)
        << messages->texts().join(QLatin1Char('|')).toStdString();
}

// A scripted answer comes back as it is. Without one the answer depends on the buttons: Yes and No
// give No, but with Cancel added Cancel wins.
TEST(RecordingMessageService, CustomButtonsTakeTheScriptOrCloseWithoutAChoice)
{
    struct Case
    {
        MessageService::Buttons buttons;
        std::optional<MessageService::Button> scripted;
        MessageService::Button expected;
    };
    const Case cases[] = {
        {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry,
         QMessageBox::Retry},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel,
         QMessageBox::Cancel},
        // Unscripted: what Escape gives.
        {QMessageBox::Yes | QMessageBox::No, std::nullopt, QMessageBox::No},
        {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, std::nullopt,
         QMessageBox::Cancel},
        {QMessageBox::Ok | QMessageBox::Cancel, std::nullopt, QMessageBox::Cancel},
        {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, std::nullopt,
         QMessageBox::Abort},
        // No buttons means an Ok box.
        {QMessageBox::NoButton, std::nullopt, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so an answer left unused in one cannot serve the next.
        Messages messages;
        if (c.scripted)
            messages->answer(*c.scripted);
        const auto answer =
            MessageService::instance().show(MessageKind::Warning, QStringLiteral("x"), c.buttons);
        // The cases carry no name, so the button mask tells which of them failed.
        EXPECT_EQ(answer, c.expected) << "buttons " << c.buttons.toInt();
        EXPECT_EQ(messages->pendingAnswers(), 0);
    }
}

// The inner seam ends with its block, before "fora" is shown. The outer recorder must then hold
// that text alone: it is back in service, and "dentro" never reached it.
TEST(ScopedSeam, RestoresTheServiceItReplaced)
{
    Messages outer;
    {
        Messages inner;
        MessageService::instance().information(QStringLiteral("dentro"));
        EXPECT_EQ(inner->texts(), QStringList{QStringLiteral("dentro")});
    }
    MessageService::instance().information(QStringLiteral("fora"));
    EXPECT_EQ(outer->texts(), QStringList{QStringLiteral("fora")});
}

// What a real box showed, read by a timer that then clicks one of its buttons.
struct SeenBox
{
    // showAndClick fills this struct from a braced list, so the order of the fields must match the
    // list there.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QWidget* parent = nullptr;
    Qt::TextFormat format = Qt::AutoText; // of the label that draws the text
};

// show() does not return until the box is answered, so the timer is started first and fires while
// the box is open. Its handler copies what the box shows into seen before the click, as the box
// may be gone once show() returns. The result is the button that show() reports.
MessageService::Button showAndClick(MessageService& service, MessageKind kind, const QString& text,
                                    MessageService::Buttons buttons, const QString& title,
                                    MessageService::Button click, SeenBox* seen)
{
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // A tick may come before the box is up, or find another modal window on top. The cast then
        // gives null and the next tick, 10 ms later, tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so no later tick acts on a box already answered.
        driver.stop();
        // Qt gives the text label of a QMessageBox this object name. If it is not found the format
        // falls back to AutoText, which fails a check for PlainText.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        *seen = {box->icon(), box->windowTitle(), box->text(), box->parentWidget(),
                 label ? label->textFormat() : Qt::AutoText};
        // button() gives null for a button the box does not have, so click must be one of those
        // passed in buttons.
        box->button(click)->click();
    });
    driver.start(10);
    return service.show(kind, text, buttons, title);
}

TEST(QtMessageService, ShowsKindTitleAndButtonsOverTheProgramsWindow)
{
    struct Case
    {
        MessageKind kind;
        MessageService::Buttons buttons;
        // Empty leaves the title to the service, and expectedTitle is then the application's
        // title.
        QString title;
        MessageService::Button click;
        QMessageBox::Icon icon;
        QString expectedTitle;
    };
    const Case cases[] = {
        {MessageKind::Question,
         QMessageBox::Yes | QMessageBox::No,
         {},
         QMessageBox::No,
         QMessageBox::Question,
         ui::applicationTitle()},
        {MessageKind::Question, QMessageBox::Yes | QMessageBox::No,
         QStringLiteral("Sistema de Segurança"), QMessageBox::Yes, QMessageBox::Question,
         QStringLiteral("Sistema de Segurança")},
        {MessageKind::Error,
         QMessageBox::Ok,
         {},
         QMessageBox::Ok,
         QMessageBox::Critical,
         ui::applicationTitle()},
        {MessageKind::Information,
         QMessageBox::Ok,
         {},
         QMessageBox::Ok,
         QMessageBox::Information,
         ui::applicationTitle()},
        {MessageKind::Warning,
         QMessageBox::Ok | QMessageBox::Cancel,
         {},
         QMessageBox::Cancel,
         QMessageBox::Warning,
         ui::applicationTitle()},
        {MessageKind::Plain,
         QMessageBox::Ok,
         {},
         QMessageBox::Ok,
         QMessageBox::NoIcon,
         ui::applicationTitle()},
    };
    const QString text = QStringLiteral("Usuário não pode usar esse sistema.");

    // Activation comes back to the window only some time after a box closed,
    // so the boxes after the first also test the fallback to the main window.
    QMainWindow window;
    window.show();
    window.activateWindow();
    // The first box is expected to take the active window as its parent, so the window system must
    // have activated it before the loop starts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ui::QtMessageService service;
    for (const Case& c : cases) {
        SeenBox seen;
        // The clicked button must come back as the answer. The checks on seen follow the call
        // because it is filled in while the box is open.
        EXPECT_EQ(showAndClick(service, c.kind, text, c.buttons, c.title, c.click, &seen), c.click);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, c.expectedTitle);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.parent, &window);
    }

    // Over an open modal dialog (the login) the box belongs to the dialog.
    QDialog login(&window);
    login.setModal(true);
    // show() returns at once, unlike exec(), so the dialog stays open and modal while the box
    // comes up over it. Until then the active modal widget is the login itself, which the timer's
    // cast passes over.
    login.show();
    SeenBox seen;
    showAndClick(service, MessageKind::Information, text, QMessageBox::Ok, {}, QMessageBox::Ok,
                 &seen);
    EXPECT_EQ(seen.parent, &login);
}

// A text that looks like markup (a server's reply inside a message) is shown
// as written: drawn as rich text, its comment would hide what follows.
TEST(QtMessageService, ShowsEveryTextAsWritten)
{
    ui::QtMessageService service;
    for (const MessageKind kind : {MessageKind::Error, MessageKind::Plain}) {
        const QString text = QStringLiteral("O documento não foi guardado: 550 <b>Cota</b><!-- "
                                            "Nada foi gravado.");
        SeenBox seen;
        showAndClick(service, kind, text, QMessageBox::Ok, {}, QMessageBox::Ok, &seen);
        EXPECT_EQ(seen.text, text);
        // text() returns the string as it was set, whatever the label does with it, so the label's
        // format is what proves that markup is not interpreted.
        EXPECT_EQ(seen.format, Qt::PlainText);
    }
}

// Each step that throws makes reportErrors answer false. Database errors, refusals and other
// standard exceptions also show their text in one box, while db::Abort shows none.
TEST(ReportErrors, ShowsDatabaseErrorsAndRefusalsAndKeepsAbortsSilent)
{
    const struct
    {
        const char* what;
        std::function<void()> step;
        // The expected answer of reportErrors. It is false for an abort too, so the caller learns
        // that the step did not finish though nobody was told.
        bool ran;
        QStringList shown;
    } cases[] = {
        {"ran through", [] {}, true, {}},
        {"engine error",
         [] {
             throw db::DbError(db::DbError::Kind::DuplicateKey, QStringLiteral("23505"),
                               QStringLiteral("chave repetida"));
         },
         false,
         {QStringLiteral("chave repetida")}},
        {"refusal",
         [] { throw util::ValidationError(QStringLiteral("'x' não é um valor inteiro válido.")); },
         false,
         {QStringLiteral("'x' não é um valor inteiro válido.")}},
        {"abort", [] { throw db::Abort(); }, false, {}},
        {"program fault",
         [] { throw std::logic_error("índice fora do intervalo"); },
         false,
         {QStringLiteral("índice fora do intervalo")}},
    };
    for (const auto& c : cases) {
        Messages shown;
        EXPECT_EQ(ui::reportErrors(c.step), c.ran) << c.what;
        EXPECT_EQ(shown->texts(), c.shown) << c.what;
        // Runs no times when nothing was shown, so silence is proved by the comparison of texts
        // above.
        for (const ShownMessage& m : shown->shown())
            EXPECT_EQ(m.kind, MessageKind::Error) << c.what;
    }
}

// A window whose handlers fail as a program's step can: by a database error
// in a key press, by a fault in a timer's slot, by a refused save in a close.
class Falha : public QWidget
{
public:
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent*) override
    {
        // Counted before the throw, so the count shows that the key arrived even though the
        // handler failed.
        ++teclas;
        throw db::DbError(db::DbError::Kind::Busy, QStringLiteral("55P03"),
                          QStringLiteral("O registro está em uso por outra estação."));
    }
    // A close event starts out accepted, and the throw leaves it so. Catching the exception is
    // therefore not enough to keep the window open: the close must also be made to fail, which the
    // test checks through close() and isVisible().
    void closeEvent(QCloseEvent*) override
    {
        throw util::ValidationError(QStringLiteral("'30/02/2001' não é uma data válida."));
    }
};

// No error leaves an event handler: Qt's delivery of every event is the net
// that says it, and the program goes on (a close whose handler failed does
// not happen).
TEST(Aplicacao, AnErrorThatEscapesAHandlerIsSaidAndTheProgramGoesOn)
{
    // The exceptions below are caught by this class's event delivery. Under a plain QApplication
    // they would escape, so the test stops here if another application object is running.
    ASSERT_NE(dynamic_cast<ui::Aplicacao*>(QCoreApplication::instance()), nullptr);
    Messages shown;
    Falha janela;
    janela.show();
    QTest::keyClick(&janela, Qt::Key_A);
    // Does not fire yet: the slot runs once the event loop does, in the wait below.
    QTimer::singleShot(0, &janela, [] { throw std::runtime_error("falha no passo"); });
    // Lets the timer's slot throw here, after the first key and before the close, which fixes the
    // order of the texts expected at the end.
    QTest::qWait(20);
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    // A second key after three failures shows that events still reach the window.
    QTest::keyClick(&janela, Qt::Key_B);
    EXPECT_EQ(janela.teclas, 2);
    EXPECT_EQ(shown->texts(),
              QStringList({QStringLiteral("O registro está em uso por outra estação."),
                           QStringLiteral("falha no passo"),
                           QStringLiteral("'30/02/2001' não é uma data válida."),
                           QStringLiteral("O registro está em uso por outra estação.")}));
}

} // namespace

// While the program is busy (a transaction runs), a box that only informs is
// held and shown, in order, before the next box or when the event loop runs;
// a box that asks cannot wait: it is shown at once, after those held.
TEST(MessageService, InformingBoxesWaitUntilTheProgramIsNoLongerBusy)
{
    Messages messages;
    bool ocupado = true;
    // The condition refers to a local variable and is kept after this call, so it must be taken
    // away before the test returns.
    MessageService::setHoldWhile([&ocupado] { return ocupado; });
    MessageService& service = MessageService::instance();
    service.warning(QStringLiteral("Turma já cadastrada!"));
    service.error(QStringLiteral("Campo já cadastrado!"));
    EXPECT_TRUE(messages->texts().isEmpty());
    messages->answer(QMessageBox::Yes);
    // Still busy, yet the question is not held. It first lets out the warning and the error, in
    // that order, and then takes the queued Yes.
    EXPECT_TRUE(service.question(QStringLiteral("Confirma?")));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Turma já cadastrada!"),
                           QStringLiteral("Campo já cadastrado!"), QStringLiteral("Confirma?")}));
    EXPECT_EQ(messages->shown().at(0).kind, MessageKind::Warning);

    service.warning(QStringLiteral("Ainda ocupado"));
    // Ending the busy time shows nothing by itself, as no event loop has run. The next box brings
    // out the held one ahead of its own text.
    ocupado = false;
    service.information(QStringLiteral("Depois"));
    // Skips the three texts already checked above.
    EXPECT_EQ(messages->texts().mid(3),
              (QStringList{QStringLiteral("Ainda ocupado"), QStringLiteral("Depois")}));

    ocupado = true;
    service.information(QStringLiteral("No laço de eventos"));
    ocupado = false;
    // No further box follows this time, so the event loop has to bring out the held one.
    QTest::qWait(10);
    EXPECT_EQ(messages->texts().last(), QStringLiteral("No laço de eventos"));
    // Left in place, the condition would read ocupado after it is gone, the next time a box is
    // shown.
    MessageService::setHoldWhile({});
}
